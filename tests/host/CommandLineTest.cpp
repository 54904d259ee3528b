/*
 * Checks that ParseCommandLine turns an argument list into a CommandLine: the command word,
 * options written as "--name value" or "--name=value", their defaults, and the UsageError text for
 * each malformed line. Parse puts the program name in front so that each case lists only the
 * user's words. UsageErrorOf turns a thrown UsageError into its message, so the table of refused
 * lines compares plain strings.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "host/cli/CommandLine.h"
#include "host/cli/HostError.h"

namespace {

// The args vector is taken by value so the program name can be inserted as argv[0], giving the
// argc/argv shape ParseCommandLine expects.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "npar");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Gives the message of the UsageError thrown while parsing the given words.
std::string UsageErrorOf(std::vector<const char*> args) {
    try {
        Parse(std::move(args));
    } catch (const UsageError& error) {
        return error.what();
    }
    // An accepted line yields the empty string, so a case that expects a message fails instead of
    // passing silently.
    return "";
}

// Mixes both value forms, repeats --one-sample so "a,b" then "c" accumulate to a, b, c, splits
// comma lists into names, keeps --tests as one unsplit text, and uses -q for quiet.
TEST(CommandLine, ReadsARunWithEveryKindOfOption) {
    const CommandLine line = Parse({"run", "--data=d.csv", "--one-sample", "a,b", "--one-sample", "c", "--related=x,y", "--independent", "v",
                                    "--group", "g", "--tests", "OBinomial,RSign", "--sig", "0.01", "--confidence=0.9", "--missing", "analysis",
                                    "--user-missing", "include", "--case-id", "id", "--ordinal", "a", "--nominal", "b,c", "--weight", "w",
                                    "--model", "m.xml", "--out", "o", "--library", "l.so", "-q"});
    EXPECT_EQ(line.command, Command::Run);
    EXPECT_EQ(line.data, "d.csv");
    EXPECT_EQ(line.request.oneSample, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(line.request.related, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(line.request.independent, std::vector<std::string>{"v"});
    EXPECT_EQ(line.request.group, "g");
    EXPECT_EQ(line.request.tests, "OBinomial,RSign");
    EXPECT_EQ(line.request.sig, 0.01);
    EXPECT_EQ(line.request.confidence, 0.9);
    EXPECT_EQ(line.request.missing, "analysis");
    EXPECT_EQ(line.request.userMissing, "include");
    EXPECT_EQ(line.request.caseId, "id");
    EXPECT_EQ(line.overrides.ordinal, std::vector<std::string>{"a"});
    EXPECT_EQ(line.overrides.nominal, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(line.overrides.weight, "w");
    EXPECT_EQ(line.model, "m.xml");
    EXPECT_EQ(line.out, "o");
    EXPECT_EQ(line.library, "l.so");
    EXPECT_TRUE(line.quiet);
}

// Only --data and one field are given, so every other member shows its default: out "npar-out",
// tests "auto", no sig, no library, not quiet.
TEST(CommandLine, DefaultsOfAMinimalRun) {
    const CommandLine line = Parse({"run", "--data", "d.csv", "--one-sample", "x"});
    EXPECT_EQ(line.out, "npar-out");
    EXPECT_EQ(line.request.tests, "auto");
    EXPECT_FALSE(line.request.sig.has_value());
    EXPECT_TRUE(line.library.empty());
    EXPECT_FALSE(line.quiet);
}

TEST(CommandLine, CommandsAndHelpAnywhere) {
    EXPECT_EQ(Parse({"plan", "--data", "d.csv"}).command, Command::Plan);
    EXPECT_EQ(Parse({"info", "--library", "x.so"}).command, Command::Info);
    EXPECT_EQ(Parse({"--version"}).command, Command::Version);
    EXPECT_EQ(Parse({"help"}).command, Command::Help);
    // Help is chosen even though the unknown --bogus comes first, so help is looked for before the
    // other options are checked.
    EXPECT_EQ(Parse({"run", "--data", "d.csv", "--bogus", "--help"}).command, Command::Help);
    EXPECT_EQ(Parse({"run", "-h"}).command, Command::Help);
}

struct UsageCase {
    std::vector<const char*> args;
    std::string error;
};

// Lets gtest print a case by its expected message when it fails.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.error; }

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, RefusesWithTheReason) { EXPECT_EQ(UsageErrorOf(GetParam().args), GetParam().error); }

// An empty value after "=" is refused like a missing one; a repeated single-value option such as
// --data is refused, while a repeated --one-sample is accepted above; --params refuses any option
// that would also describe the analysis.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    testing::Values(UsageCase{{}, "no command given"},
                    UsageCase{{"analyse"}, "unknown command \"analyse\" (commands: run, plan, report, info)"},
                    UsageCase{{"run", "--data", "d.csv", "--frobnicate"}, "unknown option --frobnicate"},
                    UsageCase{{"run", "--data"}, "--data needs a value"},
                    UsageCase{{"run", "--data="}, "--data needs a value"},
                    UsageCase{{"run", "--data", "a.csv", "--data", "b.csv"}, "--data is given twice"},
                    UsageCase{{"run", "--quiet=yes", "--data", "d.csv"}, "--quiet takes no value"},
                    UsageCase{{"run", "--data", "d.csv", "stray"}, "unexpected argument \"stray\" (options start with --)"},
                    UsageCase{{"run", "--one-sample", "x"}, "npar run needs --data FILE.csv"},
                    UsageCase{{"plan", "--data", "d.csv", "--params", "p.xml", "--sig", "0.1"},
                              "--params cannot be combined with --sig: describe the whole analysis in the parameter document, or leave --params out"},
                    UsageCase{{"run", "--data", "d.csv", "--case-id", "id", "--params", "p.xml"},
                              "--params cannot be combined with --case-id: describe the whole analysis in the parameter document, or leave --params out"},
                    UsageCase{{"run", "--data", "d.csv", "--one-sample", "a,,b"}, "the list \"a,,b\" has an empty name"},
                    UsageCase{{"run", "--data", "d.csv", "--sig", "five"}, "--sig needs a number, not \"five\""},
                    UsageCase{{"info", "--data", "d.csv"}, "npar info takes only --library, not --data"},
                    UsageCase{{"--version", "--quiet"}, "--version takes no options"}),
    ReadableCaseName());

}  // namespace
