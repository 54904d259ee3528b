// Between the host's description of its fields and the analysis: builds the variable list from
// a data model and fills records with the host's values.
#pragma once

#include <cstdint>
#include <vector>

#include "PeerDataModel.h"
#include "algcore/MCVarList.h"
#include "algcore/Record.h"
#include "algcore/RecordIterator.h"
#include "hostsvc/DataHelper.h"

namespace algpeer {

class InputAdapter {
public:
    // dropCopies: leave unencoded copies out of the variable list and the records.
    // ordinalAsNominal: build every categorical variable without the ordinal flag.
    // ignoreWeight: do not mark the frequency-weight variable.
    // keepLabels: carry the fields' and categories' labels into the variables.
    // deliverRecords: the adapter reads records (only an iterator's prepared data can be read).
    InputAdapter(hostsvc::DataHelper* data, const PeerDataModel* model, bool dropCopies,
                 bool ordinalAsNominal, bool ignoreWeight, bool keepLabels, bool deliverRecords);

    // False when the model cannot be expressed as variables: no model, a name given twice, a
    // continuous field stored as strings, or a frequency weight that names no field.
    bool BuildVarlist();
    MCVarList& GetVarList() { return varList_; }
    const MCVarList& GetVarList() const { return varList_; }

    // Reads the next host record into `record` (reusing its storage). `got` is false after the
    // last record. A non-zero result is a failure: the host's own, or 1 when the record does not
    // match the data model or the adapter does not deliver records.
    uint32_t ReadRecord(Record& record, bool& got, int32_t* status);
    // Whether ReadRun can hand out the host's rows as they are: the host offers runs and every
    // host field is a variable, in the host's order.
    bool ReadsRuns() const;
    // Up to `max` next host records at once, as rows of the host's own (no copy); `run.count` is
    // 0 after the last record. Results as for ReadRecord; only when ReadsRuns.
    uint32_t ReadRun(RecordRun& run, std::size_t max, int32_t* status);
    uint32_t Rewind(int32_t* status);
    hostsvc::DataHelper* GetDataHelper() const { return data_; }

private:
    std::unique_ptr<IMCVariable> MakeVariable(const PeerField& field) const;

    hostsvc::DataHelper* data_;
    const PeerDataModel* model_;
    bool dropCopies_;
    bool ordinalAsNominal_;
    bool ignoreWeight_;
    bool keepLabels_;
    bool deliverRecords_;
    MCVarList varList_;
    std::vector<std::size_t> columns_;  // host column of each variable
    bool built_ = false;
};

}  // namespace algpeer
