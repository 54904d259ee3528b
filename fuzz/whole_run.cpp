// A whole analysis over a tiny fixed data set with an arbitrary parameter document: the host's
// session drives the library, loaded as npar loads it, through its cf_* exports. Whatever the
// document asks, the run ends, and any document it stores parses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "host/cli/HostError.h"
#include "host/input/CsvReader.h"
#include "host/input/FieldResolver.h"
#include "host/input/ModelInference.h"
#include "host/session/ComponentSession.h"
#include "host/session/DataModelXml.h"
#include "host/session/DeliveryPlan.h"
#include "host/session/HostContext.h"
#include "host/session/LibraryApi.h"
#include "host/session/PreparedRecords.h"
#include "host/session/ProgressReporter.h"
#include "host/session/RecordIterator.h"
#include "host/session/Requirements.h"

namespace {

// Every kind of field the tests use: continuous, two- and three-category, a string group, a
// weight, with ties, a missing value and a zero.
constexpr const char* kData =
    "x,y,b,g,k,w\n"
    "1.5,2.5,0,a,1,1\n"
    "2.5,2.0,1,b,2,2\n"
    "0,3.5,1,a,3,1\n"
    "4.0,,0,c,1,3\n"
    "2.5,5.0,1,b,2,1\n"
    "-1.0,0.5,0,c,3,1\n"
    "3.0,3.0,1,a,1,2\n"
    "7.5,6.0,0,b,2,1\n";

struct Fixture {
    LibraryApi library{NPAR_FUZZ_LIBRARY};
    ResolvedData data;

    Fixture() {
        CsvTable table = ParseCsvText(kData, "tiny.csv");
        std::vector<ColumnProfile> profiles = ProfileColumns(table);
        const DataModel model = InferModel(table, profiles);
        data = ResolveFields(table, profiles, model);
    }
};

void Run(const Fixture& fixture, const std::string& parameters) {
    HostContext context(parameters, DataModelXml(DescribeInputModel(fixture.data)));
    ComponentSession session(fixture.library.Exports(), context.Context());
    if (!session.Configure().Ok()) return;
    const ExecutionRequirements requirements = ParseExecutionRequirements(session.ExecutionRequirements());
    const DeliveryPlan plan = BuildDeliveryPlan(fixture.data, requirements);
    const PreparedRecords records = PrepareRecords(fixture.data, plan);
    context.SetRecords(std::make_unique<RecordIterator>(records, DataModelXml(plan.model)));
    ProgressReporter progress(false, stderr);
    const CallOutcome outcome = session.BeginExecution(progress.Progress());
    session.Messages();
    if (!outcome.Ok()) return;
    for (const auto& entry : context.Container().Entries()) fuzz::RequireWellFormed(entry.data, "the stored document parses");
}

}  // namespace

// Loading the library before the first input lets its coverage count from the start.
const Fixture& TheFixture() {
    static const Fixture fixture;
    return fixture;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Fixture& fixture = TheFixture();
    try {
        Run(fixture, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const InputError&) {
        // The host refuses what the library asked of it, with a reason: not a fault.
    } catch (const LibraryError& error) {
        fuzz::Require(false, error.what());
    }
    return 0;
}
