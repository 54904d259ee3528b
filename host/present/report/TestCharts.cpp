/*
 * Chooses and builds the chart for each test result. TestChart looks up a drawing function by the
 * test's key, or falls back to box plots when the result holds box-plot information. Each drawing
 * function reads tables and placeholders from the result element and from the document's field
 * information. It turns index codes into field and category names, and hands the numbers to the
 * generic chart builders. Each returns nothing when the data it needs is missing, and WriteChart
 * then prints a note instead.
 */
#include "host/present/report/TestCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "algcore/NumberText.h"
#include "host/present/chart/Charts.h"
#include "host/present/chart/Scale.h"

namespace {

// Text that does not parse gives the fallback, so missing cells read as 0 unless the caller
// chooses a different fallback.
double Value(const std::string& text, double fallback = 0) {
    double value = fallback;
    return ParseNumber(text, value) ? value : fallback;
}

// Unlike Value, this tells an absent or unparsable number apart from zero.
std::optional<double> Maybe(const std::optional<std::string>& text) {
    double value = 0;
    if (!text || !ParseNumber(*text, value)) return std::nullopt;
    return value;
}

// A non-numeric index gives -1, and a fractional one is truncated towards zero.
long Index(const std::string& text) { return static_cast<long>(Value(text, -1)); }

// An index with no known name is shown as "field N".
std::string FieldName(const ResultDocument& document, long index) {
    const auto found = document.Fields().names.find(index);
    return found == document.Fields().names.end() ? "field " + std::to_string(index) : found->second;
}

// Both lookups fall back to the raw code. This happens when the field has no category table or the
// code is not in it.
std::string CategoryName(const ResultDocument& document, long field, const std::string& code) {
    const auto categories = document.Fields().categories.find(field);
    if (categories == document.Fields().categories.end()) return code;
    const auto found = categories->second.find(Index(code));
    return found == categories->second.end() ? code : found->second;
}

struct Distribution {
    std::vector<double> values, counts;
};

// A "count;value" Interval table: distinct values with their counts.
Distribution ReadInterval(pugi::xml_node table, const std::string& path) {
    const auto rows = SimpleTableRows(table, path);
    Distribution distribution;
    if (rows.size() < 2) return distribution;
    for (std::size_t k = 0; k < rows[0].size() && k < rows[1].size(); ++k) {
        distribution.counts.push_back(Value(rows[0][k]));
        distribution.values.push_back(Value(rows[1][k]));
    }
    return distribution;
}

// The field's own distribution among the document's field information.
Distribution FieldDistribution(const ResultDocument& document, long field) {
    // The first FieldInfo whose varIndex equals the field supplies the distribution. Without one,
    // the result is empty.
    for (auto info : document.Root().child("Extension").child("NPAROutput").child("FieldInfos").children("FieldInfo"))
        if (info.attribute("varIndex").as_llong(-1) == field) return ReadInterval(info.first_child(), "Interval");
    return {};
}

// The cumulative share after each distinct value, starting with a point at the first value and
// height 0. For example, counts 2, 3 and 5 give heights 0, 0.2, 0.5 and 1.0. A zero total gives no
// points.
std::vector<Point> Ecdf(const Distribution& distribution) {
    double total = 0, running = 0;
    for (double count : distribution.counts) total += count;
    std::vector<Point> points;
    if (total <= 0) return points;
    points.push_back({distribution.values.front(), 0});
    for (std::size_t k = 0; k < distribution.values.size(); ++k) {
        running += distribution.counts[k];
        points.push_back({distribution.values[k], running / total});
    }
    return points;
}

// For example, x equal to the mean gives erfc(0)/2 = 0.5.
double NormalCdf(double x, double mean, double sd) { return 0.5 * std::erfc(-(x - mean) / (sd * std::sqrt(2.0))); }

double PoissonCdf(double x, double mean) {
    if (x < 0) return 0;
    double term = std::exp(-mean), sum = term;
    // Each term is the previous one times mean/k, summed up to floor(x). For example, mean 2 and x
    // 1 give e^-2 × (1 + 2) ≈ 0.406. The result is capped at 1 against rounding.
    for (long k = 1; k <= static_cast<long>(std::floor(x)); ++k) sum += term *= mean / static_cast<double>(k);
    return std::min(sum, 1.0);
}

// The hypothesised distribution function of a one-sample Kolmogorov-Smirnov or Lilliefors result.
std::optional<std::pair<std::string, std::function<double(double)>>> Hypothesised(const AlgorithmResult& result) {
    const auto& p = result.placeholders;
    // Placeholders 1 and 2 are the parameters. A missing or unparsable one is NaN, and every
    // comparison with NaN is false, so no function is returned.
    const double a = p.size() > 1 ? Value(p[1], NAN) : NAN, b = p.size() > 2 ? Value(p[2], NAN) : NAN;
    const std::string& key = result.conditionKey;
    // The condition key is matched by prefix. For Normal, a is the mean and b the standard
    // deviation, which must be positive.
    if (key.rfind("Normal", 0) == 0 && b > 0) return {{"normal", [a, b](double x) { return NormalCdf(x, a, b); }}};
    // Uniform needs b above a. The function is clamped to 0 below a and to 1 above b.
    if (key.rfind("Uniform", 0) == 0 && b > a)
        return {{"uniform", [a, b](double x) { return std::clamp((x - a) / (b - a), 0.0, 1.0); }}};
    // The exponential uses a as its mean, so the rate is 1/a.
    if (key.rfind("Exponential", 0) == 0 && a > 0)
        return {{"exponential", [a](double x) { return x < 0 ? 0 : 1 - std::exp(-x / a); }}};
    if (key.rfind("Poisson", 0) == 0 && a > 0) return {{"Poisson", [a](double x) { return PoissonCdf(x, a); }}};
    return std::nullopt;
}

// Where the empirical and the hypothesised function lie furthest apart: at a jump, from the value
// before it or the value after it.
Mark LargestDistance(const std::vector<Point>& ecdf, const std::function<double(double)>& cdf) {
    Mark mark;
    // Starting at -1, the first comparison always sets the mark.
    double largest = -1;
    for (std::size_t k = 1; k < ecdf.size(); ++k) {
        const double expected = cdf(ecdf[k].x);
        // The hypothesised value at each jump is compared with both the height just before the
        // jump and the height after it, so gaps on either side of a step are found.
        for (double observed : {ecdf[k - 1].y, ecdf[k].y})
            if (std::fabs(observed - expected) > largest) {
                largest = std::fabs(observed - expected);
                // The mark runs vertically at the jump from the expected height to the observed
                // one.
                mark = {ecdf[k].x, expected, observed, ""};
            }
    }
    char text[48];
    std::snprintf(text, sizeof text, "largest distance %.3g", largest);
    mark.label = text;
    return mark;
}

std::optional<Figure> FittedDistribution(const TestFacts& test, const ResultDocument& document) {
    const AlgorithmResult& result = *test.result;
    const auto hypothesised = Hypothesised(result);
    // Placeholder 0 is the tested field's index.
    const long field = result.placeholders.empty() ? -1 : Index(result.placeholders[0]);
    const auto ecdf = Ecdf(FieldDistribution(document, field));
    // At least two points are needed, since LargestDistance compares each point with the one
    // before it.
    if (!hypothesised || ecdf.size() < 2) return std::nullopt;
    const auto& [name, cdf] = *hypothesised;
    Curve fitted{"hypothesised " + name, {}, name == "Poisson"};
    // The hypothesised curve extends 5% beyond the data on each side. For example, data from 0 to
    // 10 give samples from -0.5 to 10.5.
    const double low = ecdf.front().x, high = ecdf.back().x, pad = (high - low) * 0.05;
    // The curve is sampled at 121 evenly spaced points.
    for (int k = 0; k <= 120; ++k) {
        const double x = low - pad + (high - low + 2 * pad) * k / 120.0;
        // For Poisson, x is floored and the curve is stepped, so it draws as the discrete stairs
        // of its distribution.
        fitted.points.push_back({name == "Poisson" ? std::floor(x) : x, cdf(name == "Poisson" ? std::floor(x) : x)});
    }
    Curve observed{"observed", ecdf, true};
    const std::string title = "Empirical distribution of " + FieldName(document, field) + " against the hypothesised " + name;
    return LineChart(title, FieldName(document, field), "Cumulative proportion", {observed, fitted}, {LargestDistance(ecdf, cdf)});
}

// The two groups of a one-sample binomial test, as its hypothesis names them.
std::vector<std::string> BinomialGroups(const AlgorithmResult& result, const ResultDocument& document) {
    const auto& p = result.placeholders;
    // With fewer than three placeholders, generic group names are used.
    if (p.size() < 3) return {"first group", "second group"};
    const long field = Index(p[0]);
    // For a cut-point condition, the groups are named "<= cut" and "> cut" from the placeholder
    // text as written.
    if (result.conditionKey.rfind("ACutPoint", 0) == 0) return {"<= " + p[1], "> " + p[1]};
    return {CategoryName(document, field, p[1]), CategoryName(document, field, p[2])};
}

std::optional<Figure> BinomialBars(const TestFacts& test, const ResultDocument& document) {
    // The first row holds the observed shares and the second the hypothesised ones. Only the first
    // two cells of each are read.
    const auto rows = SimpleTableRows(test.result->element, "TwoClassComparison/Content");
    if (rows.size() < 2 || rows[0].size() < 2 || rows[1].size() < 2) return std::nullopt;
    BarChartData data{"Observed and hypothesised shares of the two groups of " + test.fields.front(), "Group",
                      "Percent of records", BinomialGroups(*test.result, document), {}};
    data.series.push_back({"observed", {Value(rows[0][0]), Value(rows[0][1])}});
    data.series.push_back({"hypothesised", {Value(rows[1][0]), Value(rows[1][1])}});
    return BarChart(data);
}

// The ";"-separated row names of a SimpleTable inside "TwoClassComparison".
std::vector<std::string> ComparisonRowNames(const AlgorithmResult& result) {
    // The chained lookups give an empty string when any element is missing, and then no names are
    // returned.
    const std::string names = result.element.find_child_by_attribute("StructuredTable", "name", "TwoClassComparison")
                                  .find_child_by_attribute("SimpleTable", "name", "Content")
                                  .child("RowNames")
                                  .text()
                                  .get();
    std::vector<std::string> cells;
    for (std::size_t start = 0; start < names.size();) {
        // When no further ';' is found, find returns npos and the cut falls at the end. For
        // example, "1;2;" gives {"1", "2"} with no trailing empty name, while "1;;2" keeps an
        // empty middle name.
        const std::size_t end = std::min(names.find(';', start), names.size());
        cells.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return cells;
}

// Two series from the first two cells of each row.
void AddRowPairs(const std::vector<std::vector<std::string>>& rows, BarChartData& data) {
    // This requires data to have at least two series. A short row adds 0 so the series stay as
    // long as the categories.
    for (const auto& row : rows) {
        data.series[0].values.push_back(row.empty() ? 0 : Value(row[0]));
        data.series[1].values.push_back(row.size() < 2 ? 0 : Value(row[1]));
    }
}

std::optional<Figure> ChiSquareBars(const TestFacts& test, const ResultDocument& document) {
    const auto rows = SimpleTableRows(test.result->element, "TwoClassComparison/Content");
    const auto codes = ComparisonRowNames(*test.result);
    // The names must match the rows one to one, or each category would be paired with the wrong
    // counts.
    if (rows.empty() || codes.size() != rows.size()) return std::nullopt;
    const long field = Index(test.result->placeholders.at(0));
    BarChartData data{"Observed and expected counts per category of " + FieldName(document, field), FieldName(document, field),
                      "Records", {}, {{"observed", {}}, {"expected", {}}}};
    for (const auto& code : codes) data.categories.push_back(CategoryName(document, field, code));
    AddRowPairs(rows, data);
    return BarChart(data);
}

std::optional<Figure> EstimateIntervals(const TestFacts& test, const ResultDocument& document) {
    std::vector<Estimate> rows;
    for (const auto& estimate : test.estimates)
        if (estimate.estimate && estimate.lower && estimate.upper)
            rows.push_back({estimate.method, estimate.estimate->value, estimate.lower->value, estimate.upper->value});
    if (rows.empty()) return std::nullopt;
    // The confidence level is read as a fraction, 0.95 when missing, and shown rounded as a
    // percent. For example, 0.9 gives "90%".
    const std::string level = document.TestsAttribute("confidenceLevel");
    const bool proportion = test.key == "OEstimateConfidenceInterval";
    const std::string title = (proportion ? "Proportion" : "Median difference") + std::string(" with its ") +
                              std::to_string(static_cast<int>(std::lround(Value(level, 0.95) * 100))) + "% confidence interval";
    std::vector<Reference> references;
    // A median difference gets a reference line at 0. A proportion gets none.
    if (!proportion) references.push_back({0, "no difference"});
    return IntervalChart(title, proportion ? "Proportion" : "Difference", rows, references);
}

std::optional<Figure> HistogramWith(const std::string& title, const std::string& field, const Distribution& distribution,
                                    const std::vector<Reference>& references) {
    // An empty distribution gives no chart instead of an empty histogram.
    if (distribution.values.empty()) return std::nullopt;
    return Histogram(title, field, BinValues(distribution.values, distribution.counts), references);
}

std::optional<Figure> WilcoxonHistogram(const TestFacts& test, const ResultDocument& document) {
    const auto element = test.result->element;
    std::vector<Reference> references;
    // The hypothesised median is added first, so it becomes reference r0 and the observed median
    // r1. The style sheet draws these in different colours and dashes.
    if (auto median = Maybe(TableValue(element, "ContinuousDistribution/HypotheticalMedian")))
        references.push_back({*median, "hypothesised median " + ValueLabel(*median)});
    if (auto median = Maybe(TableValue(element, "ContinuousDistribution/ObservedMedian")))
        references.push_back({*median, "observed median " + ValueLabel(*median)});
    const long field = test.result->placeholders.empty() ? -1 : Index(test.result->placeholders[0]);
    return HistogramWith("Distribution of " + FieldName(document, field) + " with the hypothesised and observed medians",
                         FieldName(document, field), FieldDistribution(document, field), references);
}

std::optional<Figure> RunsChart(const TestFacts& test, const ResultDocument& document) {
    const AlgorithmResult& result = *test.result;
    const long field = result.placeholders.empty() ? -1 : Index(result.placeholders[0]);
    const Distribution distribution = FieldDistribution(document, field);
    // A cut-point runs test shows a histogram with the cut marked. Otherwise each distinct value
    // is treated as a category code and gets its own bar.
    if (result.conditionKey.rfind("ACutPoint", 0) == 0) {
        const double cut = Value(result.placeholders.at(1));
        return HistogramWith("Distribution of " + FieldName(document, field) + " with the cut point of the runs", FieldName(document, field),
                             distribution, {{cut, "cut point " + ValueLabel(cut)}});
    }
    BarChartData data{"Records per category of " + FieldName(document, field), FieldName(document, field), "Records", {}, {{"records", {}}}};
    for (std::size_t k = 0; k < distribution.values.size(); ++k) {
        // Values are truncated to whole numbers to serve as category codes.
        data.categories.push_back(CategoryName(document, field, std::to_string(static_cast<long>(distribution.values[k]))));
        data.series[0].values.push_back(distribution.counts[k]);
    }
    if (data.categories.empty()) return std::nullopt;
    return BarChart(data);
}

std::optional<Figure> DifferencesHistogram(const TestFacts& test, const ResultDocument&) {
    const std::string what = test.fields.size() == 2 ? " between " + test.fields[0] + " and " + test.fields[1] : "";
    // The differences come from the result's own interval table, not from the document's field
    // information.
    return HistogramWith("Differences" + what, "Difference", ReadInterval(test.result->element, "ContinuousDistribution/Interval"),
                         {{0, "no difference"}});
}

std::optional<Figure> CrossTable(const TestFacts& test, const ResultDocument& document) {
    const auto rows = SimpleTableRows(test.result->element, "CategoryFieldsComparison/Content");
    if (rows.empty() || test.fields.size() < 2) return std::nullopt;
    std::vector<std::vector<double>> counts;
    for (const auto& row : rows) {
        counts.emplace_back();
        // Each row of the table becomes a row of counts, and cells that fail to parse count as 0.
        for (const auto& cell : row) counts.back().push_back(Value(cell));
    }
    std::vector<std::string> rowNames, columnNames;
    const bool mcnemar = test.key == "RMcNemar";
    const long first = Index(test.result->placeholders.at(0));
    // For McNemar, rows and columns are labelled success and failure. Otherwise position k is
    // looked up as a category code of the first field.
    for (std::size_t k = 0; k < counts.size(); ++k)
        rowNames.push_back(mcnemar ? (k == 0 ? "success" : "failure") : CategoryName(document, first, std::to_string(k)));
    // The column count is taken from the first row.
    for (std::size_t k = 0; k < counts.front().size(); ++k)
        columnNames.push_back(mcnemar ? (k == 0 ? "success" : "failure") : CategoryName(document, first, std::to_string(k)));
    return GridChart("Records by " + test.fields[0] + " (rows) and " + test.fields[1] + " (columns)", test.fields[0],
                     test.fields[1], rowNames, columnNames, counts);
}

std::optional<Figure> MeanRanks(const TestFacts& test, const ResultDocument& document) {
    BarChartData data{"Mean rank of each field", "Field", "Mean rank", {}, {{"mean rank", {}}}};
    // Each VariableInformation table gives one bar. A missing index names "field -1", and a
    // missing mean rank draws as 0.
    for (auto table : test.result->element.children("StructuredTable")) {
        if (std::string(table.attribute("name").value()) != "VariableInformation") continue;
        data.categories.push_back(FieldName(document, Index(TableValue(table, "GroupIndex").value_or("-1"))));
        data.series[0].values.push_back(Value(TableValue(table, "MeanOfRank").value_or("0")));
    }
    if (data.categories.empty()) return std::nullopt;
    return BarChart(data);
}

std::optional<Figure> Proportions(const TestFacts& test, const ResultDocument& document) {
    const auto rows = SimpleTableRows(test.result->element, "TwoClassComparison/Content");
    const auto fields = ComparisonRowNames(*test.result);
    if (rows.empty() || fields.size() != rows.size()) return std::nullopt;
    // The two series are named after categories 0 and 1 of the first listed field. Each row names
    // a field by its index.
    const long first = Index(fields.front());
    BarChartData data{"Share of each category per field", "Field", "Percent of records", {},
                      {{CategoryName(document, first, "0"), {}}, {CategoryName(document, first, "1"), {}}}};
    for (const auto& field : fields) data.categories.push_back(FieldName(document, Index(field)));
    AddRowPairs(rows, data);
    return BarChart(data);
}

std::optional<Figure> GroupBoxes(const TestFacts& test, const ResultDocument& document) {
    const auto info = test.result->element.find_child_by_attribute("StructuredTable", "name", "BoxPlotInfo");
    const long group = Index(TableValue(info, "GroupFieldIndex").value_or("-1"));
    std::vector<Box> boxes;
    for (auto table : info.children("StructuredTable")) {
        const auto box = SimpleTableRows(table, "Box");
        // A box needs five numbers in its row, with the first one present. Other boxes are
        // skipped.
        if (box.empty() || box[0].size() < 5 || box[0][0].empty()) continue;
        Box drawn{CategoryName(document, group, TableValue(table, "GroupIndex").value_or("")), Value(box[0][0]), Value(box[0][1]),
                  Value(box[0][2]), Value(box[0][3]), Value(box[0][4]), {}};
        const auto outliers = SimpleTableRows(table, "Outliers");
        if (!outliers.empty())
            for (const auto& cell : outliers[0])
                if (auto value = Maybe(cell)) drawn.outliers.push_back(*value);
        boxes.push_back(drawn);
    }
    if (boxes.empty()) return std::nullopt;
    const std::string field = test.fields.empty() ? "value" : test.fields.front();
    return BoxPlotChart(field + " by " + FieldName(document, group), FieldName(document, group), field, boxes);
}

std::optional<Figure> GroupDistributions(const TestFacts& test, const ResultDocument& document) {
    std::vector<Curve> curves;
    // Placeholder 1 is the grouping field used for category names.
    const long group = test.result->placeholders.size() > 1 ? Index(test.result->placeholders[1]) : -1;
    for (const char* name : {"Group0", "Group1"}) {
        const auto table = test.result->element.find_child_by_attribute("StructuredTable", "name", name);
        const auto ecdf = Ecdf(ReadInterval(table, "Interval"));
        // Both Group0 and Group1 must yield a distribution, or there is no chart at all.
        if (ecdf.size() < 2) return std::nullopt;
        const std::string codes = TableValue(table, "GroupIndex").value_or("");
        // The test's own group names are used when it lists exactly two. Otherwise the table's
        // group code is looked up.
        curves.push_back({test.groups.size() == 2 ? test.groups[curves.size()] : CategoryName(document, group, codes), ecdf, true});
    }
    const std::string field = test.fields.empty() ? "value" : test.fields.front();
    return LineChart("Empirical distributions of " + field + " in the two groups", field, "Cumulative proportion", curves, {});
}

}  // namespace

std::optional<Figure> TestChart(const TestFacts& test, const ResultDocument& document) {
    using Drawer = std::function<std::optional<Figure>(const TestFacts&, const ResultDocument&)>;
    // The map is built once, on the first call, and every later call shares it.
    static const std::map<std::string, Drawer> drawers = {
        {"OBinomial", BinomialBars},
        {"OChiSquare", ChiSquareBars},
        {"OEstimateConfidenceInterval", EstimateIntervals},
        {"OKolmogorovSmirnov", FittedDistribution},
        {"OLilliefors", FittedDistribution},
        {"OWilcoxonSignedRanks", WilcoxonHistogram},
        {"ORuns", RunsChart},
        {"RSign", DifferencesHistogram},
        {"RWilcoxonSignedRanks", DifferencesHistogram},
        {"RHodgesLehmannEstimatePairs", EstimateIntervals},
        {"RMcNemar", CrossTable},
        {"RMarginalHomogeneity", CrossTable},
        {"RFriedmansTwoWayByRanks", MeanRanks},
        {"RKendallsCoefficient", MeanRanks},
        {"RCochransQ", Proportions},
        {"IHodgesLehmannEstimateGroups", EstimateIntervals},
        {"IMannWhitneyU", GroupDistributions},
        {"IKolmogorovSmirnov", GroupDistributions},
        {"IWaldWolfowitzRuns", GroupDistributions},
    };
    // A test without a result has nothing to draw.
    if (test.result == nullptr) return std::nullopt;
    const auto found = drawers.find(test.key);
    // A key found in the map always uses its own drawer, even when that drawer returns nothing.
    if (found != drawers.end()) return found->second(test, document);
    // the k-sample tests and Moses show their groups' box plots
    if (test.result->element.find_child_by_attribute("StructuredTable", "name", "BoxPlotInfo")) return GroupBoxes(test, document);
    return std::nullopt;
}
