/*
 * Writes analysis results to disk: tidy tables as JSON or CSV, the run record and the HTML report,
 * each through WriteFilesAtomically. WriteTidyResults parses the result document, derives the run
 * facts and tables, and either prints to out when the target is "-" or passes every file to a
 * single write call. WriteStoredReport rebuilds a report from an earlier run's --out folder and
 * turns read and parse failures into InputError.
 */
#include "host/cli/ResultFiles.h"

#include <sstream>

#include "host/cli/HostError.h"
#include "host/input/TextFile.h"
#include "host/present/TidyResults.h"
#include "host/present/report/HtmlReport.h"
#include "host/session/OutputContainer.h"
#include "host/session/AtomicFile.h"

namespace {

std::filesystem::path Beside(const std::filesystem::path& path, const std::string& table) {
    // A path of out/res.csv and a table named "pairs" give out/res_pairs.csv.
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
            // The tests table always goes to the target itself; other tables get their own files
            // beside it only when they have rows, and are dropped when writing to standard output.
            if (table.name != "tests" && (table.rows.empty() || target == "-")) continue;
            std::ostringstream text;
            WriteCsv(text, table);
            texts.emplace_back(table.name == "tests" ? std::filesystem::path(target) : Beside(target, table.name), text.str());
        }
    }
    if (target == "-") {
        // With "-" the CSV loop keeps only the tests table, so this prints that table or the JSON
        // text, and no file is written.
        out << texts.front().second;
        return {};
    }
    std::vector<FileContent> files;
    std::vector<std::filesystem::path> written;
    for (const auto& [path, text] : texts) {
        files.push_back({path, text});
        written.push_back(path);
    }
    // One call for all tables; the returned paths follow the table order.
    WriteFilesAtomically(files);
    return written;
}

void WriteRunRecord(const std::filesystem::path& outDir, const RunRecord& record) {
    const std::string text = RunRecordXml(record);
    WriteFilesAtomically({{outDir / kRunRecordName, text}});
}

void WriteHtmlReport(const std::filesystem::path& path, const std::string& document, const RunRecord& record) {
    const std::string page = HtmlReport(document, record);
    WriteFilesAtomically({{path, page}});
}

void WriteStoredReport(const std::filesystem::path& outDir, const std::filesystem::path& path) {
    // The result document is looked for under the output container folder with a fixed file name.
    const std::filesystem::path documentPath = outDir / OutputContainer::kName / "NPARstatxml.xml";
    if (!std::filesystem::exists(documentPath))
        throw InputError(outDir.string() + " holds no result document (" + documentPath.string() + "): give the --out folder of a run");
    RunRecord record;
    const std::filesystem::path recordPath = outDir / kRunRecordName;
    // The run record is optional; without it the report is built from a default RunRecord.
    if (std::filesystem::exists(recordPath)) {
        try {
            record = ParseRunRecord(ReadTextFile(recordPath.string(), "run record"));
        } catch (const std::runtime_error& error) {
            throw InputError(recordPath.string() + ": " + error.what());
        }
    }
    try {
        WriteHtmlReport(path, ReadTextFile(documentPath.string(), "result document"), record);
    } catch (const InputError&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw InputError(documentPath.string() + ": " + error.what());
    }
}
