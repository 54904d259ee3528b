/*
 * Support for the cross-check tests: it runs npar, Rscript and python3 through posix_spawn without
 * a shell, sending stdout and stderr to files in a temporary folder that is deleted afterwards.
 * The script runners write a script to a temporary file, run the interpreter and parse its output
 * as whitespace-separated numbers. RunNpar appends an output folder, then loads the stored result
 * document if one exists. SingleResult and Number then pick one algorithm's result and read
 * numeric table values from it. Problems are reported through gtest failures rather than
 * exceptions, except when a temporary file or folder cannot be created.
 */
#include "CrossCheck.h"

#include "DocumentCheck.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Passed to posix_spawn so that children inherit this process's environment.
extern char** environ;

namespace crosscheck {
namespace {

namespace fs = std::filesystem;

struct Finished {
    // Stays -1 when the program cannot be spawned.
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "npar-crosscheck-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Runs a program without a shell (arguments are passed as they are), its output captured.
Finished RunProgram(const std::vector<std::string>& argv) {
    TemporaryFolder folder;
    const std::string outPath = (folder.Path() / "out").string(), errPath = (folder.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 are opened on files, so the parent only waits and reads the
    // files afterwards.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    Finished finished;
    // posix_spawn does no PATH search, so args[0] must be a full path. It serves both as the
    // program path and as the child's argv[0].
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal is mapped to 128 plus the signal number, so SIGKILL (9) gives
        // 137. If the spawn fails, the files may not exist and both outputs read as empty.
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    finished.out = ReadFile(outPath);
    finished.err = ReadFile(errPath);
    return finished;
}

std::string ScriptOutput(const std::string& interpreter, const std::string& suffix, const std::string& script) {
    TemporaryFolder folder;
    const fs::path file = folder.Path() / ("script" + suffix);
    // The temporary stream is flushed and closed at the end of this statement, before the
    // interpreter reads the file.
    std::ofstream(file) << script;
    const Finished finished = RunProgram({interpreter, file.string()});
    // A failing interpreter is reported, but its output is still returned and parsed.
    EXPECT_EQ(finished.exitCode, 0) << interpreter << " failed:\n" << finished.err << "\nscript:\n" << script;
    return finished.out;
}

std::vector<double> RunScript(const std::string& interpreter, const std::string& suffix, const std::string& script) {
    std::vector<double> numbers;
    std::istringstream words(ScriptOutput(interpreter, suffix, script));
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // A word counts only if strtod consumes all of it, so "1.5x" is reported rather than read
        // as 1.5.
        if (*end == '\0') numbers.push_back(value);
        else ADD_FAILURE() << interpreter << " printed \"" << word << "\", which is no number";
    }
    return numbers;
}

bool Executable(const char* path) { return access(path, X_OK) == 0; }

// The results of `algorithm` whose Condition names `field` as its first placeholder, in order.
std::vector<const AlgorithmResult*> ResultsFor(const ResultDocument& document, const std::string& algorithm,
                                               const std::string& field) {
    std::vector<const AlgorithmResult*> found;
    for (const auto& result : document.Algorithms()) {
        if (result.name != algorithm || result.placeholders.empty()) continue;
        // The first placeholder is a field index written as text. It is looked up in the
        // document's field-name map, and only an exact name match is kept.
        const auto name = document.Fields().names.find(std::atol(result.placeholders[0].c_str()));
        if (name != document.Fields().names.end() && name->second == field) found.push_back(&result);
    }
    return found;
}

}  // namespace

TemporaryText::TemporaryText(const std::string& text, const std::string& suffix) {
    std::string pattern = (fs::temp_directory_path() / ("npar-crosscheck-XXXXXX" + suffix)).string();
    // mkstemps keeps the suffix after the XXXXXX. The descriptor is closed at once and the file is
    // reopened by path to write the text.
    const int descriptor = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) throw std::runtime_error("cannot create a temporary file");
    close(descriptor);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << text;
}

TemporaryText::~TemporaryText() { std::remove(path_.c_str()); }

std::string Example(const std::string& name) { return std::string(NPAR_SOURCE_DIR) + "/examples/" + name; }

std::string RWeightedValues(const std::string& data, const std::string& field, const std::string& weight) {
    // Weights are rounded here, unlike the trunc in ChiSquareCrossCheck's script. Rows with a
    // missing value or a weight that rounds below 1 are dropped, and a weight of 2.4 repeats its
    // value twice.
    const std::string w = weight.empty() ? "rep(1, nrow(d))" : "round(d[['" + weight + "']])";
    return "d <- read.csv('" + Example(data) + "')\n"
           "w <- " + w + "; keep <- !is.na(d[['" + field + "']]) & !is.na(w) & w >= 0.5\n"
           "x <- rep(d[['" + field + "']][keep], w[keep])\n";
}

bool HaveR() { return Executable("/usr/bin/Rscript"); }

bool HaveSciPy() {
    // python3 alone is not enough; SciPy must also import without error.
    return Executable("/usr/bin/python3") && RunProgram({"/usr/bin/python3", "-c", "import scipy"}).exitCode == 0;
}

std::vector<double> RunR(const std::string& script) { return RunScript("/usr/bin/Rscript", ".R", script); }

std::string RunRText(const std::string& script) { return ScriptOutput("/usr/bin/Rscript", ".R", script); }

std::vector<double> RunSciPy(const std::string& script) { return RunScript("/usr/bin/python3", ".py", script); }

NparRun RunNpar(const std::vector<std::string>& arguments) {
    TemporaryFolder folder;
    std::vector<std::string> argv = {std::string(NPAR_BINARY_DIR) + "/bin/npar", "run"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The output folder and --quiet come after the caller's arguments.
    argv.insert(argv.end(), {"--out", folder.Path().string(), "--quiet"});
    const Finished finished = RunProgram(argv);
    NparRun run;
    run.exitCode = finished.exitCode;
    // stdout and stderr are joined for use in failure messages.
    run.output = finished.out + finished.err;
    const fs::path stored = folder.Path() / "StatXML" / "NPARstatxml.xml";
    // Without a stored document, run.document stays null and SingleResult reports the failure.
    if (fs::exists(stored)) {
        const std::string text = ReadFile(stored);
        EXPECT_TRUE(document_check::WellFormedDocument(text)) << stored;
        run.document = std::make_unique<ResultDocument>(text);
    }
    return run;
}

const AlgorithmResult* SingleResult(const NparRun& run, const std::string& algorithm, const std::string& field) {
    if (!run.document) {
        ADD_FAILURE() << "no result document was stored\n" << run.output;
        return nullptr;
    }
    const auto results = ResultsFor(*run.document, algorithm, field);
    if (results.size() == 1) return results[0];
    ADD_FAILURE() << results.size() << " results of " << algorithm << " for " << field << ", not 1\n" << run.output;
    return nullptr;
}

double Number(const AlgorithmResult& result, const std::string& path) {
    const auto text = TableValue(result.element, path);
    if (!text) {
        ADD_FAILURE() << result.name << " has no " << path;
        // The NaN also makes any later RelativelyNear comparison fail, because comparisons with
        // NaN are false.
        return std::nan("");
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (*end != '\0') ADD_FAILURE() << result.name << " " << path << " = \"" << *text << "\" is no number";
    return value;
}

::testing::AssertionResult RelativelyNear(double actual, double expected, double relative) {
    // The allowed gap scales with |expected|: an expected 2.5 at 1e-12 allows 2.5e-12. A NaN on
    // either side fails.
    const double allowed = relative * std::fabs(expected);
    if (std::fabs(actual - expected) <= allowed) return ::testing::AssertionSuccess();
    char text[200];
    std::snprintf(text, sizeof text, "npar %.17g, reference %.17g: relative difference %.3g exceeds %.3g", actual,
                  expected, std::fabs(actual - expected) / std::fabs(expected), relative);
    return ::testing::AssertionFailure() << text;
}

}  // namespace crosscheck
