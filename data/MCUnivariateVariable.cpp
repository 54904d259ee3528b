/*
 * Default store pass: views each stored row as a record and adds those whose field is present, in
 * store order.
 */
#include "data/MCUnivariateVariable.h"

#include "data/InitialDataReader.h"

MCStatus MCUnivariateVariable::AddStore(const InitialDataReader& store) {
    MCStatus status;
    Record record;
    store.ForEachRow([&](const double* row) {
        // After the first failing AddRecord, later rows are skipped and that status is returned.
        if (!status.IsOK()) return;
        record.View(row, store.GetWidth());
        if (!IsMissingIn(record)) status = AddRecord(&record);
    });
    return status;
}
