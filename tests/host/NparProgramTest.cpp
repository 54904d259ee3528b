// The npar program as a user runs it: input errors, the cf_* protocol against a stand-in library
// (tests/host/fake), and the real library end to end.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <exception>

#include "CaseName.h"
#include "ProgramRunner.h"

namespace {

// Both paths are built from NPAR_BINARY_DIR, which is set when the tests are built. kFake is the
// component library whose "fake" parameter chooses a scripted behaviour.
const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";
const std::string kFake = NPAR_BINARY_DIR "/tests/libnpar_fake_component.so";

// The header comes first, then five records over x, q, g and w. Each record after the first breaks
// one rule of kRequirements, so the run test expects a single delivered record and counts the
// others as dropped.
const char* const kData = "x,q,g,w\n1,2,a,1\n3,,b,2.4\n4,1,a,0.2\n7,9,b,1\n2,1,a,\n";

// Requirements the stand-in publishes: x raw, q ordinal with its copy, g nominal; listwise on q;
// q's user-missing value 9 excluded; weight w rounded.
const char* const kRequirements =
    "<ExecutionRequirements>"
    "<Operation id=\"1\" componentId=\"missingValues\" moduleId=\"npar.missingValues\" inputIds=\"\" dependencyIds=\"\"><Parameters>"
    "<Parameter name=\"excludeUserMissing\"><ListValue><Value value=\"q\"/></ListValue></Parameter>"
    "<Parameter name=\"frequencyWeight\"><StructuredValue><Attribute name=\"field\" value=\"w\"/><Attribute name=\"weightAdjustment\" value=\"round\"/></StructuredValue></Parameter>"
    "<Parameter name=\"listwiseDelete\"><ListValue><Value value=\"q\"/><Value value=\"w\"/></ListValue></Parameter>"
    "</Parameters></Operation>"
    "<Operation id=\"2\" componentId=\"encoding\" moduleId=\"npar.encoding\" inputIds=\"\" dependencyIds=\"\"><Parameters><Parameter name=\"requiredFields\"><ListValue>"
    "<StructuredValue><Attribute name=\"field\" value=\"x\"/><Attribute name=\"categoryEncoding\" value=\"none\"/></StructuredValue>"
    "<StructuredValue><Attribute name=\"field\" value=\"q\"/><Attribute name=\"categoryEncoding\" value=\"ordinal\"/></StructuredValue>"
    "<StructuredValue><Attribute name=\"field\" value=\"q\"/><Attribute name=\"categoryEncoding\" value=\"none\"/><Attribute name=\"rename\" value=\"$_q\"/></StructuredValue>"
    "<StructuredValue><Attribute name=\"field\" value=\"g\"/><Attribute name=\"categoryEncoding\" value=\"nominal\"/></StructuredValue>"
    "<StructuredValue><Attribute name=\"field\" value=\"w\"/><Attribute name=\"categoryEncoding\" value=\"none\"/></StructuredValue>"
    "</ListValue></Parameter></Parameters></Operation></ExecutionRequirements>";

// The model file makes w the frequency weight and 9 a missing value of q. All other levels are
// inferred from the data.
const char* const kModel = "<DataModel frequencyWeight=\"w\"><Field name=\"q\" level=\"ordinal\"><Missing value=\"9\"/></Field></DataModel>";

// Each test gets its own scratch folder holding d.csv and m.xml, and npar runs with that folder as
// its working directory. Relative names such as "out" and "p.xml" therefore land there.
class Program : public testing::Test {
protected:
    ScratchFolder scratch_;
    std::filesystem::path Dir() const { return scratch_.Path(); }

