#pragma once
// The files a run writes beside its result document: the run's record, and on request tidy
// results for programs and an HTML report for people.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host/present/RunFacts.h"
#include "host/present/RunRecord.h"

// Writes the tidy results of `document` as `format` ("csv" or "json") to `target`, or to `out`
// when `target` is "-". CSV puts the comparisons and intervals, when there are any, in files
// beside the tests' one ("r.csv": "r_comparisons.csv", "r_intervals.csv"); JSON nests them.
// Returns the files written. Throws InputError when a file cannot be written.
std::vector<std::filesystem::path> WriteTidyResults(const std::string& target, const std::string& format,
                                                    const std::string& document, const FactOptions& options,
                                                    std::ostream& out);

// Stores `record` in the run's output folder, where `npar report` finds it.
void WriteRunRecord(const std::filesystem::path& outDir, const RunRecord& record);

// Writes the HTML report of `document` to `path`. Throws InputError when it cannot be written.
void WriteHtmlReport(const std::filesystem::path& path, const std::string& document, const RunRecord& record);

// npar report DIR: the report of the run stored in `outDir`, written to `path`. A run record is
// used when there is one. Throws InputError when the folder holds no result document.
void WriteStoredReport(const std::filesystem::path& outDir, const std::filesystem::path& path);
