#pragma once
// The files a run writes beside its result document on request: tidy results for programs.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host/present/RunFacts.h"

// Writes the tidy results of `document` as `format` ("csv" or "json") to `target`, or to `out`
// when `target` is "-". CSV puts the comparisons and intervals, when there are any, in files
// beside the tests' one ("r.csv": "r_comparisons.csv", "r_intervals.csv"); JSON nests them.
// Returns the files written. Throws InputError when a file cannot be written.
std::vector<std::filesystem::path> WriteTidyResults(const std::string& target, const std::string& format,
                                                    const std::string& document, const FactOptions& options,
                                                    std::ostream& out);
