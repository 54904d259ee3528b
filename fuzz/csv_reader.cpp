// The host's CSV reader on arbitrary bytes: it either refuses them with an input error or
// returns a table whose columns all hold a value per record; read in two halves at once it gives
// the same table or the same error as one reading; keeping one column keeps it as before; and
// reading every column as texts gives the same texts for a column that met a text, and texts
// that read as the numbers kept; and profiling the columns and inferring their model never fails
// in any other way.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "algcore/NumberText.h"
#include "cfapi/cf_api.h"
#include "host/cli/HostError.h"
#include "host/input/CsvReader.h"
#include "host/input/ModelInference.h"

namespace {

// The numbers in record order, wherever a reading in halves kept the second half's.
std::vector<double> Numbers(const CsvColumn& column) {
    std::vector<double> numbers = column.numbers;
    numbers.insert(numbers.end(), column.moreNumbers.begin(), column.moreNumbers.end());
    return numbers;
}

bool SameColumn(const CsvColumn& a, const CsvColumn& b) {
    const std::vector<double> aNumbers = Numbers(a), bNumbers = Numbers(b);
    if (a.kind != b.kind || a.codes != b.codes || a.texts.Size() != b.texts.Size() || aNumbers.size() != bNumbers.size()) return false;
    if (!aNumbers.empty() && std::memcmp(aNumbers.data(), bNumbers.data(), aNumbers.size() * sizeof(double)) != 0) return false;
    for (std::size_t id = 0; id < a.texts.Size(); ++id) {
        if (a.texts.Text(static_cast<std::int32_t>(id)) != b.texts.Text(static_cast<std::int32_t>(id))) return false;
    }
    return true;
}

bool SameTable(const CsvTable& a, const CsvTable& b) {
    if (a.names != b.names || a.rowLines.All() != b.rowLines.All() || !SameColumn(a.rowLabels, b.rowLabels)) return false;
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
        if (!SameColumn(a.columns[c], b.columns[c])) return false;
    }
    return true;
}

// The number read from a cell is the one its text reads as, bit for bit (missing when missing).
bool SameNumber(double number, const CsvTable& texts, std::size_t column, std::size_t row) {
    double value = CF_SYSMIS;
    if (texts.columns[column].codes[row] >= 0 && !ParseNumber(texts.Text(column, row), value)) return false;
    return std::memcmp(&value, &number, sizeof value) == 0;
}

CsvColumnChoice Halves(std::size_t from) {
    CsvColumnChoice choice;
    choice.halvesFrom = from;
    return choice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string oneError;
    CsvTable one;
    try {
        one = ParseCsvText(text, "fuzz.csv", {}, Halves(std::size_t{1} << 40));
    } catch (const InputError& error) {
        oneError = error.what();
    }
    try {
        const CsvTable halves = ParseCsvText(text, "fuzz.csv", {}, Halves(0));
        fuzz::Require(oneError.empty() && SameTable(one, halves), "two halves read the table one reading reads");
    } catch (const InputError& error) {
        fuzz::Require(oneError == error.what(), "two halves fail as one reading fails");
    }
    if (!oneError.empty()) return 0;
    for (const CsvColumn& column : one.columns) {
        const std::size_t values = column.kind == ColumnKind::Numbers ? Numbers(column).size() : column.codes.size();
        fuzz::Require(values == one.RowCount(), "a value per record");
    }
    if (!one.names.empty()) {
        CsvColumnChoice last = Halves(0);
        last.all = false;
        last.names = {one.names.back()};
        const CsvTable kept = ParseCsvText(text, "fuzz.csv", {}, last);
        fuzz::Require(SameColumn(kept.columns.back(), one.columns.back()), "a column kept alone reads as before");
    }
    CsvColumnChoice texts = Halves(0);
    texts.allTexts = true;
    const CsvTable asTexts = ParseCsvText(text, "fuzz.csv", {}, texts);
    for (std::size_t c = 0; c < one.columns.size(); ++c) {
        if (one.columns[c].kind == ColumnKind::Texts) {
            fuzz::Require(SameColumn(one.columns[c], asTexts.columns[c]), "a column that met a text reads as when read as texts");
            continue;
        }
        for (std::size_t row = 0; row < one.RowCount(); ++row) fuzz::Require(SameNumber(one.columns[c].numbers[row], asTexts, c, row), "a number reads as its text reads");
    }
    const std::vector<ColumnProfile> profiles = ProfileColumns(one);
    InferModel(one, profiles);
    return 0;
}
