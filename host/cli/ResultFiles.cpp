#include "host/cli/ResultFiles.h"

#include <sstream>

#include "host/present/TidyResults.h"
#include "host/session/AtomicFile.h"

namespace {

std::filesystem::path Beside(const std::filesystem::path& path, const std::string& table) {
    return path.parent_path() / (path.stem().string() + "_" + table + path.extension().string());
}

}  // namespace

std::vector<std::filesystem::path> WriteTidyResults(const std::string& target, const std::string& format,
                                                    const std::string& document, const FactOptions& options,
                                                    std::ostream& out) {
    const ResultDocument parsed(document);
    const RunFacts run = ReadRunFacts(parsed, options);
    const auto tables = TidyTables(run, parsed.Fields());
    std::vector<std::pair<std::filesystem::path, std::string>> texts;
    if (format == "json") {
        std::ostringstream text;
        WriteJson(text, run, tables);
        texts.emplace_back(target, text.str());
    } else {
        for (const auto& table : tables) {
            if (table.name != "tests" && (table.rows.empty() || target == "-")) continue;
            std::ostringstream text;
            WriteCsv(text, table);
            texts.emplace_back(table.name == "tests" ? std::filesystem::path(target) : Beside(target, table.name), text.str());
        }
    }
    if (target == "-") {
        out << texts.front().second;
        return {};
    }
    std::vector<FileContent> files;
    std::vector<std::filesystem::path> written;
    for (const auto& [path, text] : texts) {
        files.push_back({path, text});
        written.push_back(path);
    }
    WriteFilesAtomically(files);
    return written;
}
