#include "host/cli/CommandLine.h"

namespace {

// The names as an indented paragraph no wider than 78 columns.
std::string Wrapped(const std::vector<std::string>& names) {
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

}  // namespace

std::string HelpText() {
    return R"(npar: nonparametric hypothesis tests on a CSV file.

Usage:
  npar run  --data FILE.csv [analysis] [data options] [--out DIR] [output options]
  npar plan --data FILE.csv [analysis] [data options]
  npar report DIR [--out FILE.html]
  npar info [--library PATH]
  npar --help | --version

Commands:
  run    run the tests, print their decisions, store the result document in
         DIR/StatXML/NPARstatxml.xml (with its metadata in NPARstatxml.xml.meta)
  plan   show which tests would run on which fields, and why any were left out,
         without running them
  report draw the HTML report of the run stored in DIR (default
         DIR/report.html), as --report would have
  info   show the component library's name, provider and version

Analysis (either --params, or the shortcuts below):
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
  --case-id id             field that identifies records in the output

Data:
  --data FILE.csv          comma-separated, header row, UTF-8; an empty cell
                           or an unquoted NA is missing
  --model FILE             data-model XML: levels, storage (integer, real,
                           string, date, time, timestamp), labels, category
                           order and labels, user-missing values
  --ordinal a,b            make these fields ordinal
  --nominal c              make these fields nominal
  --weight w               frequency weight field (rounded; records with a
                           weight below 0.5 or missing are left out)
  A column of numbers is continuous, any other column nominal text; categories
  are ordered by value unless the model file lists them.

Output (run):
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
  --verbose, -v            also notes that only say all is well

Other options:
  --out DIR                output folder (default ./npar-out); written only
                           when the run succeeds
  --library PATH           component library (default: libnpar.so beside
                           the npar executable)
  --quiet, -q              no progress bar, notes or summary; errors and
                           warnings are still printed

Exit codes:
  0    success
  1    the analysis failed (the library reported an error), or its document
       could not be written
  2    usage or input error: bad option, unreadable or malformed data, model
       or parameter file, library not loadable
  130  cancelled (Ctrl-C or SIGTERM); nothing is written

Test names for --tests:
)" + Wrapped(TestEntryNames());
}
