// Per-test builders: each turns one test entry of the planner settings into one test object
// with its own settings tree, registers the statistics and sort keys it needs and hands it to
// a worker (see BuilderContext for the shared steps).
//
// Adding a test: write its builder in planner/builders/<Test>Builder.cpp (the function is
// already declared below) and point its line of the table in planner/BuilderTable.cpp at it.
// Entries still pointing at BuildNothing are accepted but produce no result.
#pragma once

#include <string>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"

class NPARPlanner;

// `distribution` is the distribution named by the test key ("normal", "uniform", "poisson",
// "exponential") for the Kolmogorov-Smirnov and Lilliefors builders, empty for the others. The
// returned status never stops the run: errors travel in the test's own messages.
using TestBuilder = MCStatus (*)(NPARPlanner& planner, const MCSettings& entry,
                                 const std::string& distribution);

struct BuilderEntry {
    const char* testKey;
    TestBuilder builder;
    const char* distribution;
};

// The builder of a test key (exact byte comparison), null for an unknown key.
const BuilderEntry* FindBuilder(const std::string& testKey);

// Placeholder for tests not built yet: creates nothing.
MCStatus BuildNothing(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);

// One-sample tests.
MCStatus BuildBinomial(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildChiSquare(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildRuns(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildKSmirnowOneSample(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildLilliefors(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildWilcoxonSR(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildEstimateCI(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);

// Related-samples tests.
MCStatus BuildSign(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildWilcoxonPairs(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildMcNemar(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildMargHomo(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildCochransQ(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildFriedman(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildKendallsW(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildHodgesLehmannPairs(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);

// Independent-samples tests.
MCStatus BuildMannWU(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildKSmirnowTwoSample(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildWaldWolfRuns(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildMoses(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildHodgesLehmannTwoIndep(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildKSMedian(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildKruskalWOneWay(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
MCStatus BuildJonckTer(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution);
