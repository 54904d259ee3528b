/*
 * Kendall's W reuses NPARFriedman's passes and statistic, and supplies its own result names and
 * codes. It computes W from Friedman's statistic and reports W together with that statistic's
 * chi-square test.
 */
#include "stattests/NPARKendallsW.h"

#include "output/ResultTables.h"

NPARKendallsW::NPARKendallsW(std::unique_ptr<MCSettings> settings_)
    : NPARFriedman(std::move(settings_), {"RKendallsCoefficient", "R_KendallsCoefficient_1", 221909, {221915, 221916}})
{
}

double NPARKendallsW::GetKendallsW() const
{
    const double k = static_cast<double>(main.FieldCount());
    // W = Q / ((k - 1) N). For example, with k = 3 fields, N = 10 and Q = 8, W = 8 / (2 × 10) =
    // 0.4.
    return statistic / ((k - 1.0) * main.TotalN());
}

void NPARKendallsW::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "TotalN", main.TotalN());
    result_tables::AddDoubleAttribute(*table, "KendallsW", GetKendallsW());
    result_tables::AddDoubleAttribute(*table, "TestStatistic", statistic);
    // The degrees of freedom are k - 1, computed in signed arithmetic.
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(main.FieldCount()) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}