    void SetUp() override {
        WriteWhole(Dir() / "d.csv", kData);
        WriteWhole(Dir() / "m.xml", kModel);
    }
    // A parameter document for the stand-in library with the given mode.
    std::string FakeParams(const std::string& mode) {
        // The parameter document carries the mode, the path of the "began" marker that the cancel
        // test waits for, and kRequirements inline.
        WriteWhole(Dir() / "p.xml", "<parameters>\n  <string name=\"fake\">" + mode + "</string>\n  <string name=\"marker\">" +
                                        (Dir() / "began").string() + "</string>\n  " + kRequirements + "\n</parameters>\n");
        return "p.xml";
    }
    // whileRunning is given the child's pid while npar is still running, so a test can send it a
    // signal.
    ProgramResult Npar(const std::vector<std::string>& args, const std::function<void(pid_t)>& whileRunning = {}) {
        return RunProgram(kNpar, args, Dir(), whileRunning);
    }
    ProgramResult Fake(const std::string& mode, std::vector<std::string> extra = {}) {
        // Every Fake run uses the same data, model, library and output folder, and only the mode
        // changes. Extra options go last.
        std::vector<std::string> args{"run", "--data", "d.csv", "--model", "m.xml", "--params", FakeParams(mode), "--library", kFake, "--out", "out"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Npar(args);
    }
    // An empty string means the run left nothing under out.
    std::string Written() const { return ListTree(Dir() / "out"); }
};

// Exit code, and a piece of stderr that says what is wrong and where.
struct InputCase {
    const char* what;
    std::vector<std::string> args;
    std::string csv;  // replaces d.csv when not empty
    int exitCode;
    std::string err;
    std::string params = "";  // written to p.xml when not empty
};

// gtest prints a failing case by its what text instead of dumping its bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.what; }

class ProgramInput : public Program, public testing::WithParamInterface<InputCase> {};

// Each case feeds in one bad input. It then expects exit 2, the message on stderr exactly once,
// nothing written under out, and d.csv left byte for byte as it was.
TEST_P(ProgramInput, RefusesWithAClearMessageAndWritesNothing) {
    const InputCase& c = GetParam();
    if (!c.csv.empty()) WriteWhole(Dir() / "d.csv", c.csv);
    // bad.xml has a mismatched closing tag on its second line. Several cases point --params or
    // --model at it.
    WriteWhole(Dir() / "bad.xml", "<parameters>\n  <string name=\"x\">a</strin>\n</parameters>\n");
    if (!c.params.empty()) WriteWhole(Dir() / "p.xml", c.params);
    const ProgramResult result = Npar(c.args);
    // The first and last positions are equal only when the text appears once or not at all. The
    // check below excludes "not at all".
    EXPECT_EQ(result.err.find(c.err), result.err.rfind(c.err)) << "printed twice: " << result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.what << "\nstderr: " << result.err;
    EXPECT_EQ(Written(), "") << c.what;
    EXPECT_EQ(ReadWhole(Dir() / "d.csv"), c.csv.empty() ? kData : c.csv) << "the input was touched";
}

// Every case here exits with 2. Unusable options, files, field names and parameter values are
// reported with the option, file or element they came from.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramInput,
    testing::Values(
        InputCase{"missing data file", {"run", "--data", "none.csv", "--one-sample", "x", "--out", "out"}, "", 2,
                  "npar: none.csv: cannot open the data file: No such file or directory"},
        InputCase{"unterminated quote", {"run", "--data", "d.csv", "--one-sample", "x", "--out", "out"}, "x,y\n1,2\n3,\"oops\n", 2,
                  "npar: d.csv:3:3: unterminated quoted field"},
        InputCase{"ragged row", {"run", "--data", "d.csv", "--one-sample", "x", "--out", "out"}, "x,y\n1,2\n3\n", 2,
                  "npar: d.csv:3: record has 1 field, the header has 2"},
        InputCase{"malformed parameter document", {"run", "--data", "d.csv", "--params", "bad.xml", "--out", "out"}, "", 2,
                  "npar: bad.xml:2:23: malformed XML: Start-end tags mismatch"},
        InputCase{"missing parameter document", {"run", "--data", "d.csv", "--params", "none.xml", "--out", "out"}, "", 2,
                  "npar: none.xml: cannot open the parameter document"},
        InputCase{"unknown override field", {"run", "--data", "d.csv", "--one-sample", "x", "--ordinal", "nope", "--out", "out"}, "", 2,
                  "npar: --ordinal: field \"nope\" is not a column of d.csv (columns: x, q, g, w)"},
        InputCase{"bad model file", {"run", "--data", "d.csv", "--model", "bad.xml", "--one-sample", "x", "--out", "out"}, "", 2,
                  "npar: bad.xml:2:23: malformed XML"},
        InputCase{"missing library", {"run", "--data", "d.csv", "--one-sample", "x", "--library", "/nonexistent/libnpar.so", "--out", "out"}, "", 2,
                  "npar: cannot load the component library /nonexistent/libnpar.so"},
        InputCase{"unknown option", {"run", "--data", "d.csv", "--one-sampel", "x"}, "", 2, "npar: unknown option --one-sampel\nTry 'npar --help'"},
        InputCase{"params with shortcuts", {"run", "--data", "d.csv", "--params", "bad.xml", "--one-sample", "x"}, "", 2,
                  "npar: --params cannot be combined with --one-sample"},
        InputCase{"no data", {"run", "--one-sample", "x"}, "", 2, "npar: npar run needs --data FILE.csv"},
        InputCase{"missing value", {"run", "--data"}, "", 2, "npar: --data needs a value"},
        InputCase{"bad shortcut value", {"run", "--data", "d.csv", "--one-sample", "x", "--sig", "1.5", "--out", "out"}, "", 2, "npar: --sig 1.5 is not a significance level"},
        InputCase{"unknown command", {"frobnicate"}, "", 2, "npar: unknown command \"frobnicate\""},
        InputCase{"results of an unknown format", {"run", "--data", "d.csv", "--one-sample", "x", "--results", "r.txt"}, "", 2,
                  "npar: --results r.txt: the file name must end in .csv or .json"},
        InputCase{"results on stdout without a format", {"run", "--data", "d.csv", "--one-sample", "x", "--results", "-"}, "", 2,
                  "npar: --results - (standard output) needs --format csv or --format json"},
        InputCase{"unknown adjustment", {"run", "--data", "d.csv", "--one-sample", "x", "--adjust", "fdr"}, "", 2,
                  "npar: --adjust takes none, holm, bh or bonferroni, not \"fdr\""},
        InputCase{"report of a folder without a run", {"report", "nowhere", "--out", "r.html"}, "", 2,
                  "npar: nowhere holds no result document"},
        // A field the data lack, or a value the library cannot read, is the user's input error.
        InputCase{"unknown one-sample field", {"run", "--data", "d.csv", "--one-sample", "x,nosuch", "--out", "out"}, "", 2,
                  "npar: --one-sample: field \"nosuch\" is not a column of d.csv (columns: x, q, g, w)\n"},
        InputCase{"unknown case-id field", {"run", "--data", "d.csv", "--one-sample", "x", "--case-id", "id", "--out", "out"}, "", 2,
                  "npar: --case-id: field \"id\" is not a column of d.csv (columns: x, q, g, w)\n"},
        InputCase{"unknown field in the parameter document", {"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"}, "", 2,
                  "npar: p.xml:5: <list name=\"oneSampleVariables\">: field \"nosuch\" is not a column of d.csv (columns: x, q, g, w)\n",
                  "<parameters>\n  <bool name=\"isAutomaticallyOneSample\">true</bool>\n  <list name=\"oneSampleVariables\" of=\"string\">\n    <item>x</item>\n    <item>nosuch</item>\n  </list>\n</parameters>\n"},
        InputCase{"unknown case-id field in the parameter document", {"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"}, "", 2,
                  "npar: p.xml:2: <string name=\"caseIDField\">: field \"id\" is not a column of d.csv",
                  "<parameters>\n<string name=\"caseIDField\">id</string>\n<list name=\"oneSampleVariables\" of=\"string\"><item>x</item></list></parameters>"},
        InputCase{"NaN in the parameter document", {"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"}, "", 2,
                  "npar: p.xml:3: <double name=\"sigLevel\"> holds \"NaN\", which is not a finite number\n",
                  "<parameters>\n<list name=\"oneSampleVariables\" of=\"string\"><item>x</item></list>\n<double name=\"sigLevel\">NaN</double>\n</parameters>"},
        InputCase{"integer out of range in a test entry", {"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"}, "", 2,
                  "npar: p.xml:4: <int name=\"nsample\"> holds \"3000000000\", which is not a whole number between -2147483648 and 2147483647\n",
                  "<parameters>\n<list name=\"oneSampleVariables\" of=\"string\"><item>x</item></list>\n<bool name=\"isAutomaticallyOneSample\">false</bool><settings name=\"OLillieforsNormal\">\n<int name=\"nsample\">3000000000</int></settings>\n</parameters>"},
        InputCase{"unparsable list item", {"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"}, "", 2,
                  "npar: p.xml:2: an <item> of <list name=\"v\"> holds \"1,5\", which is not a finite number",
                  "<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>x</item></list>\n<list name=\"v\" of=\"double\"><item>1,5</item></list></parameters>"}),
    ReadableCaseName());

// Running with no arguments is a usage error with exit 2, while --help and --version succeed. The
// version line is built from NPAR_VERSION when the tests are built.
TEST_F(Program, HelpAndVersion) {
    const ProgramResult help = Npar({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
    EXPECT_NE(help.out.find("OBinomial"), std::string::npos);
    const ProgramResult version = Npar({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "npar " NPAR_VERSION "\n");
    EXPECT_EQ(Npar({}).exitCode, 2);
}

TEST_F(Program, LibraryWithoutTheExportsIsNamed) {
    // An empty file cannot be loaded at all, so the message names only the library path.
    WriteWhole(Dir() / "not-a-component.so", "");
    const ProgramResult empty = Npar({"info", "--library", "not-a-component.so"});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("cannot load the component library not-a-component.so"), std::string::npos) << empty.err;
    // A real shared library that is not a component: the C++ runtime this test runs on.
    Dl_info info{};
    // dladdr on std::terminate finds the file of the C++ runtime library, a shared object that is
    // already loaded. Loading it works, and the run then fails on the missing cf_initialise
    // export.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&std::terminate), &info), 0);
    const ProgramResult other = Npar({"info", "--library", info.dli_fname});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find(std::string(info.dli_fname) + ": the library lacks the export cf_initialise"), std::string::npos) << other.err;
}

TEST_F(Program, InfoShowsTheModule) {
    const ProgramResult result = Npar({"info", "--library", kFake});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "name:      FAKE\nprovider:  host tests\nversion:   0.0.1\ncopyright: none\nlibrary:   " + kFake + "\n");
}

// The stored entry lists what the host delivered: the prepared model and both passes.
TEST_F(Program, RunDeliversPreparedRecordsAndStoresTheEntry) {
    // With --quiet, standard output holds only the line naming the result document.
    const ProgramResult result = Fake("run", {"--quiet"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Result document: out/StatXML/NPARstatxml.xml\n");
    // beside the entry, the run's record for reports drawn later
    EXPECT_EQ(Written(), "StatXML\nStatXML/NPARstatxml.xml\nStatXML/NPARstatxml.xml.meta\nnpar-run.xml\n");
    EXPECT_EQ(ReadWhole(Dir() / "out/StatXML/NPARstatxml.xml.meta"), "<Metadata mediaType=\"application/vnd.qorv.stat+xml\" entryName=\"NPARstatxml.xml\"/>");
    // Row 2 has q missing (listwise), row 3 a weight of 0.2 (bad), row 4 q = 9 (user-missing,
    // listwise), row 5 no weight (bad); 2.4 rounds to 2.
    const std::string records = "1 1 2 0 1\n";
    // The library receives the prepared model. It adds $_q as a copy of q, as the rename in
    // kRequirements asks, and lists the categories of q and g. The library delivers the same
    // single record on both passes, and the drop counts are the same after the second pass.
    EXPECT_EQ(ReadWhole(Dir() / "out/StatXML/NPARstatxml.xml"),
              "model:\n<DataModel frequencyWeight=\"w\">\n"
              "  <Field name=\"x\" level=\"continuous\" storage=\"integer\"/>\n"
              "  <Field name=\"q\" level=\"ordinal\" storage=\"integer\">\n    <Category value=\"1\"/>\n    <Category value=\"2\"/>\n  </Field>\n"
              "  <Field name=\"$_q\" level=\"continuous\" storage=\"integer\" copyOf=\"q\"/>\n"
              "  <Field name=\"g\" level=\"nominal\" storage=\"string\">\n    <Category value=\"a\"/>\n    <Category value=\"b\"/>\n  </Field>\n"
              "  <Field name=\"w\" level=\"continuous\" storage=\"real\"/>\n"
              "</DataModel>\n"
              "records:\n" + records + "again:\n" + records +
              "counts: n=1 w=1 dropped=2 wdropped=3 bad=2\n"
              "after two passes: n=1 w=1 dropped=2 wdropped=3 bad=2\n"
              "model id: 1\n");
}

TEST_F(Program, WarningsArePrintedAndTheRunGoesOn) {
    // A "warn" run prints warning 220021 on stderr, still exits 0 and writes the document.
    const ProgramResult result = Fake("warn", {"--quiet"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("warning 220021: "), std::string::npos) << result.err;
    EXPECT_NE(Written().find("NPARstatxml.xml"), std::string::npos);
}

// Each case holds the mode given to the library, the expected exit code, and the pieces that
// stderr must contain.
struct FailureCase {
    const char* mode;
    int exitCode;
    std::vector<std::string> err;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.mode; }

class ProgramFailure : public Program, public testing::WithParamInterface<FailureCase> {};

// A failed run prints why, and leaves an earlier document as it was.
TEST_P(ProgramFailure, ReportsAndKeepsTheOldDocument) {
    // An old document is planted first, so the test can see that a failed run neither replaces nor
    // removes it. No metadata file appears beside it either.
    std::filesystem::create_directories(Dir() / "out/StatXML");
    WriteWhole(Dir() / "out/StatXML/NPARstatxml.xml", "old");
    const ProgramResult result = Fake(GetParam().mode);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
    for (const std::string& piece : GetParam().err) EXPECT_NE(result.err.find(piece), std::string::npos) << "missing: " << piece << "\nstderr: " << result.err;
    EXPECT_EQ(Written(), "StatXML\nStatXML/NPARstatxml.xml\n");
    EXPECT_EQ(ReadWhole(Dir() / "out/StatXML/NPARstatxml.xml"), "old");
    // No escape.xml may appear directly under out after any of these failures.
    EXPECT_FALSE(std::filesystem::exists(Dir() / "out/escape.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFailure,
    testing::Values(FailureCase{"config-error", 1, {"error 220010: ", "nothing was written"}},
                    FailureCase{"exec-error", 1, {"error 220012: ", "nothing was written"}},
                    FailureCase{"store-nothing", 1, {"the library reported success but stored no result document"}},
                    FailureCase{"bad-entry", 1, {"metadata names no usable file name", "cf_component_beginExecution failed with result 1"}}),
    [](const testing::TestParamInfo<FailureCase>& info) {
        // gtest names may not contain '-', so the mode's dashes become underscores.
        std::string name = info.param.mode;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(Program, UnusableOutputFolderFailsTheRun) {
    // A plain file named out blocks creating out/StatXML. The run fails with 1, says its document
    // could not be written, and leaves the file untouched.
    WriteWhole(Dir() / "out", "a file where the output folder should be");
    const ProgramResult result = Fake("run", {"--quiet"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("npar: cannot create the output folder out/StatXML"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("its result document could not be written"), std::string::npos) << result.err;
    EXPECT_EQ(ReadWhole(Dir() / "out"), "a file where the output folder should be");
}

TEST_F(Program, NoRecordLeftIsExplainedWithTheDropCounts) {
    // Three records, all dropped. One has q empty, one has q = 9 (a missing value by m.xml), and
    // one has a weight of 0. That gives 2 records with a missing value and 1 with a bad weight.
    WriteWhole(Dir() / "d.csv", "x,q,g,w\n1,,a,1\n2,9,b,1\n3,1,a,0\n");
    const ProgramResult result = Fake("run");
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The library's error 240037 is followed by the host's own explanation, which gives the record
    // count and both drop counts.
    EXPECT_NE(result.err.find("error 240037: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("npar: none of the 3 records of d.csv was left to analyse: 2 had a missing value in a field the analysis needs, "
                              "1 had a missing weight or one below 0.5"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Written(), "");
}

TEST_F(Program, CtrlCCancelsTheRunCleanly) {
    // In "wait-cancel" mode the library creates the marker file and then waits. SIGINT is sent
    // only after waiting for that file, so it normally reaches npar while the library is
    // executing. The run must then exit with 130, say so, and write nothing.
    std::vector<std::string> args{"run", "--data", "d.csv", "--model", "m.xml", "--params", FakeParams("wait-cancel"), "--library", kFake, "--out", "out"};
    bool began = false;
    const ProgramResult result = Npar(args, [&](pid_t child) {
        began = WaitForFile(Dir() / "began", 20);
        ::kill(child, SIGINT);
    });
    EXPECT_TRUE(began);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_NE(result.err.find("npar: cancelled; nothing was written"), std::string::npos) << result.err;
    EXPECT_EQ(Written(), "");
}

TEST_F(Program, PlanShowsTheTranslationWithoutWriting) {
    // plan prints the translated tests, here including OBinomial. It writes nothing under out and
    // shows no error 240037.
    const ProgramResult result = Npar({"plan", "--data", "d.csv", "--model", "m.xml", "--params", FakeParams("run"), "--library", kFake, "--out", "out"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("OBinomial"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("240037"), std::string::npos) << result.err;
    EXPECT_EQ(Written(), "");
}

// With the real library (libnpar.so beside npar).

TEST_F(Program, ParameterDocumentTheLibraryRefuses) {
    // Well-formed and readable, but it names no field to analyse.
    WriteWhole(Dir() / "p.xml", "<parameters><string name=\"x\">1</string></parameters>");
    // With no --library option npar uses the real library. The library, not the host, refuses this
    // document, so the exit code is 1 and the error is 220010, not the input-error exit 2.
    const ProgramResult result = Npar({"run", "--data", "d.csv", "--params", "p.xml", "--out", "out"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("error 220010: "), std::string::npos) << result.err;
    EXPECT_EQ(Written(), "");
}

TEST_F(Program, DataFromStandardInputInR_sOwnForm) {
    // R's write.csv(d, sep = ";"-style) with row names, semicolons and a decimal comma.
    WriteWhole(Dir() / "in.csv", "\"\";\"x\";\"g\"\n\"1\";1,5;\"a\"\n\"2\";3;\"b\"\n\"3\";-;\"a\"\n\"4\";7,25;\"b\"\n");
    // in.csv is given to RunProgram as the source for "--data -". "--decimal ," and "--na-values
    // -" make "1,5" a number and "-" a missing value.
    const ProgramResult result = RunProgram(kNpar, {"run", "--data", "-", "--decimal", ",", "--na-values", "-", "--one-sample", "x", "--out", "out"}, Dir(), {}, "in.csv");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string document = ReadWhole(Dir() / "out/StatXML/NPARstatxml.xml");
    EXPECT_NE(document.find("<Algorithm name=\"OKolmogorovSmirnov\""), std::string::npos) << document;
    // name="" anywhere in the document would mean the unnamed first column was turned into a
    // field.
    EXPECT_EQ(document.find("name=\"\""), std::string::npos) << "the row names became a field";
    EXPECT_NE(ListTree(Dir() / "out").find("StatXML/NPARstatxml.xml.meta\n"), std::string::npos);
}

TEST_F(Program, FlagsAreNominalAndFewWholeValuesGetAHint) {
    // In mtcars.csv, am holds only 0 and 1 and cyl holds three whole numbers. The two columns get
    // different readings and different hints on stderr.
    const ProgramResult result = Npar({"plan", "--data", NPAR_SOURCE_DIR "/examples/mtcars.csv", "--one-sample", "am,cyl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // am is read as nominal, so it gets a binomial test as test 1.
    EXPECT_NE(result.out.find("1    OBinomial"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("column \"am\" holds two values only (0 and 1), so it is read as nominal; give --continuous am"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("column \"cyl\" holds only 3 distinct whole numbers (4, 6 and 8); if they are categories, give --nominal cyl"), std::string::npos)
        << result.err;
    // cyl stays continuous, so no OBinomial line names it.
    EXPECT_EQ(result.out.find("OBinomial                           cyl"), std::string::npos) << "cyl is continuous until the user says otherwise";
}

TEST_F(Program, TestOptionReachesTheLibrary) {
    // --test-value has to reach the library and show in the run summary, and plan repeats the
    // option back.
    const ProgramResult result = Npar({"run", "--data", NPAR_SOURCE_DIR "/examples/airquality.csv", "--one-sample", "Temp", "--tests", "wilcoxon", "--test-value", "80", "--out", "out"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("80"), std::string::npos) << result.out;
    const ProgramResult plan = Npar({"plan", "--data", NPAR_SOURCE_DIR "/examples/airquality.csv", "--one-sample", "Temp", "--tests", "wilcoxon", "--test-value", "80"});
    EXPECT_NE(plan.out.find("--test-value 80"), std::string::npos) << plan.out;
}

TEST_F(Program, HelpPerCommandAndTheFormsMadeFromIt) {
    // "help run" and "run --help" print the same text. Asking help about an unknown command exits
    // with 2.
    const ProgramResult run = Npar({"help", "run"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: npar run", 0), 0u) << run.out;
    EXPECT_EQ(Npar({"run", "--help"}).out, run.out);
    EXPECT_NE(run.out.find("--test-value NUMBER"), std::string::npos) << run.out;
    EXPECT_EQ(Npar({"info", "--help"}).out.rfind("Usage: npar info", 0), 0u);
    EXPECT_EQ(Npar({"help", "nothing"}).exitCode, 2);
    // The man page and bash completion carry the same options as the help. In roff the man page
    // escapes each dash as "\-".
    const ProgramResult man = Npar({"--man-page"});
    EXPECT_EQ(man.out.rfind(".TH NPAR 1", 0), 0u) << man.out;
    EXPECT_NE(man.out.find(".SH EXIT CODES"), std::string::npos) << man.out;
    EXPECT_NE(man.out.find("\\-\\-test\\-value NUMBER"), std::string::npos) << man.out;
    const ProgramResult completion = Npar({"--bash-completion"});
    EXPECT_NE(completion.out.find("--na-values"), std::string::npos) << completion.out;
    EXPECT_NE(completion.out.find("--outliers"), std::string::npos) << completion.out;
}

TEST_F(Program, OneSampleRunEndToEnd) {
    // Without --out the run writes under npar-out.
    const ProgramResult result = Npar({"run", "--data", "d.csv", "--one-sample", "x"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Result document: npar-out/StatXML/NPARstatxml.xml"), std::string::npos) << result.out;
    EXPECT_NE(ReadWhole(Dir() / "npar-out/StatXML/NPARstatxml.xml").find("<StatXML"), std::string::npos);
}

TEST_F(Program, ReportDrawnLaterIsTheOneTheRunWrote) {
    // The report written during the run and the one drawn later from out must be identical byte
    // for byte. The tidy results file is named on standard output.
    const ProgramResult run = Npar({"run", "--data", "d.csv", "--one-sample", "x", "--out", "out", "--report", "run.html", "--results", "r.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Report: run.html"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Tidy results: r.json"), std::string::npos) << run.out;
    const ProgramResult later = Npar({"report", "out", "--out", "later.html"});
    ASSERT_EQ(later.exitCode, 0) << later.err;
    const std::string page = ReadWhole(Dir() / "run.html");
    EXPECT_NE(page.find("<section class=\"test\""), std::string::npos);
    EXPECT_EQ(ReadWhole(Dir() / "later.html"), page);
    // tidy results on standard output leave the summary out
    const ProgramResult piped = Npar({"run", "--data", "d.csv", "--one-sample", "x", "--out", "out", "--results", "-", "--format", "csv"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("\"index\",", 0), 0u) << piped.out;
    EXPECT_NE(piped.err.find("Result document:"), std::string::npos) << piped.err;
}

}  // namespace
