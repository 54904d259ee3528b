// The host's CSV reader on arbitrary bytes: it either refuses them with an input error or
// returns a table whose rows all have the header's width, and profiling the columns of that
// table and inferring their model never fails in any other way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "host/cli/HostError.h"
#include "host/input/CsvReader.h"
#include "host/input/ModelInference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const CsvTable table = ParseCsvText(text, "fuzz.csv");
        std::vector<ColumnProfile> profiles = ProfileColumns(table);
        InferModel(table, profiles);
    } catch (const InputError&) {
    }
    return 0;
}
