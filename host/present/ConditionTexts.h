#pragma once
// The null hypothesis of each result's "ConditionKey" in words, and the tests' names in words.

#include <map>
#include <string>
#include <vector>

// The fields of a stored result document, by their index in its DataDictionary.
struct FieldDictionary {
    std::map<long, std::string> names;
    std::map<long, std::map<long, std::string>> categories;  // field -> category index -> shown value
};

// The hypothesis of `key` with the Condition placeholders ("%0", "%1", ... values in order) put in:
// field indices become field names, category indices of a categorical field its category values,
// other values are shown as numbers. An unknown key is shown with its values, so nothing is hidden.
std::string HypothesisText(const std::string& key, const std::vector<std::string>& placeholders,
                           const FieldDictionary& fields);

// The names of the fields a result's Condition placeholders point at (single fields and field
// lists), in placeholder order; empty for a key without a text of its own.
std::vector<std::string> ConditionFields(const std::string& key, const std::vector<std::string>& placeholders,
                                         const FieldDictionary& fields);

// Whether `key` has a text of its own.
bool HasHypothesisText(const std::string& key);

// The test of an algorithm name ("IMannWhitneyU", "OKolmogorovSmirnovNormal", ...) in words;
// an unknown name is returned unchanged.
std::string TestDisplayName(const std::string& algorithm);
