#pragma once
// What every fuzz target asserts beyond "no crash": a property that must hold for any input.
// A violated property aborts, so libFuzzer keeps the input as a finding.

#include <cstdio>
#include <cstdlib>

#include <pugixml.hpp>

#include <string>

namespace fuzz {

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property violated: %s\n", property);
    std::abort();
}

// A document the library or the host writes must parse.
inline void RequireWellFormed(const std::string& text, const char* what) {
    pugi::xml_document doc;
    Require(static_cast<bool>(doc.load_buffer(text.data(), text.size())), what);
}

}  // namespace fuzz
