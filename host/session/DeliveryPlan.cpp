/*
 * Builds the plan that maps the library's required fields onto the host's resolved input columns.
 * BuildDeliveryPlan first sets a user-missing exclusion flag for each field, collects the
 * listwise-deletion fields without duplicates, and checks the weight field; only then does
 * AddDeliveries walk the required fields in order. For each required field, Deliver chooses
 * category indices (with a remap) or raw values. It then appends a column to plan.columns and its
 * description to plan.model.fields in step, so the two vectors stay index-aligned. Every problem
 * with the requirements is thrown as LibraryError.
 */
#include "host/session/DeliveryPlan.h"

#include <algorithm>
#include <string>

#include "host/cli/HostError.h"
#include "hostsvc/NameTables.h"

namespace {

// Linear search by exact name, where the first match wins; `role` only appears in the error text.
std::size_t FieldIndex(const ResolvedData& data, const std::string& name, const char* role) {
    for (std::size_t i = 0; i < data.fields.size(); ++i) {
        if (data.fields[i].name == name) return i;
    }
    throw LibraryError(std::string("the library asked for field \"") + name + "\" (" + role + "), which is not a column of " + data.fileName);
}

// Delivered indices stay dense after exclusion. For example, categories [A, B user-missing, C]
// with exclusion give [0, -1, 1], and without exclusion give [0, 1, 2].
std::vector<std::int32_t> CategoryRemap(const ResolvedField& field, bool excludeUserMissing) {
    std::vector<std::int32_t> remap(field.categories.size());
    std::int32_t next = 0;
    for (std::size_t i = 0; i < field.categories.size(); ++i) {
        remap[i] = excludeUserMissing && field.categories[i].userMissing ? -1 : next++;
    }
    return remap;
}

// The delivered column and its description in the prepared model.
std::pair<DeliveredColumn, FieldDescription> Deliver(const ResolvedData& data, const RequiredField& required, const DeliveryPlan& plan) {
    DeliveredColumn column;
    column.field = FieldIndex(data, required.field, "a required field");
    const ResolvedField& field = data.fields[column.field];
    // Reads the flags BuildDeliveryPlan filled in, so they must be set before any delivery is
    // built.
    const bool excluded = plan.excludeUserMissing[column.field] != 0;
    FieldDescription description;
    description.name = required.rename.empty() ? field.name : required.rename;
    description.label = field.label;
    // A renamed delivery records the original name in copyOf; BuildDeliveryPlan relies on this to
    // skip copies when naming the frequency weight.
    description.copyOf = required.rename.empty() ? std::string() : field.name;
    description.storage = field.storage;
    // The description points into `data`, so the data must outlive the plan's model.
    description.source = &field;
    const bool encode = required.encoding != XMLEntities::None;
    if (encode && !field.Categorical()) {
        throw LibraryError("the library asked for category indices of the continuous field \"" + field.name + "\"");
    }
    // Text has no raw value to deliver: an unencoded text field still arrives as category indices.
    if (encode || !field.Numeric()) {
        column.how = Delivery::CategoryIndex;
        column.remap = CategoryRemap(field, excluded);
        description.level = field.level;
        description.withCategories = true;
        description.dropUserMissingCategories = excluded;
    } else {
        column.how = Delivery::Value;
        // Raw values are always described as continuous, whatever level the field itself has.
        description.level = Level::Continuous;
    }
    return {std::move(column), std::move(description)};
}

// Two listings match only if they agree on source field, encoding and rename.
bool SameDelivery(const RequiredField& a, const RequiredField& b) {
    return a.field == b.field && a.encoding == b.encoding && a.rename == b.rename;
}

void AddDeliveries(const ResolvedData& data, const ExecutionRequirements& requirements, DeliveryPlan& plan) {
    std::vector<const RequiredField*> delivered;
    for (const RequiredField& required : requirements.requiredFields) {
        const std::string& name = required.rename.empty() ? required.field : required.rename;
        // Duplicates are found by delivered name (the rename if given, else the field), not by
        // source field.
        const auto same = std::find_if(delivered.begin(), delivered.end(), [&](const RequiredField* other) {
            return (other->rename.empty() ? other->field : other->rename) == name;
        });
        if (same != delivered.end()) {
            // A field listed twice (the group field may be) is delivered once.
            if (SameDelivery(**same, required)) continue;
            // The same name fed from a different field, encoding or rename cannot be delivered
            // under one name.
            throw LibraryError("the library asked for two different fields named \"" + name + "\"");
        }
        // Columns keep the order of each name's first listing.
        delivered.push_back(&required);
        auto [column, description] = Deliver(data, required, plan);
        plan.columns.push_back(std::move(column));
        plan.model.fields.push_back(std::move(description));
    }
}

}  // namespace

DeliveryPlan BuildDeliveryPlan(const ResolvedData& data, const ExecutionRequirements& requirements) {
    DeliveryPlan plan;
    // One flag per input field, indexed like data.fields; it must be sized before any index is
    // set.
    plan.excludeUserMissing.assign(data.fields.size(), 0);
    // Unknown names throw; a name listed twice just sets its flag again.
    for (const std::string& name : requirements.excludeUserMissing) plan.excludeUserMissing[FieldIndex(data, name, "user-missing exclusion")] = 1;
    for (const std::string& name : requirements.listwiseDelete) {
        const std::size_t index = FieldIndex(data, name, "listwise deletion");
        // Duplicates are skipped and first-seen order is kept.
        if (std::find(plan.listwise.begin(), plan.listwise.end(), index) == plan.listwise.end()) plan.listwise.push_back(index);
    }
    if (!requirements.weightField.empty()) {
        // Stays -1 when no weight field is asked for.
        plan.weightField = static_cast<int>(FieldIndex(data, requirements.weightField, "frequency weight"));
        if (!data.fields[static_cast<std::size_t>(plan.weightField)].Numeric()) {
            throw LibraryError("the library asked to weight by the text field \"" + requirements.weightField + "\"");
        }
    }
    AddDeliveries(data, requirements, plan);
    for (const FieldDescription& field : plan.model.fields) {
        // Only an unrenamed delivery of the weight field names the model's frequency weight. If
        // the weight field is delivered only under a rename, or not at all, frequencyWeight is
        // left unset.
        if (field.copyOf.empty() && field.name == requirements.weightField) plan.model.frequencyWeight = field.name;
    }
    return plan;
}
