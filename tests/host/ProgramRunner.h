#pragma once
// Runs the built npar program in a scratch folder and captures what it prints.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DocumentCheck.h"

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every file under `folder`, relative, sorted ("" when the folder does not exist).
inline std::string ListTree(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "npar-host-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every document a run reports ("Result document: <path>", relative to `folder`) parses.
inline void ExpectDocumentsParse(const std::string& out, const std::filesystem::path& folder) {
    const std::string marker = "Result document: ";
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::filesystem::path path = out.substr(start, out.find('\n', start) - start);
        EXPECT_TRUE(document_check::WellFormedDocument(ReadWhole(path.is_absolute() ? path : folder / path))) << path;
    }
}

// Starts `program` with `args` in `folder`; `whileRunning` gets the child's pid (it may signal
// it) before the runner waits for the child to end. The output is captured in a folder of its
// own: `folder` may be shared by tests running side by side (the bundled examples are). The
// child reads `input` (a file in `folder`) as standard input, or nothing when it is empty.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
                                const std::function<void(pid_t)>& whileRunning = {}, const std::string& input = "") {
    const ScratchFolder capture;
    const std::filesystem::path outPath = capture.Path() / "stdout", errPath = capture.Path() / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) ::_exit(127);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (whileRunning) whileRunning(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadWhole(outPath);
    result.err = ReadWhole(errPath);
    // A stand-in library (--library) writes whatever its test asks for; the real one must write
    // documents that parse.
    if (std::find(args.begin(), args.end(), "--library") == args.end()) ExpectDocumentsParse(result.out, folder);
    return result;
}

// Waits up to `seconds` for `path` to appear.
inline bool WaitForFile(const std::filesystem::path& path, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
