/*
 * Turns argv into a CommandLine. ParseCommandLine first lets any --help or -h win, then names the
 * command from the first word, then passes each later word to ReadOption, and finally checks the
 * combination per command. ReadOption looks each option up in the RunOptions table, or else among
 * the test options. The matching OptionRule says whether it takes a value, may repeat, or counts
 * as an analysis shortcut, and its setter writes the value into the CommandLine. The set of option
 * names seen is filled by the reading loop and then used by the per-command checks to refuse
 * options a command does not take.
 */
#include "host/cli/CommandLine.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "host/cli/HostError.h"
#include "host/cli/TestOptions.h"
#include "algcore/NumberText.h"

namespace {

// Splits at every comma and keeps empty pieces so they can be refused. "a,,b", "a," and "" each
// yield an empty name and throw UsageError, while "x,y" gives {"x","y"}.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (const std::string& item : items) {
        if (item.empty()) throw UsageError("the list \"" + text + "\" has an empty name");
    }
    return items;
}

// Converts through ParseNumber; text it rejects throws UsageError naming the option, so --sig and
// --confidence share one message form.
double ParseFraction(const std::string& option, const std::string& text) {
    double value = 0;
    if (!ParseNumber(text, value)) throw UsageError(option + " needs a number, not \"" + text + "\"");
    return value;
}

// AdjustmentNamed gives an empty optional for an unknown name, which becomes a UsageError listing
// the accepted names.
Adjustment AdjustmentOption(const std::string& text) {
    const auto method = AdjustmentNamed(text);
    if (!method) throw UsageError("--adjust takes none, holm, bh or bonferroni, not \"" + text + "\"");
    return *method;
}

// 0 stands for auto; both the symbol and its word are accepted for the comma and semicolon, and
// tab may be given as a literal tab character.
char DelimiterNamed(const std::string& text) {
    if (text == "auto") return 0;
    if (text == "," || text == "comma") return ',';
    if (text == ";" || text == "semicolon") return ';';
    if (text == "tab" || text == "\t") return '\t';
    throw UsageError("--delimiter \"" + text + "\" is not known; use ',', ';', tab or auto");
}

// Only a single '.' or ',' is accepted, returned as that character.
char DecimalNamed(const std::string& text) {
    if (text == "." || text == ",") return text[0];
    throw UsageError("--decimal \"" + text + "\" is not known; use . or ,");
}

using Setter = std::function<void(CommandLine&, const std::string&)>;

// takesValue decides whether ReadOption reads an inline or following value; set writes the value
// into the CommandLine after ReadOption's checks.
struct OptionRule {
    bool takesValue;
    bool repeatable;  // lists add up; single values may be given once
    bool shortcut;    // part of the analysis description that --params replaces
    Setter set;
};

// Adds each comma-separated name to the list, so repeated list options accumulate: --ordinal a
// --ordinal b,c gives a, b, c.
void Append(std::vector<std::string>& target, const std::string& text) {
    for (std::string& item : SplitList(text)) target.push_back(std::move(item));
}

// Built once on first call and shared by every lookup; keys are long names only, since ReadOption
// maps -q and -v first. Every entry marked as a shortcut describes the analysis and is refused
// together with --params.
const std::map<std::string, OptionRule>& RunOptions() {
    static const std::map<std::string, OptionRule> options = {
        {"--data", {true, false, false, [](CommandLine& c, const std::string& v) { c.data = v; }}},
        {"--params", {true, false, false, [](CommandLine& c, const std::string& v) { c.params = v; }}},
        {"--model", {true, false, false, [](CommandLine& c, const std::string& v) { c.model = v; }}},
        {"--out", {true, false, false, [](CommandLine& c, const std::string& v) { c.out = v; }}},
        {"--library", {true, false, false, [](CommandLine& c, const std::string& v) { c.library = v; }}},
        {"--quiet", {false, true, false, [](CommandLine& c, const std::string&) { c.quiet = true; }}},
        {"--verbose", {false, true, false, [](CommandLine& c, const std::string&) { c.verbose = true; }}},
        {"--report", {true, false, false, [](CommandLine& c, const std::string& v) { c.report = v; }}},
        {"--results", {true, false, false, [](CommandLine& c, const std::string& v) { c.results = v; }}},
        {"--format", {true, false, false, [](CommandLine& c, const std::string& v) { c.format = v; }}},
        {"--adjust", {true, false, false, [](CommandLine& c, const std::string& v) { c.adjust = AdjustmentOption(v); }}},
        {"--delimiter", {true, false, false, [](CommandLine& c, const std::string& v) { c.csv.delimiter = DelimiterNamed(v); }}},
        {"--decimal", {true, false, false, [](CommandLine& c, const std::string& v) { c.csv.decimal = DecimalNamed(v); }}},
        {"--na-values", {true, true, false, [](CommandLine& c, const std::string& v) { Append(c.csv.naValues, v); }}},
        {"--continuous", {true, true, false, [](CommandLine& c, const std::string& v) { Append(c.overrides.continuous, v); }}},
        {"--ordinal", {true, true, false, [](CommandLine& c, const std::string& v) { Append(c.overrides.ordinal, v); }}},
        {"--nominal", {true, true, false, [](CommandLine& c, const std::string& v) { Append(c.overrides.nominal, v); }}},
        {"--weight", {true, false, false, [](CommandLine& c, const std::string& v) { c.overrides.weight = v; }}},
        {"--case-id", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.caseId = v; }}},
        {"--one-sample", {true, true, true, [](CommandLine& c, const std::string& v) { Append(c.request.oneSample, v); }}},
        {"--related", {true, true, true, [](CommandLine& c, const std::string& v) { Append(c.request.related, v); }}},
        {"--independent", {true, true, true, [](CommandLine& c, const std::string& v) { Append(c.request.independent, v); }}},
        {"--group", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.group = v; }}},
        {"--groups", {true, false, true, [](CommandLine& c, const std::string& v) { Append(c.request.groups, v); }}},
        {"--tests", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.tests = v; }}},
        {"--sig", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.sig = ParseFraction("--sig", v); }}},
        {"--confidence", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.confidence = ParseFraction("--confidence", v); }}},
        {"--missing", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.missing = v; }}},
        {"--user-missing", {true, false, true, [](CommandLine& c, const std::string& v) { c.request.userMissing = v; }}},
    };
    return options;
}

