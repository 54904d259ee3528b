/*
 * Builds, for one two-group case, the parameter document and npar command line that run a single
 * independent-samples entry, plus the R and Python lines that select the same two groups from the
 * same file. RunTwoGroups writes the document to a temporary file, runs npar with the grouping
 * field nominal and returns the one result for the field, leaving the run in the caller's object
 * for its output. The script builders drop missing values, repeat each value by its rounded weight
 * and, without named groups, take the first two sorted category values.
 */
#include "TwoGroupData.h"

#include <cstdio>

namespace crosscheck {

namespace {

// A leading '/' marks an absolute path, used as given; any other name is resolved by Example.
std::string DataPath(const char* data) { return data[0] == '/' ? std::string(data) : Example(data); }

}  // namespace

std::string Text(double value)
{
    char text[40];
    // Seventeen significant digits let a script read back the same double; 40 characters hold the
    // longest such text.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string TwoGroupDocument(const TwoGroupCase& item, const std::string& entry, const std::string& options)
{
    std::string groups;
    // Group lists are written only when the case names its first category; otherwise the entry
    // gets no group elements.
    if (*item.first) {
        groups = std::string("<bool name=\"userSpecifyGroupList\">true</bool>"
                             "<list name=\"group1List\" of=\"string\"><item>") + item.first +
                 "</item></list><list name=\"group2List\" of=\"string\"><item>" + item.second + "</item></list>";
    }
    return std::string("<parameters><list name=\"independentVariables\" of=\"string\"><item>") + item.field +
           "</item></list><list name=\"groupVariable\" of=\"string\"><item>" + item.group +
           "</item></list><bool name=\"isAutomaticallyIndependent\">false</bool><settings name=\"" + entry +
           "\"><bool name=\"isSelected\">true</bool>" + groups + options + "</settings></parameters>";
}

const AlgorithmResult* RunTwoGroups(const TwoGroupCase& item, const std::string& entry, const std::string& algorithm,
                                    NparRun& run, const std::string& options)
{
    const TemporaryText parameters(TwoGroupDocument(item, entry, options), ".xml");
    std::vector<std::string> arguments = {"--data", DataPath(item.data), "--params", parameters.Path(), "--nominal",
                                          item.group};
    if (*item.weight)
        arguments.insert(arguments.end(), {"--weight", item.weight});
    run = RunNpar(arguments);
    // EXPECT, not ASSERT, so the function still reaches its return; callers check the returned
    // pointer.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return SingleResult(run, algorithm, item.field);
}

std::string RTwoGroups(const TwoGroupCase& item)
{
    const std::string f = item.field;
    const std::string g = item.group;
    // Weights are rounded before rep, and keep drops those below 0.5, which would round to no
    // cases: a weight of 2.4 repeats its value twice, 0.4 drops it.
    const std::string w = *item.weight ? "round(d[['" + std::string(item.weight) + "']])" : "rep(1, nrow(d))";
    const std::string levels = *item.first ? std::string("c('") + item.first + "', '" + item.second + "')"
                                           : "sort(unique(as.character(d[['" + g + "']])))[1:2]";
    return "d <- read.csv('" + DataPath(item.data) + "')\n"
           "w <- " + w + "; lv <- " + levels + "; g <- as.character(d[['" + g + "']])\n"
           "keep <- !is.na(d[['" + f + "']]) & !is.na(w) & w >= 0.5 & !is.na(g)\n"
           "pick <- function(l) { k <- keep & g == l; rep(d[['" + f + "']][k], w[k]) }\n"
           "x1 <- pick(lv[1]); x2 <- pick(lv[2])\n";
}

std::string PythonTwoGroups(const TwoGroupCase& item)
{
    const std::string f = item.field;
    const std::string g = item.group;
    // Rounded weights become whole repeat counts through astype(int) in pick.
    const std::string w = *item.weight ? "d['" + std::string(item.weight) + "'].round()" : "pd.Series(1.0, index=d.index)";
    const std::string levels = *item.first ? std::string("['") + item.first + "', '" + item.second + "']"
                                           : "sorted(d['" + g + "'].dropna().astype(str).unique())[:2]";
    return "import numpy as np, pandas as pd\n"
           "d = pd.read_csv('" + DataPath(item.data) + "')\n"
           "w = " + w + "\nlv = " + levels + "\ng = d['" + g + "'].astype(str)\n"
           "keep = d['" + f + "'].notna() & w.notna() & (w >= 0.5)\n"
           "def pick(l):\n"
           "    k = keep & (g == l)\n"
           "    return np.repeat(d['" + f + "'][k].to_numpy(), w[k].astype(int).to_numpy())\n"
           "x1 = pick(lv[0]); x2 = pick(lv[1])\n";
}

}  // namespace crosscheck
