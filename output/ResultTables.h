// The element shapes shared by every test's result element and by the document itself.
//
// A result element is an `Algorithm` element holding `StructuredTable`s (named groups of
// `Attribute`s and nested tables) and `SimpleTable`s (row names, column names and one text row
// per `Row`, cells joined by ";"). Doubles are written with "%.15g" (point as separator whatever
// the locale), integers in decimal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/NumberText.h"
#include "algcore/XMLElement.h"
#include "data/DescriptiveTypes.h"
#include "stattests/TestMessage.h"

namespace result_tables {

std::string FormatDouble(double value);
void AppendDouble(std::string& out, double value);
std::string FormatInteger(int64_t value);

// Joins cells with ";": each cell gets a leading ";" and the very first one is dropped, so an
// empty row is an empty text.
class RowText {
public:
    RowText& Add(const std::string& cell);
    RowText& AddDouble(double value);
    RowText& AddInteger(int64_t value);
    // Room for `cells` cells of at most `cellLength` characters each: a long row then grows
    // without being copied (pages reserved but not written are never touched).
    void Reserve(std::size_t cells, std::size_t cellLength) { text_.reserve(cells * (cellLength + 1)); }
    static constexpr std::size_t kDoubleLength = 24;   // "-1.23456789012345e-308"
    static constexpr std::size_t kIntegerLength = 20;  // the digits of a 64-bit integer and a sign
    const std::string& Text() const {
        Trim();
        return text_;
    }
    // The row's text, moved out: a long row is not copied into its element.
    std::string Take() && {
        Trim();
        return std::move(text_);
    }
    bool Empty() const { return cells_ == 0; }

private:
    void Trim() const { text_.resize(used_); }
    void Separate();
    void AppendCell(const char (&text)[kGeneral15Size], std::size_t length);

    // The row's text is its first `used_` characters; a number's cell is copied whole into
    // room sized ahead past them, a run of cells at a time, rather than appended through a call
    // per cell (a long row is millions of cells).
    mutable std::string text_;
    std::size_t used_ = 0;
    std::size_t cells_ = 0;
};
std::string JoinRow(const std::vector<std::string>& cells);

// `Algorithm` with "name", "type", "classification" and, for hypothesis tests, "decision".
std::unique_ptr<XMLElement> CreateAlgorithm(const std::string& name, const std::string& type,
                                            const std::string& classification);
std::unique_ptr<XMLElement> CreateAlgorithm(const std::string& name, const std::string& type,
                                            const std::string& classification,
                                            const std::string& decision);

std::unique_ptr<XMLElement> CreateStructuredTable(const std::string& name);
// Appends a new `StructuredTable` to `parent` and returns it.
XMLElement* AddStructuredTable(XMLElement& parent, const std::string& name);

// `Attribute` children of a table: "name" and "value", both text.
void AddAttribute(XMLElement& table, const std::string& name, const std::string& value);
void AddDoubleAttribute(XMLElement& table, const std::string& name, double value);
void AddIntegerAttribute(XMLElement& table, const std::string& name, int64_t value);

// Appends a `SimpleTable` with its `RowNames` and `ColumnNames` texts; rows follow with AddRow.
XMLElement* AddSimpleTable(XMLElement& parent, const std::string& name, const std::string& rowNames,
                           const std::string& columnNames);
void AddRow(XMLElement& simpleTable, std::string text);

// "WarningMessages": one "Message" table per message with "code", "type", "paramNum", "%0".. and
// the named parameters. Appended only by callers that have messages.
std::unique_ptr<XMLElement> CreateWarningMessages(const std::vector<TestMessage>& messages);
XMLElement* AddWarningMessages(XMLElement& parent, const std::vector<TestMessage>& messages);

// "Box": the five box-plot values (smallest non-outlier, 25th, 50th, 75th percentile, largest
// non-outlier); an empty vector writes the row ";;;;".
XMLElement* AddBoxTable(XMLElement& parent, const std::vector<double>& fiveValues);

// "Outliers": values then case identifiers (truncated to integers); the lower outliers, then the
// upper ones, each list written from its last entry to its first.
XMLElement* AddOutliersTable(XMLElement& parent, const std::vector<double>& lowerValues,
                             const std::vector<double>& upperValues, const std::vector<double>& lowerIds,
                             const std::vector<double>& upperIds);

// The two rows of an "Interval" table, a cell of each per interval with a count of at least 1,
// built one interval at a time.
class IntervalRows {
public:
    // Room for `intervals` cells in each row.
    void Reserve(std::size_t intervals)
    {
        counts_.Reserve(intervals, RowText::kIntegerLength);
        values_.Reserve(intervals, RowText::kDoubleLength);
    }
    void Add(int64_t count, double value)
    {
        if (count < 1) return;
        counts_.AddInteger(count);
        values_.AddDouble(value);
    }
    // Appends the table to `parent`; the rows are moved into it.
    XMLElement* AddTo(XMLElement& parent) &&;

private:
    RowText counts_;
    RowText values_;
};

// "Interval" of a continuous distribution: one cell per interval with a count of at least 1.
XMLElement* AddIntervalTable(XMLElement& parent, const IntervalList& intervals);
// "Interval" of a categorical distribution: one cell per category 0..categoryCount-1 (zero
// counts included), the count row over the category-index row.
XMLElement* AddCategoryIntervalTable(XMLElement& parent, const CategoryCounts& counts,
                                     int32_t categoryCount);

}  // namespace result_tables