// A test option is part of the analysis description; its value is checked when the parameter
// document is written.
OptionRule TestOptionRule(const TestOption& option) {
    // Test options are never repeatable and always count as shortcuts; the captured name is stored
    // with the raw value in request.testOptions.
    return {option.TakesValue(), false, true, [name = std::string(option.name)](CommandLine& c, const std::string& v) { c.request.testOptions.emplace_back(name, v); }};
}

// --help and -h also map here, although ParseCommandLine normally answers them before this is
// reached.
Command CommandNamed(const std::string& word) {
    if (word == "run") return Command::Run;
    if (word == "plan") return Command::Plan;
    if (word == "report") return Command::Report;
    if (word == "info") return Command::Info;
    if (word == "help" || word == "--help" || word == "-h") return Command::Help;
    if (word == "--version" || word == "-V") return Command::Version;
    // Not in the help: the build makes the man page and the completion script with them.
    if (word == "--man-page") return Command::ManPage;
    if (word == "--bash-completion") return Command::Completion;
    throw UsageError("unknown command \"" + word + "\" (commands: run, plan, report, info)");
}

// The command whose help `word` asks for (Command::Help for the whole program).
Command HelpTopic(const std::string& word) {
    if (word == "run") return Command::Run;
    if (word == "plan") return Command::Plan;
    if (word == "report") return Command::Report;
    if (word == "info") return Command::Info;
    return Command::Help;
}

// "--name=value" or "--name value"; advances `i` past what it used.
void ReadOption(CommandLine& line, int argc, const char* const* argv, int& i, std::set<std::string>& seen) {
    // Only words starting with -- are split, at the first '=': "--sig=0.05" gives the name --sig
    // and value "0.05", and "--na-values==" gives the value "=".
    std::string word = argv[i];
    std::string value;
    bool inlineValue = false;
    if (const std::size_t equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
        value = word.substr(equals + 1);
        word.resize(equals);
        inlineValue = true;
    }
    // The short forms are mapped before lookup so both spellings share one entry in the seen set
    // and one repeat check.
    if (word == "-q") word = "--quiet";
    if (word == "-v") word = "--verbose";
    const auto found = RunOptions().find(word);
    // Test options are looked up only when the word is not a run option.
    const TestOption* testOption = found == RunOptions().end() ? FindTestOption(word) : nullptr;
    if (found == RunOptions().end() && testOption == nullptr) throw UsageError("unknown option " + word);
    const OptionRule rule = testOption != nullptr ? TestOptionRule(*testOption) : found->second;
    if (!rule.takesValue && inlineValue) throw UsageError(word + " takes no value");
    // With no inline value the next argv word is taken as the value, even one starting with -, and
    // i is advanced past it so the caller's loop skips it.
    if (rule.takesValue && !inlineValue) {
        if (i + 1 >= argc) throw UsageError(word + " needs a value");
        value = argv[++i];
    }
    // An empty value, such as --data= or an empty next argument, is refused.
    if (rule.takesValue && value.empty()) throw UsageError(word + " needs a value");
    // The name is recorded even for repeatable options; a second sighting fails only for the
    // others. Since seen holds the name after the '=' split, --sig=0.1 --sig 0.2 counts as twice.
    if (!seen.insert(word).second && !rule.repeatable) throw UsageError(word + " is given twice");
    // Kept in order so the first shortcut can be named in the --params conflict message.
    if (rule.shortcut) line.shortcuts.push_back(word);
    rule.set(line, value);
}

