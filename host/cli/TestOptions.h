#pragma once
// The command line's test options (--test-value, --cut-point, --comparisons, ...). Each names the
// test entries it applies to and writes their settings as a parameter document holds them, so
// that an option and the equivalent document give the library the same request. To add an
// option, add a row to the table in TestOptions.cpp.

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

struct TestOption {
    const char* name;    // "--test-value"
    const char* form;    // the value as help texts show it ("" for a flag)
    const char* help;    // one line for --help
    std::vector<std::string> entries;  // the test entries it applies to
    // Writes the option into the <settings> of one of its entries (null: the option chooses
    // tests rather than setting them). Throws RequestError for a value it cannot use.
    void (*apply)(pugi::xml_node entry, const std::string& value);

    bool TakesValue() const { return *form != '\0'; }
};

const std::vector<TestOption>& TestOptions();
const TestOption* FindTestOption(std::string_view name);

// Sets `name` in `entry` to `value` (as element `kind`), replacing an earlier value.
void SetEntrySetting(pugi::xml_node entry, const char* kind, const char* name, const std::string& value);

// After every option is applied: a Kolmogorov-Smirnov entry with given parameters must have all
// of its distribution's; throws RequestError naming the options still needed.
void CheckGivenParameters(pugi::xml_node entry);
