// Drives one test object through its passes as the worker does, over rows that are all usable,
// handing them over either record by record (ProcessRecord) or in runs (ProcessRun), and returns
// the result element as text. A test whose runs take their own path must leave the same result
// to the bit, whatever the length of the runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "algcore/RecordIterator.h"
#include "algcore/XMLElement.h"
#include "data/UnivariateResults.h"
#include "stattests/NPARTest.h"

namespace run_fed {

// `runLength` 0: record by record. `results`: the descriptive results the test is given.
inline std::string Drive(NPARTest& test, const std::vector<std::vector<double>>& rows, std::size_t runLength,
                         UnivariateResults* results = nullptr)
{
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    std::vector<double> flat;
    for (const auto& row : rows)
        flat.insert(flat.end(), row.begin(), row.end());
    test.SetUnivariateResults(results);
    for (int cycle = 0; cycle < 100; ++cycle) {
        if (test.Initialize().IsError())
            break;
        std::vector<int64_t> indices;
        test.AppendVariableIndices(indices);
        for (std::size_t start = 0; start < rows.size();) {
            const std::size_t count = runLength == 0 ? 1 : std::min(runLength, rows.size() - start);
            const RecordRun run{flat.data() + start * width, width, count};
            if (runLength == 0) {
                Record record;
                record.View(run.rows, width);
                test.ProcessRecord(&record);
            } else {
                test.ProcessRun(run);
            }
            start += count;
        }
        test.EndPass();
        if (!test.TakeRerunRequest())
            break;
    }
    std::ostringstream text;
    WriteElement(text, *test.CreateResult(), true, 0);
    return text.str();
}

// Descriptive results that know only each field's weighted count.
class CountsOnly : public UnivariateResults {
public:
    explicit CountsOnly(int64_t count) : UnivariateResults(nullptr), count_(count) {}
    int64_t GetTotalN(int32_t) const override { return count_; }

private:
    int64_t count_;
};

// Settings of a test entry as its builder leaves them: field positions and options.
template <class... Settings>
std::unique_ptr<MCSettings> SettingsOf(Settings&&... settings)
{
    auto tree = std::make_unique<MCSettings>();
    (tree->AddSetting(settings.first, settings.second), ...);
    return tree;
}

}  // namespace run_fed
