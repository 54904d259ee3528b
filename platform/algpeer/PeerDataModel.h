// The host's description of a set of fields (its input fields, or the prepared fields an
// iterator delivers), read from the data-model XML text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"

namespace algpeer {

enum class FieldLevel { Continuous, Nominal, Ordinal };

struct PeerField {
    std::string name;
    std::string label;
    FieldLevel level = FieldLevel::Continuous;
    int32_t storage = kStorageReal;
    std::vector<MCCategory> categories;  // categorical fields, in index order
    std::vector<std::string> missing;    // user-missing values as written
    std::string copyOf;                  // the source field of an unencoded copy
};

struct PeerDataModel {
    std::vector<PeerField> fields;
    std::string frequencyWeight;  // empty when there is none
};

// False (and `out` unspecified) when the text is not a data model: not XML, another root, a
// field without a name, an unknown level or storage, a numeric category that is not a number.
bool ParsePeerDataModel(const std::string& xml, PeerDataModel& out);

}  // namespace algpeer
