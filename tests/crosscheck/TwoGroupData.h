#pragma once
// Two groups of one example field for the cross-checks of the two-group tests: the parameter
// document that runs one test on them, and the R lines that read the same groups.

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace crosscheck {

struct TwoGroupCase {
    const char* name;
    const char* data;    // a file of examples/, or an absolute path
    const char* field;
    const char* group;
    const char* weight;  // "" for none
    const char* first;   // the first group's category value; "" for the field's first two categories
    const char* second;
};

// A parameter document that runs the independent-samples entry `entry` on the case, with its
// groups given by value when the case names them; `options` are more elements of the entry.
std::string TwoGroupDocument(const TwoGroupCase& item, const std::string& entry, const std::string& options = "");

// Runs the document on the case's data (weighted when it names a weight, the grouping field
// nominal) and returns the one result of `algorithm`, or null with the test failed.
const AlgorithmResult* RunTwoGroups(const TwoGroupCase& item, const std::string& entry, const std::string& algorithm,
                                    NparRun& run, const std::string& options = "");

// R lines that leave the two groups' values in x1 and x2 as npar counts them (each value repeated
// by its rounded weight; missing values dropped); without given groups the first two values of the
// grouping field in sorted order, which npar numbers 0 and 1.
std::string RTwoGroups(const TwoGroupCase& item);

// The same as Python lines (pandas) leaving numpy arrays x1 and x2.
std::string PythonTwoGroups(const TwoGroupCase& item);

// "%.17g" of a number, for scripts.
std::string Text(double value);

}  // namespace crosscheck
