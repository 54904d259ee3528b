/*
 * Builds the help text from fixed sections plus two drawn from the test-option tables. HelpText
 * chooses by command. Report and info get only their usage, plan gets everything except the output
 * options, and run gets its usage before the shared sections. The whole program's help starts with
 * the intro, usage and command list. ManPage reads this same text and relies on each section
 * heading being unindented and ending in ':'.
 */
#include "host/cli/CommandLine.h"

#include "host/cli/TestOptions.h"

namespace {

// The names as an indented paragraph no wider than 78 columns.
std::string Wrapped(const std::vector<std::string>& names) {
    // Breaks before a word that would push the line past 76 characters, which with the two-space
    // indent stays within 78; every name but the last carries its comma. A name longer than 76
    // sits alone on its line, unbroken.
    std::string text = "  ", line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string word = names[i] + (i + 1 < names.size() ? "," : "");
        if (!line.empty() && line.size() + 1 + word.size() > 76) {
            text += line + "\n  ";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return text + line + "\n";
}

// "  --name FORM   help", the help at column 27 or on the next line when the name is long.
std::string OptionLine(const std::string& option, const std::string& help) {
    // Pads to column 27 when at least one blank remains, otherwise moves the help to a new line
    // indented to 27. "  --sig" is 7 wide and gets 20 spaces; a 26-wide option moves to the next
    // line.
    constexpr std::size_t kColumn = 27;
    std::string line = "  " + option;
    line += line.size() + 1 < kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
    return line + help + "\n";
}

const char* const kIntro = R"(npar: nonparametric hypothesis tests on a CSV file.)";

const char* const kUsage = R"(Usage:
  npar run  --data FILE.csv [analysis] [test options] [data options]
            [--out DIR] [output options]
  npar plan --data FILE.csv [analysis] [test options] [data options]
  npar report DIR [--out FILE.html]
  npar info [--library PATH]
  npar help [run|plan|report|info], npar COMMAND --help
  npar --version)";

const char* const kCommands = R"(Commands:
  run    run the tests, print their decisions, store the result document in
         DIR/StatXML/NPARstatxml.xml (with its metadata in NPARstatxml.xml.meta)
  plan   show which tests would run on which fields, and why any were left out,
         without running them
  report draw the HTML report of the run stored in DIR (default
         DIR/report.html), as --report would have
  info   show the component library's name, provider and version)";

const char* const kAnalysis = R"(Analysis (either --params, or the shortcuts below):
  --params FILE            an XML parameter document (docs/parameters.md)
  --one-sample a,b         one-sample tests on these fields
  --related x,y,z          related-samples tests across these fields
  --independent v,w        independent-samples tests on these fields ...
  --group g                ... comparing the groups of field g
  --groups A,B             ... only these two categories of g (the two-group
                           tests; with --tests auto, Mann-Whitney)
  --tests auto|NAMES       auto (default): choose the tests per family from
                           the fields' measurement levels; or a comma list of
                           test names
  --sig 0.05               significance level
  --confidence 0.95        confidence level of intervals
  --missing listwise|analysis
                           drop a record missing any analysis field, or
                           exclude missing values test by test
  --user-missing exclude|include
                           treat user-missing values as missing, or as valid
  --case-id id             field that identifies records in the output)";

const char* const kData = R"(Data:
  --data FILE.csv|-        the data (- reads standard input): header row,
                           UTF-8; an empty cell or an unquoted NA is missing;
                           a first column with an empty header (R's row
                           names) labels the records and is not analysed
  --delimiter auto|,|;|tab field delimiter (default auto: the one the header
                           line holds most often; tab for a .tsv file)
  --decimal .|,            decimal mark of the numbers (a comma needs a
                           delimiter other than the comma)
  --na-values LIST         more unquoted texts that mean missing, e.g. .,N/A
  --model FILE             data-model XML: levels, storage (integer, real,
                           string, date, time, timestamp), labels, category
                           order and labels, user-missing values
  --ordinal a,b            make these fields ordinal
  --nominal c              make these fields nominal
  --continuous d           make these fields continuous
  --weight w               frequency weight field (rounded; records with a
                           weight below 0.5 or missing are left out)
  A column of numbers is continuous, but one of exactly two distinct numbers
  (a 0/1 flag) is nominal; any other column is nominal text. Categories are
  ordered by value unless the model file lists them.)";

