/*
 * Tests how the host turns resolved CSV data and the library's execution requirements into the
 * records it delivers. BuildDeliveryPlan matches the requirements against the data. PrepareRecords
 * fills a row-major table of doubles with totals, and TakeRecords does the same while emptying the
 * source fields. RecordIterator hands that table to the library through a CFIterator whose next,
 * nextRun, reset, getCounts and getDataModel calls are exercised here. Refusal cases pin the error
 * text for requirements that cannot be applied, and Parts cases require that reading in halves and
 * preparing in two parts matches a single pass bit for bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <thread>

#include "CaseName.h"
#include "HostDataFixture.h"
#include "cfapi/cf_api.h"
#include "host/session/DataModelXml.h"
#include "host/session/DeliveryPlan.h"
#include "host/session/PreparedRecords.h"
#include "host/session/RecordIterator.h"
#include "host/session/Requirements.h"

namespace {

// One requiredFields entry: the field, its categoryEncoding, and an optional delivered name (empty
// keeps the field's own name).
struct Required {
    std::string field, encoding, rename;
};

// An execution-requirements document in the library's form.
std::string RequirementsXml(const std::vector<std::string>& excludeUserMissing, const std::string& weight,
                            const std::vector<std::string>& listwise, const std::vector<Required>& required) {
    // Operation 1 carries the missing-value parameters and operation 2 the encoding. Names and
    // values are inserted unescaped, so callers pass names without quotes, angle brackets or
    // ampersands.
    std::string xml = "<ExecutionRequirements><Operation id=\"1\" componentId=\"missingValues\" moduleId=\"npar.missingValues\" inputIds=\"\" dependencyIds=\"\"><Parameters>";
    // The lambda appends to `xml` by reference. It is called only for non-empty lists, so an empty
    // vector leaves the parameter out entirely.
    const auto list = [&](const char* name, const std::vector<std::string>& names) {
        xml += std::string("<Parameter name=\"") + name + "\"><ListValue>";
        for (const std::string& n : names) xml += "<Value value=\"" + n + "\"/>";
        xml += "</ListValue></Parameter>";
    };
    if (!excludeUserMissing.empty()) list("excludeUserMissing", excludeUserMissing);
    // The weight parameter is emitted only for a non-empty name and always asks for rounding.
    if (!weight.empty()) {
        xml += "<Parameter name=\"frequencyWeight\"><StructuredValue><Attribute name=\"field\" value=\"" + weight +
               "\"/><Attribute name=\"weightAdjustment\" value=\"round\"/></StructuredValue></Parameter>";
    }
    if (!listwise.empty()) list("listwiseDelete", listwise);
    xml += "</Parameters></Operation><Operation id=\"2\" componentId=\"encoding\" moduleId=\"npar.encoding\" inputIds=\"\" dependencyIds=\"\"><Parameters><Parameter name=\"requiredFields\"><ListValue>";
    for (const Required& r : required) {
        xml += "<StructuredValue><Attribute name=\"field\" value=\"" + r.field + "\"/><Attribute name=\"categoryEncoding\" value=\"" + r.encoding + "\"/>";
        // The rename attribute appears only when a delivered name is given.
        if (!r.rename.empty()) xml += "<Attribute name=\"rename\" value=\"" + r.rename + "\"/>";
        xml += "</StructuredValue>";
    }
    return xml + "</ListValue></Parameter></Parameters></Operation></ExecutionRequirements>";
}

// Records as "v v v;v v v" with "." for CF_SYSMIS.
std::string Rows(const PreparedRecords& records) {
    // Rows are joined by ";" and values by spaces. CF_SYSMIS shows as ".", and other values use
    // %g, so only six significant digits are compared.
    std::string text;
    for (std::size_t r = 0; r < records.rows; ++r) {
        text += r ? ";" : "";
        for (std::size_t c = 0; c < records.width; ++c) {
            const double v = records.Row(r)[c];
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", v);
            text += (c ? " " : "") + (v == CF_SYSMIS ? std::string(".") : std::string(buffer));
        }
    }
    return text;
}

// %g is enough for the small whole counts of these cases. The parts tests use the exact form
// further down.
std::string Counts(const CFRecordCounts& c) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "n=%g w=%g dropped=%g wdropped=%g bad=%g", c.unweightedCount, c.weightedCount, c.droppedCount,
                  c.weightedDroppedCount, c.badWeightCount);
    return buffer;
}

// `rows` and `counts` are expected in the forms Rows and Counts produce.
struct PreparationCase {
    const char* what;
    std::string csv;
    std::string model;
    std::string requirements;
    std::string rows;
    std::string counts;
};

void PrintTo(const PreparationCase& c, std::ostream* os) { *os << c.what; }

class Preparation : public testing::TestWithParam<PreparationCase> {};

TEST_P(Preparation, DeliversWhatTheRequirementsAsk) {
    const PreparationCase& c = GetParam();
    const ResolvedData data = ResolveCsv(c.csv, c.model);
    const DeliveryPlan plan = BuildDeliveryPlan(data, ParseExecutionRequirements(c.requirements));
    // `data` is const here, so PrepareRecords must leave the resolved values in place.
    const PreparedRecords records = PrepareRecords(data, plan);
    EXPECT_EQ(Rows(records), c.rows) << c.what;
    EXPECT_EQ(Counts(records.totals), c.counts) << c.what;
    // Taken over (a lone column without a copy), the records are the same and the values let go.
    ResolvedData taken = data;
    const PreparedRecords took = TakeRecords(taken, plan);
    EXPECT_EQ(Rows(took), c.rows) << c.what;
    EXPECT_EQ(Counts(took.totals), c.counts) << c.what;
    // Every field of the copy, delivered or not, must end with no values and no codes.
    for (const ResolvedField& field : taken.fields) EXPECT_TRUE(field.values.empty() && field.codes.empty()) << field.name;
}

// q and s have user-missing categories 9 and "dk", and x has no level and a missing value of -1.
const char* const kLikert = R"(<DataModel>
  <Field name="q" level="ordinal"><Missing value="9"/></Field>
  <Field name="s" level="nominal"><Missing value="dk"/></Field>
  <Field name="x"><Missing value="-1"/></Field>
</DataModel>)";
// When user-missing values are excluded, q's categories are 1, 2 and 3, so 1→0, 2→1, 3→2 and 9→-1,
// and x's -1 becomes ".". When they are included, 9 becomes index 3 and "dk" index 2 after "a" and
// "b", and x keeps -1.
const char* const kLikertCsv = "q,s,x\n1,a,0.5\n3,dk,-1\n9,b,2\n2,,7\n";

// In the first case q's categories are {3, 5}, so 5→1, 3→0 and an empty cell →-1. The $_q copy
// keeps the raw values. In the weight case 1.4→1, 2.5→3 and 0.5→1 are delivered. The weights 0.49,
// -2 and empty count as bad, not as dropped. The row with no x is dropped listwise with its weight
// 3, giving n=3 w=5. The date 1970-01-11 is day 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Preparation,
    testing::Values(
        PreparationCase{"ordinal numeric as indices with its raw copy beside it; missing as -1 and sysmis",
                        "q,x\n5,1.5\n3,\n,2\n5,4\n", "<DataModel><Field name=\"q\" level=\"ordinal\"/></DataModel>",
                        RequirementsXml({}, "", {}, {{"q", "ordinal", ""}, {"q", "none", "$_q"}, {"x", "none", ""}}),
                        "1 5 1.5;0 3 .;-1 . 2;1 5 4", "n=4 w=4 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"user-missing excluded: categories compacted, values missing", kLikertCsv, kLikert,
                        RequirementsXml({"q", "s", "x"}, "", {}, {{"q", "ordinal", ""}, {"s", "nominal", ""}, {"x", "none", ""}}),
                        "0 0 0.5;2 -1 .;-1 1 2;1 -1 7", "n=4 w=4 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"user-missing included: they are ordinary categories and values", kLikertCsv, kLikert,
                        RequirementsXml({}, "", {}, {{"q", "ordinal", ""}, {"s", "nominal", ""}, {"x", "none", ""}}),
                        "0 0 0.5;2 2 -1;3 1 2;1 -1 7", "n=4 w=4 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"listwise over excluded user-missing values", kLikertCsv, kLikert,
                        RequirementsXml({"q", "s", "x"}, "", {"q", "s", "x"}, {{"q", "ordinal", ""}, {"s", "nominal", ""}, {"x", "none", ""}}),
                        "0 0 0.5", "n=1 w=1 dropped=3 wdropped=3 bad=0"},
        PreparationCase{"weights rounded half away from zero; missing, negative and below 0.5 are bad", "x,w\n1,1.4\n2,2.5\n3,0.49\n4,-2\n5,\n6,0.5\n,3\n", "",
                        RequirementsXml({}, "w", {"x", "w"}, {{"x", "none", ""}, {"w", "none", ""}}),
                        "1 1;2 3;6 1", "n=3 w=5 dropped=1 wdropped=3 bad=3"},
        PreparationCase{"a field listed twice is delivered once, in first position", "g,y\nb,1\na,2\n", "",
                        RequirementsXml({}, "", {}, {{"y", "none", ""}, {"g", "nominal", ""}, {"g", "nominal", ""}}),
                        "1 1;2 0", "n=2 w=2 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"unencoded text field still arrives as indices", "id,y\nP2,1\nP1,2\n", "",
                        RequirementsXml({}, "", {"id"}, {{"y", "none", ""}, {"id", "none", ""}}),
                        "1 1;2 0", "n=2 w=2 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"a lone column: user-missing values excluded and dropped listwise", "x\n1.5\n-1\nNA\n2\n",
                        "<DataModel><Field name=\"x\"><Missing value=\"-1\"/></Field></DataModel>",
                        RequirementsXml({"x"}, "", {"x"}, {{"x", "none", ""}}), "1.5;2", "n=2 w=2 dropped=2 wdropped=2 bad=0"},
        PreparationCase{"a lone column kept whole: missing values delivered as such", "x\n1.5\n-1\nNA\n2\n",
                        "<DataModel><Field name=\"x\"><Missing value=\"-1\"/></Field></DataModel>",
                        RequirementsXml({"x"}, "", {}, {{"x", "none", ""}}), "1.5;.;.;2", "n=4 w=4 dropped=0 wdropped=0 bad=0"},
        PreparationCase{"dates delivered as day numbers", "d\n1970-01-11\n", "<DataModel><Field name=\"d\" storage=\"date\"/></DataModel>",
                        RequirementsXml({}, "", {}, {{"d", "none", ""}}), "10", "n=1 w=1 dropped=0 wdropped=0 bad=0"}),
    ReadableCaseName());

// The delivered model lists only the categories left after exclusion, so 9 and "dk" are absent.
// The copy $_q is continuous and names its source with copyOf.
TEST(PreparedModel, DescribesTheDeliveredValues) {
    const ResolvedData data = ResolveCsv(kLikertCsv, kLikert);
    const DeliveryPlan plan = BuildDeliveryPlan(
        data, ParseExecutionRequirements(RequirementsXml({"q", "s"}, "", {}, {{"q", "ordinal", ""}, {"q", "none", "$_q"}, {"s", "nominal", ""}})));
    EXPECT_EQ(DataModelXml(plan.model), R"(<DataModel>
  <Field name="q" level="ordinal" storage="integer">
    <Category value="1"/>
    <Category value="2"/>
    <Category value="3"/>
  </Field>
  <Field name="$_q" level="continuous" storage="integer" copyOf="q"/>
  <Field name="s" level="nominal" storage="string">
    <Category value="a"/>
    <Category value="b"/>
  </Field>
</DataModel>
)");
}

// The weight is named in both requirement sets. The attribute is kept only when w is also among
// the required fields, as in the first plan.
TEST(PreparedModel, WeightAttributeOnlyWhenTheWeightIsDelivered) {
    const ResolvedData data = ResolveCsv("x,w\n1,2\n", "<DataModel frequencyWeight=\"w\"/>");
    EXPECT_EQ(DataModelXml(BuildDeliveryPlan(data, ParseExecutionRequirements(RequirementsXml({}, "w", {"w"}, {{"x", "none", ""}, {"w", "none", ""}}))).model),
              "<DataModel frequencyWeight=\"w\">\n  <Field name=\"x\" level=\"continuous\" storage=\"integer\"/>\n  <Field name=\"w\" level=\"continuous\" storage=\"integer\"/>\n</DataModel>\n");
    EXPECT_EQ(DataModelXml(BuildDeliveryPlan(data, ParseExecutionRequirements(RequirementsXml({}, "w", {"w"}, {{"x", "none", ""}}))).model),
              "<DataModel>\n  <Field name=\"x\" level=\"continuous\" storage=\"integer\"/>\n</DataModel>\n");
}

// The input model describes the data as read, so Missing values stay listed. The label and the CSV
// texts a<b and x"y (a doubled quote in the file) come out escaped.
TEST(InputModel, ListsCategoriesLabelsMissingValuesAndWeight) {
    const ResolvedData data = ResolveCsv("g,w,t\n2,1,a<b\n1,1,\"x\"\"y\"\n",
                                         "<DataModel frequencyWeight=\"w\"><Field name=\"g\" level=\"nominal\" label=\"Group &amp; arm\"><Category value=\"1\" label=\"one\"/><Category value=\"2\"/><Missing value=\"0\"/></Field></DataModel>");
    EXPECT_EQ(DataModelXml(DescribeInputModel(data)), R"(<DataModel frequencyWeight="w">
  <Field name="g" label="Group &amp; arm" level="nominal" storage="integer">
    <Category value="1" label="one"/>
    <Category value="2"/>
    <Missing value="0"/>
  </Field>
  <Field name="w" level="continuous" storage="integer"/>
  <Field name="t" level="nominal" storage="string">
    <Category value="a&lt;b"/>
    <Category value="x&quot;y"/>
  </Field>
</DataModel>
)");
}

struct RefusalCase {
    const char* what;
    std::string requirements;
    std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, RequirementsTheHostCannotApply) {
    // x is numeric and g is text; the expected messages name this data d.csv.
    const ResolvedData data = ResolveCsv("x,g\n1,a\n");
    // ErrorOf gives the text of what the lambda throws, and the whole text must match.
    EXPECT_EQ(ErrorOf([&] { BuildDeliveryPlan(data, ParseExecutionRequirements(GetParam().requirements)); }), GetParam().error) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        RefusalCase{"unknown field", RequirementsXml({}, "", {}, {{"y", "none", ""}}),
                    "the library asked for field \"y\" (a required field), which is not a column of d.csv"},
        RefusalCase{"unknown listwise field", RequirementsXml({}, "", {"z"}, {{"x", "none", ""}}),
                    "the library asked for field \"z\" (listwise deletion), which is not a column of d.csv"},
        RefusalCase{"continuous field as categories", RequirementsXml({}, "", {}, {{"x", "ordinal", ""}}),
                    "the library asked for category indices of the continuous field \"x\""},
        RefusalCase{"two fields under one name", RequirementsXml({}, "", {}, {{"x", "none", ""}, {"g", "none", "x"}}),
                    "the library asked for two different fields named \"x\""},
        RefusalCase{"text weight", RequirementsXml({}, "g", {}, {{"x", "none", ""}}), "the library asked to weight by the text field \"g\""},
        RefusalCase{"no encoding operation", "<ExecutionRequirements/>",
                    "the library's execution requirements cannot be applied: no encoding operation names the fields to deliver"},
        RefusalCase{"unknown operation", "<ExecutionRequirements><Operation componentId=\"sorting\"/></ExecutionRequirements>",
                    "the library's execution requirements cannot be applied: unknown operation \"sorting\""},
        RefusalCase{"unknown encoding", RequirementsXml({}, "", {}, {{"x", "dummy", ""}}),
                    "the library's execution requirements cannot be applied: unknown category encoding \"dummy\" of field \"x\""},
        RefusalCase{"not XML", "<Exec", "the library's execution requirements cannot be applied: the document is not well-formed XML"}),
    ReadableCaseName());

// The library reads the records in several passes; counts must not grow with each pass.
TEST(Iterator, RewindsAndCountsEachRecordOnce) {
    // Row 2 has no weight, and with no listwise deletion it is still prepared, so it counts as
    // bad. Only rows 1 and 3 are delivered.
    const ResolvedData data = ResolveCsv("x,w\n1,2\n2,\n3,1\n");
    const DeliveryPlan plan = BuildDeliveryPlan(data, ParseExecutionRequirements(RequirementsXml({}, "w", {}, {{"x", "none", ""}})));
    const PreparedRecords records = PrepareRecords(data, plan);
    RecordIterator iterator(records, "<DataModel/>");
    CFIterator* it = iterator.Iterator();
    std::int32_t status = 0;
    // A pass ends when next fails or gives null values, and each call yields one record.
    const auto pass = [&] {
        std::vector<double> seen;
        const double* values = nullptr;
        std::uint64_t count = 0;
        while (it->next(it->handle, &values, &count, &status) == 0 && values != nullptr) {
            EXPECT_EQ(count, 1u);
            seen.push_back(values[0]);
        }
        return seen;
    };
    const double* first = nullptr;
    std::uint64_t count = 0;
    ASSERT_EQ(it->next(it->handle, &first, &count, &status), 0u);
    CFRecordCounts counts{};
    it->getCounts(it->handle, &counts, &status);
    // After one record, n and w cover only that record, yet bad already counts row 2, so bad is
    // set at preparation rather than while iterating.
    EXPECT_EQ(Counts(counts), "n=1 w=2 dropped=0 wdropped=0 bad=1");
    EXPECT_EQ(pass(), (std::vector<double>{3}));
    ASSERT_EQ(it->reset(it->handle, &status), 0u);
    // After reset the pass starts again at the first record, and n and w restart, so after two
    // passes they are 2 and 3 rather than doubled.
    EXPECT_EQ(pass(), (std::vector<double>{1, 3}));
    it->getCounts(it->handle, &counts, &status);
    EXPECT_EQ(Counts(counts), "n=2 w=3 dropped=0 wdropped=0 bad=1");
    const char* model = nullptr;
    ASSERT_EQ(it->getDataModel(it->handle, &model, &status), 0u);
    // The model returned is the text given to the RecordIterator constructor.
    EXPECT_STREQ(model, "<DataModel/>");
}

// Runs and single records mixed, over two passes: the same values and the same counts as single
// records alone (each weight added once, in order).
TEST(Iterator, RunsDeliverTheRecordsAndCountsOfSingleCalls) {
    // Row 2's missing weight is bad and 0.7 rounds to 1, so the delivered weights are 2, 1, 3 and
    // 1, which sum to 7.
    const ResolvedData data = ResolveCsv("x,w\n1,2\n2,\n3,1\n4,3\n5,0.7\n");
    const DeliveryPlan plan = BuildDeliveryPlan(data, ParseExecutionRequirements(RequirementsXml({}, "w", {}, {{"x", "none", ""}})));
    const PreparedRecords records = PrepareRecords(data, plan);
    RecordIterator iterator(records, "<DataModel/>");
    CFIterator* it = iterator.Iterator();
    std::int32_t status = 0;
    // width and count start at 9 so the test notices if nextRun leaves them unset. Record i starts
    // at values[i * width].
    const auto run = [&](std::uint64_t max) {
        const double* values = nullptr;
        std::uint64_t width = 9;
        std::uint64_t count = 9;
        EXPECT_EQ(it->nextRun(it->handle, max, &values, &width, &count, &status), 0u);
        std::vector<double> seen;
        for (std::uint64_t i = 0; i < count; ++i) seen.push_back(values[i * width]);
        // An exhausted iterator reports an empty run with null values.
        if (count == 0) {
            EXPECT_EQ(values, nullptr);
        }
        return seen;
    };
    const auto counted = [&] {
        CFRecordCounts counts{};
        it->getCounts(it->handle, &counts, &status);
        return Counts(counts);
    };
    // A run of at most 2 gives the first two deliverable records, 1 and 3, counted as single calls
    // would be.
    EXPECT_EQ(run(2), (std::vector<double>{1, 3}));
    EXPECT_EQ(counted(), "n=2 w=3 dropped=0 wdropped=0 bad=1");
    const double* values = nullptr;
    std::uint64_t count = 0;
    // A single next continues where the run stopped.
    ASSERT_EQ(it->next(it->handle, &values, &count, &status), 0u);
    EXPECT_EQ(values[0], 4.0);
    EXPECT_EQ(run(10), (std::vector<double>{5}));
    EXPECT_EQ(run(10), std::vector<double>{});
    EXPECT_EQ(counted(), "n=4 w=7 dropped=0 wdropped=0 bad=1");
    ASSERT_EQ(it->reset(it->handle, &status), 0u);
    // After reset, runs of 3 cross the same records again, and the totals end where one pass left
    // them, not doubled.
    EXPECT_EQ(run(3), (std::vector<double>{1, 3, 4}));
    EXPECT_EQ(run(3), (std::vector<double>{5}));
    EXPECT_EQ(counted(), "n=4 w=7 dropped=0 wdropped=0 bad=1");
}

}  // namespace

namespace {

// A file read in two halves (its numbers kept in two pieces) and prepared in two parts gives, bit
// for bit, the records, runs and counts of one reading prepared in one part.
struct PartsCase {
    // The fields are the same as PreparationCase's inputs, and the expected results come from the
    // one-part preparation itself.
    const char* what;
    std::string csv;
    std::string model;
    std::string requirements;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.what; }

// Each record's values as bit patterns, so that -0 and 0 (and every last digit) count.
std::string Bits(const double* values, std::size_t width) {
    std::string text;
    for (std::size_t c = 0; c < width; ++c) text += std::to_string(std::bit_cast<std::uint64_t>(values[c])) + (c + 1 < width ? " " : ";");
    return text;
}

// %.17g writes every double exactly, unlike Counts' %g.
std::string ExactCounts(const CFRecordCounts& c) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "n=%.17g w=%.17g dropped=%.17g wdropped=%.17g bad=%.17g", c.unweightedCount, c.weightedCount,
                  c.droppedCount, c.weightedDroppedCount, c.badWeightCount);
    return buffer;
}

// Two passes through the iterator in runs of `max` (one call of next first): the records it
// delivered and the counts it gave after each pass.
std::string Delivered(const PreparedRecords& records, std::uint64_t max) {
    RecordIterator iterator(records, "<DataModel/>");
    CFIterator* it = iterator.Iterator();
    std::int32_t status = 0;
    std::string text;
    for (int pass = 0; pass < 2; ++pass) {
        const double* values = nullptr;
        std::uint64_t width = 0, count = 0;
        if (it->next(it->handle, &values, &count, &status) != 0) return "next failed";
        if (values != nullptr) text += Bits(values, count);
        while (it->nextRun(it->handle, max, &values, &width, &count, &status) == 0 && count > 0) {
            for (std::uint64_t i = 0; i < count; ++i) text += Bits(values + i * width, width);
        }
        CFRecordCounts counts{};
        it->getCounts(it->handle, &counts, &status);
        text += "\n" + ExactCounts(counts) + "\n";
        it->reset(it->handle, &status);
    }
    return text;
}

// Passed as both thresholds, 2^40 is far above any row count here; Prepared uses it for the single
// reading and single part that the split results are compared with.
constexpr std::size_t kOneReading = std::size_t{1} << 40;

// The records, and the model the data were read by (its inference looked at every value).
struct Outcome {
    PreparedRecords records;
    std::string model;
};

// The model string joins the input model and the delivered model, so the comparison also covers
// inference and category numbering over all values.
Outcome Prepared(const PartsCase& c, std::size_t halvesFrom, std::size_t partsFrom, bool take) {
    CsvColumnChoice choice;
    choice.halvesFrom = halvesFrom;
    ResolvedData data = ResolveCsv(c.csv, c.model, {}, choice);
    const DeliveryPlan plan = BuildDeliveryPlan(data, ParseExecutionRequirements(c.requirements));
    const std::string model = DataModelXml(DescribeInputModel(data)) + DataModelXml(plan.model);
    // TakeRecords consumes `data`, which is a local copy.
    return {take ? TakeRecords(data, plan, partsFrom) : PrepareRecords(data, plan, partsFrom), model};
}

// `rows` lines of `make(row)` after a header.
template <class Make>
std::string Lines(const std::string& header, int rows, Make make) {
    std::string csv = header + "\n";
    for (int row = 0; row < rows; ++row) csv += make(row) + "\n";
    return csv;
}

// row % modulus minus modulus / 2, then "." and row % 7. For row 12 and modulus 11: 12 % 11 = 1, 1
// - 5 = -4, 12 % 7 = 5, giving "-4.5".
std::string Number(int row, int modulus) { return std::to_string(row % modulus - modulus / 2) + "." + std::to_string(row % 7); }

class Parts : public testing::TestWithParam<PartsCase> {};

TEST_P(Parts, GiveTheRecordsRunsAndCountsOfOnePart) {
    const PartsCase& c = GetParam();
    // Both preparing and taking must agree with their own single-part result.
    for (const bool take : {false, true}) {
        const auto [one, oneModel] = Prepared(c, kOneReading, kOneReading, take);
        const auto [two, twoModel] = Prepared(c, 0, 2, take);
        EXPECT_EQ(twoModel, oneModel) << c.what;
        ASSERT_LE(one.parts.size(), 1u) << c.what;
        // Two parts are expected only when the machine reports at least two hardware threads.
        EXPECT_EQ(two.parts.size(), std::thread::hardware_concurrency() >= 2 ? 2u : 1u) << c.what;
        EXPECT_EQ(two.rows, one.rows) << c.what;
        EXPECT_EQ(ExactCounts(two.totals), ExactCounts(one.totals)) << c.what;
        // Runs of 1 and 3 cross the boundary between parts. A run of 64 is longer than any case's
        // 40 or 41 rows, so it covers a whole pass.
        for (const std::uint64_t max : {1u, 3u, 64u}) EXPECT_EQ(Delivered(two, max), Delivered(one, max)) << c.what << ", runs of " << max;
    }
}

// Both fields are deleted listwise.
const std::string kPairRequirements = RequirementsXml({}, "", {"x", "y"}, {{"x", "none", ""}, {"y", "none", ""}});

INSTANTIATE_TEST_SUITE_P(
    Cases, Parts,
    testing::Values(
        PartsCase{"two numeric fields with -0, 0 and missing values", Lines("x,y", 41, [](int r) {
                      // x is missing when r % 9 == 4 and is "-0" when r % 5 == 0, such as row 0. y
                      // is missing when r % 6 == 1. Bits tells -0 and 0 apart.
                      return (r % 9 == 4 ? std::string() : r % 5 == 0 ? std::string("-0") : Number(r, 11)) + "," + (r % 6 == 1 ? "" : Number(r, 5));
                  }), "", kPairRequirements},
        PartsCase{"missing values at the split, deleted listwise", Lines("x,y", 40, [](int r) {
                      // Rows 17 to 22, around the middle of the 40 rows, have both fields empty
                      // and are dropped.
                      return r >= 17 && r < 23 ? std::string(",") : Number(r, 13) + "," + Number(r, 3);
                  }), "", kPairRequirements},
        PartsCase{"missing values at the split, kept", Lines("x,y", 40, [](int r) {
                      // Rows 18 to 21 are empty in both fields and must be delivered as missing.
                      return r >= 18 && r < 22 ? std::string(",") : Number(r, 13) + "," + Number(r, 3);
                  }), "", RequirementsXml({}, "", {}, {{"x", "none", ""}, {"y", "none", ""}})},
        PartsCase{"weights, bad ones in both halves, with a group whose texts first appear in the second half",
                  Lines("x,w,g", 40, [](int r) {
                      // A weight is empty when r % 7 == 3. It is 0.4 (below 0.5) when r % 11 == 5
                      // and -1 when r % 13 == 2, otherwise (r % 4 + 1).5, so row 0 gets 1.5. g is
                      // "a" up to row 19, and "b" and "c" appear only from row 20.
                      const std::string w = r % 7 == 3 ? "" : r % 11 == 5 ? "0.4" : r % 13 == 2 ? "-1" : std::to_string(r % 4 + 1) + ".5";
                      return Number(r, 9) + "," + w + "," + (r < 20 ? "a" : r % 3 == 0 ? "c" : "b");
                  }), "<DataModel frequencyWeight=\"w\"/>",
                  RequirementsXml({}, "w", {"x", "w", "g"}, {{"x", "none", ""}, {"g", "nominal", ""}, {"w", "none", ""}})},
        PartsCase{"weights whose sums depend on their order", Lines("x,w", 40, [](int r) {
                      // Row 0's weight is 2^53, where adding 1 to a double is lost. Adding the
                      // thirty-nine 1s before or after it gives different totals, so the parts
                      // must sum in single-pass order.
                      return Number(r, 9) + "," + (r == 0 ? "9007199254740992" : "1");
                  }), "<DataModel frequencyWeight=\"w\"/>", RequirementsXml({}, "w", {"x", "w"}, {{"x", "none", ""}})},
        PartsCase{"a numeric column turning to texts in the second half", Lines("x,y", 40, [](int r) {
                      // y parses as numbers except "zz" at row 31, so the first half alone would
                      // look numeric.
                      return Number(r, 9) + "," + (r == 31 ? std::string("zz") : Number(r, 4));
                  }), "", RequirementsXml({}, "", {"x", "y"}, {{"x", "none", ""}, {"y", "nominal", ""}})},
        PartsCase{"a numeric column turning to texts in the first half", Lines("x,y", 40, [](int r) {
                      // Here the text is at row 3, so the second half alone would look numeric.
                      return Number(r, 9) + "," + (r == 3 ? std::string("zz") : Number(r, 4));
                  }), "", RequirementsXml({}, "", {"x", "y"}, {{"x", "none", ""}, {"y", "nominal", ""}})},
        PartsCase{"user-missing values excluded, a numeric group coded", Lines("x,g", 40, [](int r) {
                      // Every eighth x is -9, a user-missing value that is excluded and then
                      // dropped listwise. g holds the codes 1 to 3.
                      return (r % 8 == 0 ? std::string("-9") : Number(r, 9)) + "," + std::to_string(r % 3 + 1);
                  }), "<DataModel><Field name=\"x\"><Missing value=\"-9\"/></Field><Field name=\"g\" level=\"nominal\"/></DataModel>",
                  RequirementsXml({"x"}, "", {"x", "g"}, {{"x", "none", ""}, {"g", "nominal", ""}})},
        PartsCase{"a numeric group whose categories 3, 4 and 7 first appear in the second half", Lines("x,g", 40, [](int r) {
                      // The first half has only 1 and 2. Later rows add 7 when r % 4 == 0, and
                      // otherwise r % 3 + 2, so 3, 4 and 7 appear only in the second half.
                      return Number(r, 9) + "," + std::to_string(r < 20 ? r % 2 + 1 : (r % 4 == 0 ? 7 : r % 3 + 2));
                  }), "<DataModel><Field name=\"g\" level=\"nominal\"/></DataModel>",
                  RequirementsXml({}, "", {"x", "g"}, {{"x", "none", ""}, {"g", "nominal", ""}})},
        PartsCase{"a column of few whole numbers in the first half and many decimals in the second", Lines("x,y", 40, [](int r) {
                      // x is 0, 1 or 2 for the first 35 rows and has decimals only in the last
                      // five, so inference must look at every row.
                      return (r < 35 ? std::to_string(r % 3) : Number(r, 17)) + "," + Number(r, 5);
                  }), "", kPairRequirements},
        PartsCase{"a lone column, listwise", Lines("x", 40, [](int r) { return r % 6 == 2 ? std::string("NA") : Number(r, 9); }), "",
                  RequirementsXml({}, "", {"x"}, {{"x", "none", ""}})},
        PartsCase{"a lone column with user-missing values kept", Lines("x", 40, [](int r) { return r % 6 == 2 ? std::string("-9") : Number(r, 9); }),
                  "<DataModel><Field name=\"x\"><Missing value=\"-9\"/></Field></DataModel>",
                  RequirementsXml({"x"}, "", {}, {{"x", "none", ""}})}),
    ReadableCaseName());

}  // namespace
