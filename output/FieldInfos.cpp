/*
 * Builds one FieldInfo element per described field and streams them inside FieldInfos. A
 * continuous field gets a distribution table of count, minimum, maximum, mean, standard deviation
 * and intervals; any other described field gets a categorical table of count and per-category
 * counts. CreateFieldInfo decides which fields appear, and WriteFieldInfos writes each element and
 * frees it before building the next.
 */
#include "output/FieldInfos.h"

#include "output/ResultTables.h"

namespace {

void AddCategorical(XMLElement& info, const UnivariateResults& results, int32_t field) {
    XMLElement* table = result_tables::AddStructuredTable(info, "CategoricalDistribution");
    result_tables::AddIntegerAttribute(*table, "TotalN", results.GetTotalN(field));
    CategoryCounts counts;
    // The results object fills the counts, which are then written for every category index below
    // the category count.
    results.GetCategoryCounts(field, counts);
    result_tables::AddCategoryIntervalTable(*table, counts, results.GetCategoryCount(field));
}

void AddContinuous(XMLElement& info, const UnivariateResults& results, int32_t field) {
    XMLElement* table = result_tables::AddStructuredTable(info, "ContinuousDistribution");
    result_tables::AddIntegerAttribute(*table, "TotalN", results.GetTotalN(field));
    result_tables::AddDoubleAttribute(*table, "Min", results.GetMinimum(field));
    result_tables::AddDoubleAttribute(*table, "Max", results.GetMaximum(field));
    result_tables::AddDoubleAttribute(*table, "Mean", results.GetMean(field));
    result_tables::AddDoubleAttribute(*table, "StdDev", results.GetStdDev(field));
    result_tables::AddIntervalTable(*table, results.GetIntervals(field));
}

}  // namespace

std::unique_ptr<XMLElement> CreateFieldInfo(const MCVarList& varList, const UnivariateResults& results,
                                            int32_t field, int32_t weightIndex, int32_t caseIdIndex) {
    // The weight and case-identifier fields, and fields without statistics, get no element.
    if (field == weightIndex || field == caseIdIndex || !results.HasStatistics(field)) return nullptr;
    const int32_t kind = varList.GetVarAt(field)->GetKind();
    // Kind 0 and the date-time kind are skipped; every remaining kind except continuous is written
    // as categorical.
    if (kind == 0 || kind == kKindDateTime) return nullptr;
    auto info = XMLElement::Create("FieldInfo");
    info->AddAttribute("varIndex", field);
    if (kind == kKindContinuous) {
        AddContinuous(*info, results, field);
    } else {
        AddCategorical(*info, results, field);
    }
    return info;
}

void WriteFieldInfos(XMLStreamWriter& xml, const MCVarList& varList, const UnivariateResults& results,
                     int32_t weightIndex, int32_t caseIdIndex) {
    xml.Open(XMLElement("FieldInfos"));
    for (int32_t field = 0; field < varList.Size(); ++field) {
        // info is freed at the end of each iteration, so only one field's element exists at a
        // time.
        if (auto info = CreateFieldInfo(varList, results, field, weightIndex, caseIdIndex)) xml.Write(*info);
    }
    xml.Close();
}
