/*
 * Builds and runs one k-sample test entry through `npar`, and supplies the R and lookup helpers
 * its cross-checks compare against. RunKSample writes a parameter document naming the test field
 * and the grouping field, runs the tool and returns its single result for the algorithm.
 * KSampleRData emits R lines that read the same example file, apply the same filtering and expand
 * the weights. GroupValues maps category codes from result tables back to group values, which
 * RStrings quotes into an R vector.
 */
#include "KSampleCrossCheck.h"

namespace crosscheck {

const AlgorithmResult* RunKSample(const KSampleCase& item, const std::string& entry, const std::string& algorithm,
                                  NparRun& run)
{
    // The temporary file must outlive RunNpar, because only its path is passed on the command
    // line.
    const TemporaryText parameters(std::string("<parameters><list name=\"independentVariables\" of=\"string\"><item>") +
                                       item.field + "</item></list><list name=\"groupVariable\" of=\"string\"><item>" +
                                       item.group + "</item></list><bool name=\"isAutomaticallyIndependent\">false</bool>" +
                                       entry + "</parameters>",
                                   ".xml");
    std::vector<std::string> arguments = {"--data", Example(item.data), "--params", parameters.Path()};
    // An empty weight string has a zero first character, which means no weight argument.
    if (*item.weight)
        arguments.insert(arguments.end(), {"--weight", item.weight});
    run = RunNpar(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* result = SingleResult(run, algorithm, item.field);
    // A decision of "unknown" counts as a failed run. The test is marked failed but not stopped,
    // and the null return lets the caller's ASSERT_NE end it.
    if (result != nullptr && result->decision == "unknown") {
        ADD_FAILURE() << algorithm << " failed\n" << run.output;
        return nullptr;
    }
    return result;
}

std::string KSampleRData(const KSampleCase& item)
{
    // Weights are rounded, and records with a missing value or a rounded weight below 1 are
    // dropped. A weight of 0.4 therefore removes its record, and a weight of 3 repeats it three
    // times.
    const std::string weight = *item.weight ? "round(d[['" + std::string(item.weight) + "']])" : "rep(1, nrow(d))";
    return "suppressMessages(library(coin))\n"
           "d <- read.csv('" + Example(item.data) + "')\n"
           "w <- " + weight + "\n"
           "keep <- !is.na(d[['" + item.field + "']]) & !is.na(d[['" + item.group + "']]) & !is.na(w) & w >= 1\n"
           "x <- rep(d[['" + item.field + "']][keep], w[keep]); g <- rep(as.character(d[['" + item.group +
           "']][keep]), w[keep])\n"
           "out <- function(v) cat(sprintf('%.17g', v), '\\n')\n";
}

std::string RStrings(const std::vector<std::string>& values)
{
    std::string text = "c(";
    // Values are quoted but not escaped, so {"A", "B"} gives c('A', 'B').
    for (std::size_t k = 0; k < values.size(); ++k)
        text += (k ? ", '" : "'") + values[k] + "'";
    return text + ")";
}

std::vector<std::string> GroupValues(const NparRun& run, const AlgorithmResult& result,
                                     const std::vector<std::string>& codes)
{
    // The second placeholder holds the grouping field's index. Each code then indexes that field's
    // categories, and at() throws on an unknown one.
    const long groupField = std::stol(result.placeholders.at(1));
    const auto& categories = run.document->Fields().categories.at(groupField);
    std::vector<std::string> values;
    for (const auto& code : codes)
        values.push_back(categories.at(std::stol(code)));
    return values;
}

}  // namespace crosscheck
