#pragma once
// What a run stores beside its result document so that a report drawn later shows the same
// header and the tests in the same order: the data file, the command, the date, the versions
// and the plan.

#include <string>
#include <vector>

#include "host/present/Multiplicity.h"

struct RunRecord {
    std::string dataFile;
    std::string command;  // the command line as given
    std::string date;     // UTC, "2026-12-13 04:30 UTC"
    std::string hostVersion, libraryVersion;
    std::string plan;     // the library's plan document ("" when the library has none)
    Adjustment adjustment = Adjustment::None;
    std::vector<std::string> messages;  // the run's own warnings, in words
};

// The file name of the record inside a run's output folder.
inline constexpr const char* kRunRecordName = "npar-run.xml";

std::string RunRecordXml(const RunRecord& record);
// Throws std::runtime_error when `xml` is not a run record.
RunRecord ParseRunRecord(const std::string& xml);

// The current time as RunRecord::date writes it.
std::string CurrentDate();
