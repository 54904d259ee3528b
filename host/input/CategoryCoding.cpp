/*
 * Gives each row of a categorical field the index of its category. CollectDistinct, or for text
 * the CSV column's own distinct texts and codes, gives each row the id of its value in first-seen
 * order. CategoryOrder then fixes the category order, and RowCodes rewrites each row id as that
 * category's position. Missing rows keep -1 throughout. A declared list must contain every present
 * value except user-missing ones, which are sorted after it; otherwise FailUnlisted throws at the
 * first row holding the value.
 */
#include "host/input/CategoryCoding.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cfapi/cf_api.h"
#include "host/cli/HostError.h"
#include "host/input/ValueText.h"

namespace {

template <typename Key>
struct Distinct {
    std::vector<Key> keys;                // in order of first appearance
    std::vector<std::int32_t> rowIds;     // per row: index into keys, -1 missing
};

// rowKey returns false for a missing row and otherwise fills key. Rows 7, 3, 7 and a missing one
// give keys {7, 3} and rowIds {0, 1, 0, -1}.
template <typename Key, typename RowKey>
Distinct<Key> CollectDistinct(std::size_t rows, RowKey rowKey) {
    Distinct<Key> distinct;
    distinct.rowIds.resize(rows);
    std::unordered_map<Key, std::int32_t> ids;
    for (std::size_t row = 0; row < rows; ++row) {
        Key key{};
        if (!rowKey(row, key)) {
            distinct.rowIds[row] = -1;
            continue;
        }
        // try_emplace adds the next id only for a new key, so a repeated value reuses its first id
        // with a single lookup.
        const auto [it, inserted] = ids.try_emplace(key, static_cast<std::int32_t>(distinct.keys.size()));
        if (inserted) distinct.keys.push_back(key);
        distinct.rowIds[row] = it->second;
    }
    return distinct;
}

// The category order; throws for a value the declared order leaves out.
template <typename Key>
std::vector<Key> CategoryOrder(const Distinct<Key>& distinct, const std::vector<Key>& declared,
                               const std::function<bool(const Key&)>& isUserMissing,
                               const std::function<void(std::int32_t)>& failUnlisted) {
    // With no declaration, the order is simply the distinct values sorted, user-missing ones
    // included: keys {7, 3} give {3, 7}.
    if (declared.empty()) {
        std::vector<Key> order = distinct.keys;
        std::sort(order.begin(), order.end());
        return order;
    }
    // Declared categories that no row holds still stay in the order, as categories without rows.
    const std::unordered_set<Key> listed(declared.begin(), declared.end());
    std::vector<Key> extras;
    for (std::size_t id = 0; id < distinct.keys.size(); ++id) {
        if (listed.count(distinct.keys[id])) continue;
        // The failUnlisted callbacks here do not return, so only user-missing values reach the
        // extras. With declared {1, 2} and data 1, 2, 9, where 9 is user-missing, the order is {1,
        // 2, 9}; if 9 is not user-missing, it is an error.
        if (!isUserMissing(distinct.keys[id])) failUnlisted(static_cast<std::int32_t>(id));
        extras.push_back(distinct.keys[id]);
    }
    std::sort(extras.begin(), extras.end());
    std::vector<Key> order = declared;
    order.insert(order.end(), extras.begin(), extras.end());
    return order;
}

// The rows' category indexes, written over the rows' ids (a column of ten million rows is not
// allocated twice).
template <typename Key>
std::vector<std::int32_t> RowCodes(Distinct<Key>&& distinct, const std::vector<Key>& order) {
    std::unordered_map<Key, std::int32_t> position;
    for (std::size_t i = 0; i < order.size(); ++i) position.emplace(order[i], static_cast<std::int32_t>(i));
    // Every key is either declared or an extra, so at() finds each one. The per-id table turns
    // each row's recoding into an array index: ids {7, 3} with order {3, 7} give {1, 0}, and rows
    // {0, 1, 0, -1} become {1, 0, 1, -1}.
    std::vector<std::int32_t> positionOfId(distinct.keys.size());
    for (std::size_t id = 0; id < distinct.keys.size(); ++id) positionOfId[id] = position.at(distinct.keys[id]);
    // Moving the ids empties distinct.rowIds, so FailUnlisted may be used only before this point,
    // inside CategoryOrder.
    std::vector<std::int32_t> codes = std::move(distinct.rowIds);
    for (std::int32_t& code : codes) {
        if (code >= 0) code = positionOfId[static_cast<std::size_t>(code)];
    }
    return codes;
}

// The error for a value the model file's category list leaves out, at the first row holding it.
template <typename Key>
[[noreturn]] void FailUnlisted(const Distinct<Key>& distinct, std::int32_t id, const std::string& shown,
                               const FieldDefinition& definition, const CsvTable& table) {
    // The id came from some row, so find locates the first row that holds it; the error points to
    // that row's line in the file, with column 0.
    const auto row = static_cast<std::size_t>(std::find(distinct.rowIds.begin(), distinct.rowIds.end(), id) - distinct.rowIds.begin());
    throw InputError(SourcePosition{table.fileName, table.rowLines.Line(row), 0},
                     "field " + Quoted(definition.name) + " holds " + Quoted(shown) + ", which is not among the categories listed for it at " +
                         Where(definition.declaredAt) +
                         " (list every value, or declare it as a user-missing value)");
}

// Labels follow the declared list by position, so extras beyond it get an empty label.
std::string LabelAt(const FieldDefinition& definition, std::size_t index) {
    return index < definition.categories.size() ? definition.categories[index].label : std::string();
}

// Duplicates are compared after conversion, so two texts that convert to the same number count as
// the same category.
std::vector<double> DeclaredNumbers(const FieldDefinition& definition) {
    std::vector<double> numbers;
    for (const DeclaredValue& declared : definition.categories) {
        const double value = DeclaredNumber(definition, declared, "category");
        if (std::find(numbers.begin(), numbers.end(), value) != numbers.end()) {
            throw InputError(declared.where, "category " + Quoted(declared.text) + " of field " + Quoted(definition.name) + " is listed twice");
        }
        numbers.push_back(value);
    }
    return numbers;
}

}  // namespace