const char* const kOutput = R"(Output (run):
  --report FILE.html       a self-contained HTML report: the summary, each
                           test's statistics and a chart
  --results FILE.csv|FILE.json
                           tidy results, one row per test (docs/results.md);
                           CSV puts comparisons and intervals in FILE_*.csv
  --results - --format csv|json
                           tidy results on standard output (no summary)
  --adjust none|holm|bh|bonferroni
                           decide on significances adjusted for the number
                           of tests in the run (default none); the summary
                           and the tidy results show both
  --verbose, -v            also notes that only say all is well)";

const char* const kOther = R"(Other options:
  --out DIR                output folder (default ./npar-out); written only
                           when the run succeeds
  --library PATH           component library (default: libnpar.so beside
                           the npar executable, or in ../lib once installed)
  --quiet, -q              no progress bar, notes or summary; errors and
                           warnings are still printed)";

const char* const kExitCodes = R"(Exit codes:
  0    success
  1    the analysis failed (the library reported an error), or its document
       could not be written
  2    usage or input error: bad option, unreadable or malformed data, model
       or parameter file, a field the data lack, library not loadable
  130  cancelled (Ctrl-C or SIGTERM): until the result document is stored,
       nothing is written; once it is stored, npar stops at once and says
       that the complete document was stored)";

std::string TestOptionsSection() {
    std::string text = "Test options (one that applies to no requested test is an error):\n";
    // A value-taking option shows its form after the name, as in "--name FORM".
    for (const TestOption& option : TestOptions()) text += OptionLine(std::string(option.name) + (option.TakesValue() ? std::string(" ") + option.form : ""), option.help);
    return text;
}

std::string TestNamesSection() {
    std::string text = "Test names for --tests (each readable name is valid in its family):\n";
    for (const std::string& line : TestAliasLines()) text += "  " + line + "\n";
    // Readable aliases come first, one per line, then the library's raw keys wrapped as one
    // paragraph.
    return text + "  or the library's keys:\n" + Wrapped(TestEntryNames());
}

// Help and every other command get empty text, which tells HelpText to print the whole program's
// help.
std::string CommandUsage(Command command) {
    switch (command) {
        case Command::Run:
            return "Usage: npar run --data FILE.csv [analysis] [test options] [data options]\n"
                   "                [--out DIR] [output options]\n\n"
                   "Runs the tests, prints their decisions and stores the result document in\n"
                   "DIR/StatXML/NPARstatxml.xml (with its metadata in NPARstatxml.xml.meta).\n";
        case Command::Plan:
            return "Usage: npar plan --data FILE.csv [analysis] [test options] [data options]\n\n"
                   "Shows which tests would run on which fields with which options, and why\n"
                   "any were left out, without running them.\n";
        case Command::Report:
            return "Usage: npar report DIR [--out FILE.html]\n\n"
                   "Draws the HTML report of the run stored in DIR (default DIR/report.html),\n"
                   "as --report would have.\n";
        case Command::Info:
            return "Usage: npar info [--library PATH]\n\n"
                   "Shows the component library's name, provider and version.\n\n"
                   "  --library PATH           component library (default: libnpar.so beside\n"
                   "                           the npar executable, or in ../lib once installed)\n";
        default: return "";
    }
}

}  // namespace

std::string HelpText(Command command) {
    const std::string usage = CommandUsage(command);
    // Report and info share none of the analysis options, so their usage is their whole help.
    if (command == Command::Info || command == Command::Report) return usage;
    // plan runs no tests, so its help leaves out the output section, matching CheckRunLine's
    // refusal of those options.
    const std::string output = command == Command::Plan ? "" : std::string(kOutput) + "\n\n";
    const std::string options = std::string(kAnalysis) + "\n\n" + TestOptionsSection() + "\n" + kData + "\n\n" + output + kOther + "\n\n" + kExitCodes + "\n\n" + TestNamesSection();
    // run and plan use their own usage in place of the intro, usage and command list.
    if (!usage.empty()) return usage + "\n" + options;
    return std::string(kIntro) + "\n\n" + kUsage + "\n\n" + kCommands + "\n\n" + options;
}
