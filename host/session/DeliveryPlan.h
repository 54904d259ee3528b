#pragma once
// How the host turns its input fields into the records the library asked for: which field feeds
// each delivered value and how (category index or raw value), which user-missing values become
// missing, which fields drop a record when missing, and the prepared data model describing it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/session/DataModelXml.h"
#include "host/session/Requirements.h"
#include "host/input/ResolvedData.h"

enum class Delivery { CategoryIndex, Value };

struct DeliveredColumn {
    std::size_t field = 0;  // index into ResolvedData::fields
    Delivery how = Delivery::Value;
    std::vector<std::int32_t> remap;  // CategoryIndex: input category -> delivered index, -1 missing
};

struct DeliveryPlan {
    std::vector<DeliveredColumn> columns;  // delivery order
    ModelDescription model;                // the prepared data model (points into the data)
    std::vector<std::size_t> listwise;     // fields whose missing value drops the record
    std::vector<char> excludeUserMissing;  // per field
    int weightField = -1;
};

// Throws LibraryError when the requirements name a field the data does not have, deliver two
// different things under one name, or ask to encode a continuous field into categories.
DeliveryPlan BuildDeliveryPlan(const ResolvedData& data, const ExecutionRequirements& requirements);
