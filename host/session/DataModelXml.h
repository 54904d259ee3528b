#pragma once
// The data-model XML text served to the library (docs/host-interface.md), for the input fields
// and for the prepared records.

#include <string>
#include <vector>

#include "host/input/DataModel.h"
#include "host/input/ResolvedData.h"

// One <Field> element. Categories and user-missing values come from `source`.
struct FieldDescription {
    std::string name;
    std::string label;
    std::string copyOf;  // prepared copies only
    Level level = Level::Continuous;
    Storage storage = Storage::Real;
    const ResolvedField* source = nullptr;
    bool withCategories = false;
    bool dropUserMissingCategories = false;  // user-missing values already turned into missing
    bool withMissing = false;
};

struct ModelDescription {
    std::vector<FieldDescription> fields;
    std::string frequencyWeight;  // empty: no attribute
};

std::string DataModelXml(const ModelDescription& model);

// The model of the input fields as they are in the data file: categories of categorical fields,
// user-missing values, the frequency weight.
ModelDescription DescribeInputModel(const ResolvedData& data);
