/*
 * Formats numbers and builds the small element shapes of the result document. These include
 * StructuredTable elements with Attribute children, SimpleTable elements with RowNames,
 * ColumnNames and ";"-joined Row texts, algorithm and message tables, and the box, outlier and
 * interval tables. Numbers are formatted into a fixed buffer by DoubleText or IntegerText. RowText
 * collects cells and appends numeric cells into room grown ahead of time, with used_ marking the
 * end of the written text inside the larger string.
 */
#include "output/ResultTables.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "algcore/NumberText.h"

namespace result_tables {

namespace {

// A number the document cannot carry (an overflow, a failed computation) is written missing:
// "inf" or "nan" would be read back as text, or refused, by every consumer of the document.
std::size_t DoubleText(double value, char (&buffer)[kGeneral15Size]) {
    constexpr std::string_view kMissing = "__MISSING__";
    // Infinities and NaN are written as the __MISSING__ marker instead of being formatted.
    if (!std::isfinite(value)) {
        std::memcpy(buffer, kMissing.data(), kMissing.size());
        return kMissing.size();
    }
    return FormatGeneral15(value, buffer);
}

std::size_t IntegerText(int64_t value, char (&buffer)[kGeneral15Size]) {
    // to_chars writes no terminating zero; the length is the distance from the buffer's start to
    // where it stopped.
    return static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

}  // namespace

void AppendDouble(std::string& out, double value) {
    char buffer[kGeneral15Size];
    out.append(buffer, DoubleText(value, buffer));
}

void AppendInteger(std::string& out, int64_t value) {
    char buffer[kGeneral15Size];
    out.append(buffer, IntegerText(value, buffer));
}

std::string FormatDouble(double value) {
    std::string text;
    AppendDouble(text, value);
    return text;
}
// Integers go through std::to_string here rather than IntegerText; both give the same decimal
// digits.
std::string FormatInteger(int64_t value) { return std::to_string(value); }

void RowText::Separate() {
    Trim();
    // A ";" goes before every cell except the first.
    if (cells_++ > 0) text_ += ';';
}
RowText& RowText::Add(const std::string& cell) {
    Separate();
    text_ += cell;
    // After a whole-string cell, used_ is set to the text's full length, so a later AppendCell
    // continues from its end.
    used_ = text_.size();
    return *this;
}
// Long rows (a value per distinct value of a field) are formatted straight into the row, each
// cell copied with its separator at once into room already sized for it.
void RowText::AppendCell(const char (&text)[kGeneral15Size], std::size_t length) {
    constexpr std::size_t kCell = 1 + kGeneral15Size;
    constexpr std::size_t kRoomStep = 4096;
    // When less than one cell's room (a separator plus a full buffer) is left past used_, the
    // string grows to used_ plus as many whole cells as fit in 4096 bytes.
    if (text_.size() - used_ < kCell) text_.resize(used_ + kCell * (kRoomStep / kCell));
    char* at = text_.data() + used_;
    // For the first cell, the separator written at at[0] is overwritten by the text copied one
    // place earlier and is not counted. For example, the cells 1 and 2.5 give "1;2.5" with used_
    // at 5.
    const std::size_t first = cells_++ == 0 ? 1 : 0;
    at[0] = ';';
    // The whole buffer is copied, not just length bytes, which the room check allows for; the
    // bytes past the length lie beyond used_, and the next cell overwrites them.
    std::memcpy(at + 1 - first, text, sizeof text);
    used_ += 1 + length - first;
}
RowText& RowText::AddDouble(double value) {
    char buffer[kGeneral15Size];
    AppendCell(buffer, DoubleText(value, buffer));
    return *this;
}
RowText& RowText::AddInteger(int64_t value) {
    char buffer[kGeneral15Size];
    AppendCell(buffer, IntegerText(value, buffer));
    return *this;
}

// Cells are joined with ";" without escaping, so {a, b, c} gives a;b;c.
std::string JoinRow(const std::vector<std::string>& cells) {
    RowText row;
    for (const auto& cell : cells) row.Add(cell);
    return std::move(row).Take();
}

std::unique_ptr<XMLElement> CreateAlgorithm(const std::string& name, const std::string& type,
                                            const std::string& classification) {
    auto element = XMLElement::Create("Algorithm");
    element->AddAttribute("name", name);
    element->AddAttribute("type", type);
    element->AddAttribute("classification", classification);
    return element;
}

std::unique_ptr<XMLElement> CreateAlgorithm(const std::string& name, const std::string& type,
                                            const std::string& classification,
                                            const std::string& decision) {
    // Adds the decision attribute to the element the three-argument form builds.
    auto element = CreateAlgorithm(name, type, classification);
    element->AddAttribute("decision", decision);
    return element;
}

std::unique_ptr<XMLElement> CreateStructuredTable(const std::string& name) {
    auto table = XMLElement::Create("StructuredTable");
    table->AddAttribute("name", name);
    return table;
}

XMLElement* AddStructuredTable(XMLElement& parent, const std::string& name) {
    return parent.AddChild(CreateStructuredTable(name));
}

void AddAttribute(XMLElement& table, const std::string& name, const std::string& value) {
    XMLElement* attribute = table.AddChild("Attribute");
    attribute->AddAttribute("name", name);
    attribute->AddAttribute("value", value);
}

void AddDoubleAttribute(XMLElement& table, const std::string& name, double value) {
    AddAttribute(table, name, FormatDouble(value));
}

void AddIntegerAttribute(XMLElement& table, const std::string& name, int64_t value) {
    AddAttribute(table, name, FormatInteger(value));
}

XMLElement* AddSimpleTable(XMLElement& parent, const std::string& name, const std::string& rowNames,
                           const std::string& columnNames) {
    XMLElement* table = parent.AddChild("SimpleTable");
    table->AddAttribute("name", name);
    table->AddChild("RowNames")->AddText(rowNames);
    table->AddChild("ColumnNames")->AddText(columnNames);
    return table;
}

void AddRow(XMLElement& simpleTable, std::string text) { simpleTable.AddChild("Row")->AddText(std::move(text)); }

namespace {

const char* KindText(int32_t kind) {
    switch (kind) {
        case kMessageWarning: return "warning";
        case kMessageNote: return "helpMessage";
        // Any kind other than a warning or a note is written as an error.
        default: return "error";
    }
}

void AddMessage(XMLElement& parent, const TestMessage& message) {
    // Each message becomes a Message table holding the code, the type, the parameter count, each
    // positional parameter named %0, %1 and so on, and then the named parameters.
    XMLElement* table = AddStructuredTable(parent, "Message");
    AddIntegerAttribute(*table, "code", message.status.GetErrorCode());
    AddAttribute(*table, "type", KindText(message.kind));
    AddIntegerAttribute(*table, "paramNum", static_cast<int64_t>(message.params.size()));
    for (std::size_t k = 0; k < message.params.size(); ++k) {
        AddAttribute(*table, "%" + std::to_string(k), message.params[k]);
    }
    for (const auto& [name, value] : message.namedParams) AddAttribute(*table, name, value);
}

// Case identifiers are written as whole numbers, truncated toward zero.
std::string IdText(double id) {
    // Non-finite ids, and ids beyond ±9e18 (close to the int64 limit of about 9.22e18), keep the
    // double form; otherwise 12.9 becomes 12 and -3.7 becomes -3.
    if (!std::isfinite(id) || std::fabs(id) > 9.0e18) return FormatDouble(id);
    return FormatInteger(static_cast<int64_t>(id));
}

}  // namespace

std::unique_ptr<XMLElement> CreateWarningMessages(const std::vector<TestMessage>& messages) {
    auto table = CreateStructuredTable("WarningMessages");
    for (const auto& message : messages) AddMessage(*table, message);
    return table;
}

XMLElement* AddWarningMessages(XMLElement& parent, const std::vector<TestMessage>& messages) {
    return parent.AddChild(CreateWarningMessages(messages));
}

XMLElement* AddBoxTable(XMLElement& parent, const std::vector<double>& fiveValues) {
    XMLElement* table =
        AddSimpleTable(parent, "Box", "", "smallestNonOutlier;25perc;50perc;75perc;largestNonOutlier");
    if (fiveValues.empty()) {
        // With no values, the row still has five empty cells, one under each of the five column
        // names.
        AddRow(*table, ";;;;");
        return table;
    }
    RowText row;
    for (double value : fiveValues) row.AddDouble(value);
    AddRow(*table, std::move(row).Take());
    return table;
}

XMLElement* AddOutliersTable(XMLElement& parent, const std::vector<double>& lowerValues,
                             const std::vector<double>& upperValues, const std::vector<double>& lowerIds,
                             const std::vector<double>& upperIds) {
    XMLElement* table = AddSimpleTable(parent, "Outliers", "Values;CaseID", "");
    RowText values;
    // Both value lists are written reversed, lower first and then upper, and the ids follow the
    // same order, so each id sits in the same column as its value.
    for (auto it = lowerValues.rbegin(); it != lowerValues.rend(); ++it) values.AddDouble(*it);
    for (auto it = upperValues.rbegin(); it != upperValues.rend(); ++it) values.AddDouble(*it);
    RowText ids;
    for (auto it = lowerIds.rbegin(); it != lowerIds.rend(); ++it) ids.Add(IdText(*it));
    for (auto it = upperIds.rbegin(); it != upperIds.rend(); ++it) ids.Add(IdText(*it));
    AddRow(*table, std::move(values).Take());
    AddRow(*table, std::move(ids).Take());
    return table;
}

// Called only on an rvalue: the two rows are moved out into the table, counts first, leaving this
// object spent.
XMLElement* IntervalRows::AddTo(XMLElement& parent) && {
    XMLElement* table = AddSimpleTable(parent, "Interval", "count;value", "");
    AddRow(*table, std::move(counts_).Take());
    AddRow(*table, std::move(values_).Take());
    return table;
}

XMLElement* AddIntervalTable(XMLElement& parent, const IntervalList& intervals) {
    IntervalRows rows;
    // The rows are given the interval count up front, before one pair is added per interval.
    rows.Reserve(intervals.size());
    for (const auto& [count, value] : intervals) rows.Add(count, value);
    return std::move(rows).AddTo(parent);
}

XMLElement* AddCategoryIntervalTable(XMLElement& parent, const CategoryCounts& counts,
                                     int32_t categoryCount) {
    XMLElement* table = AddSimpleTable(parent, "Interval", "count;value", "");
    RowText countRow;
    RowText indexRow;
    for (int32_t category = 0; category < categoryCount; ++category) {
        // A category without an entry in counts is written as 0, and entries at or beyond
        // categoryCount are not written.
        auto it = counts.find(category);
        countRow.AddInteger(it != counts.end() ? it->second : 0);
        indexRow.AddInteger(category);
    }
    AddRow(*table, std::move(countRow).Take());
    AddRow(*table, std::move(indexRow).Take());
    return table;
}

}  // namespace result_tables