void CodeNumericField(ResolvedField& field, const FieldDefinition& definition, const CsvTable& table) {
    // A CF_SYSMIS value counts as missing and keeps code -1; user-missing numbers stay ordinary
    // keys.
    Distinct<double> distinct = CollectDistinct<double>(field.values.size() + field.moreValues.size(), [&](std::size_t row, double& key) {
        key = field.Value(row);
        return key != CF_SYSMIS;
    });
    const auto isUserMissing = [&](const double& value) {
        return std::find(field.missingNumbers.begin(), field.missingNumbers.end(), value) != field.missingNumbers.end();
    };
    // DeclaredNumbers runs before the order is built, so a duplicated declaration is reported
    // before any unlisted value.
    const std::vector<double> order = CategoryOrder<double>(distinct, DeclaredNumbers(definition), isUserMissing, [&](std::int32_t id) {
        FailUnlisted(distinct, id, NumberToText(distinct.keys[static_cast<std::size_t>(id)]), definition, table);
    });
    field.codes = RowCodes(std::move(distinct), order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each category gets its number, its text, its label by position and whether it is
        // user-missing.
        field.categories.push_back(ResolvedCategory{order[i], NumberToText(order[i]), LabelAt(definition, i), isUserMissing(order[i])});
    }
}

void CodeTextField(ResolvedField& field, const FieldDefinition& definition, CsvTable& table, std::size_t column) {
    // The table's texts are already distinct, in first-seen order, with a code per row.
    CsvColumn& cells = table.columns[column];
    // The keys are views into the table's texts, and the declared keys are views into the
    // definition; both must outlive the order, which is copied into std::string below.
    Distinct<std::string_view> distinct;
    distinct.rowIds = std::move(cells.codes);
    for (std::size_t id = 0; id < cells.texts.Size(); ++id) distinct.keys.emplace_back(cells.texts.Text(static_cast<std::int32_t>(id)));
    std::vector<std::string_view> declared;
    for (const DeclaredValue& value : definition.categories) declared.push_back(value.text);
    const auto isUserMissing = [&](const std::string_view& text) {
        return std::find(field.missingTexts.begin(), field.missingTexts.end(), text) != field.missingTexts.end();
    };
    const std::vector<std::string_view> order = CategoryOrder<std::string_view>(distinct, declared, isUserMissing, [&](std::int32_t id) {
        FailUnlisted(distinct, id, std::string(distinct.keys[static_cast<std::size_t>(id)]), definition, table);
    });
    field.codes = RowCodes(std::move(distinct), order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Text categories have no numeric value and are stored with 0.
        field.categories.push_back(ResolvedCategory{0, std::string(order[i]), LabelAt(definition, i), isUserMissing(order[i])});
    }
}