// Returns the lower-cased text after the last dot, or empty when there is no dot or the last dot
// lies in a folder name: "out/Res.JSON" gives "json", "a.b/res" gives "".
std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The tidy results' format: from the file's extension, or --format for standard output.
void CheckResultsFormat(CommandLine& line) {
    // Without --results, --format has nothing to apply to.
    if (line.results.empty()) {
        if (!line.format.empty()) throw UsageError("--format applies only to --results");
        return;
    }
    if (!line.format.empty() && line.format != "csv" && line.format != "json")
        throw UsageError("--format takes csv or json, not \"" + line.format + "\"");
    // Standard output has no extension, so the format must be given explicitly.
    if (line.results == "-") {
        if (line.format.empty()) throw UsageError("--results - (standard output) needs --format csv or --format json");
        return;
    }
    const std::string extension = Extension(line.results);
    if (extension != "csv" && extension != "json")
        throw UsageError("--results " + line.results + ": the file name must end in .csv or .json (or use - with --format)");
    if (!line.format.empty() && line.format != extension)
        throw UsageError("--format " + line.format + " does not match the file name " + line.results);
    // For a file target, format ends up as the extension, which is either csv or json.
    line.format = extension;
}

// command is the first argv word, used only in messages.
void CheckRunLine(CommandLine& line, const char* command, const std::set<std::string>& seen) {
    if (line.data.empty()) throw UsageError(std::string("npar ") + command + " needs --data FILE.csv");
    // plan runs no tests, so options that only shape a run's output are refused.
    if (line.command == Command::Plan)
        for (const char* option : {"--report", "--results", "--format", "--adjust", "--verbose"})
            if (seen.count(option)) throw UsageError(std::string("npar plan runs no tests, so it takes no ") + option);
    CheckResultsFormat(line);
    // shortcuts is filled by ReadOption for every analysis option, so any one of them alongside
    // --params is refused.
    if (!line.params.empty() && !line.shortcuts.empty()) {
        throw UsageError("--params cannot be combined with " + line.shortcuts.front() +
                         ": describe the whole analysis in the parameter document, or leave --params out");
    }
}

// npar report DIR [--out FILE.html]: the stored result of an earlier run drawn again.
void CheckReportLine(CommandLine& line, const std::set<std::string>& seen) {
    if (line.storedRun.empty()) throw UsageError("npar report needs the output folder of a run: npar report DIR --out FILE.html");
    // Only --out and --quiet are allowed. Without --out the report goes inside the stored folder:
    // "npar report r1" writes r1/report.html.
    for (const std::string& option : seen)
        if (option != "--out" && option != "--quiet") throw UsageError("npar report takes only DIR and --out FILE.html, not " + option);
    line.report = seen.count("--out") ? line.out : line.storedRun + "/report.html";
}

// The words of the command line, quoted where a word holds a blank.
std::string CommandText(int argc, const char* const* argv) {
    // Words holding a blank, tab or quote, and empty words, go through Quoted; the others are
    // appended as they are.
    std::string text = "npar";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        text += word.find_first_of(" \t\"'") == std::string::npos && !word.empty() ? " " + word : " " + Quoted(word);
    }
    return text;
}

}  // namespace

// Run options come in map key order, then the test options in their table's order, then --help; -q
// and -v are not listed.
std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    for (const auto& [name, rule] : RunOptions()) names.push_back(name);
    for (const TestOption& option : TestOptions()) names.emplace_back(option.name);
    names.emplace_back("--help");
    return names;
}

// At least a command word is required; argv[0] is never read.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    if (argc < 2) throw UsageError("no command given");
    // Asking for help wins over anything else on the line, mistakes included.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            line.command = Command::Help;
            line.helpTopic = HelpTopic(argv[1]);
            return line;
        }
    }
    line.command = CommandNamed(argv[1]);
    line.commandText = CommandText(argc, argv);
    // Only "help X" with exactly one word is answered here. A bare "help" falls through with
    // nothing seen, and any further word reaches the option loop and fails there.
    if (line.command == Command::Help && argc == 3) {
        line.helpTopic = HelpTopic(argv[2]);
        if (line.helpTopic == Command::Help) throw UsageError("npar help takes a command: run, plan, report or info");
        return line;
    }
    std::set<std::string> seen;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // For report, the first word not starting with - is the run folder; any later such word is
        // an error.
        if (line.command == Command::Report && line.storedRun.empty() && word.rfind("-", 0) != 0) {
            line.storedRun = word;
            continue;
        }
        if (word.rfind("-", 0) != 0) throw UsageError("unexpected argument \"" + word + "\" (options start with --)");
        ReadOption(line, argc, argv, i, seen);
    }
    // The per-command checks run only after every option is read, since they judge combinations.
    if (line.command == Command::Run || line.command == Command::Plan) CheckRunLine(line, argv[1], seen);
    if (line.command == Command::Report) CheckReportLine(line, seen);
    if (line.command == Command::Info) {
        for (const std::string& option : seen) {
            if (option != "--library" && option != "--quiet") throw UsageError("npar info takes only --library, not " + option);
        }
    }
    // These commands take no options at all.
    if ((line.command == Command::Help || line.command == Command::Version || line.command == Command::ManPage || line.command == Command::Completion) && !seen.empty()) {
        throw UsageError(std::string(argv[1]) + " takes no options");
    }
    return line;
}
