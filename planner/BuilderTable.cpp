// One line per test key. A test joins by pointing its line at its builder.

#include "planner/Builders.h"

namespace {

// Searched front to back by exact key, so with a repeated key only its first line is used. The
// third column is passed to the builder as `distribution`, which lets one builder serve several
// keys: the four Kolmogorov-Smirnov keys all call BuildKSmirnowOneSample.
const BuilderEntry kBuilders[] = {
    {"OBinomial", BuildBinomial, ""},
    {"OChiSquare", BuildChiSquare, ""},
    {"ORuns", BuildRuns, ""},
    {"OKolmogorovSmirnovNormal", BuildKSmirnowOneSample, "normal"},
    {"OKolmogorovSmirnovUniform", BuildKSmirnowOneSample, "uniform"},
    {"OKolmogorovSmirnovPoisson", BuildKSmirnowOneSample, "poisson"},
    {"OKolmogorovSmirnovExponential", BuildKSmirnowOneSample, "exponential"},
    {"OLillieforsNormal", BuildLilliefors, "normal"},
    {"OLillieforsUniform", BuildLilliefors, "uniform"},
    {"OLillieforsExponential", BuildLilliefors, "exponential"},
    {"OWilcoxonSignedRanks", BuildWilcoxonSR, ""},
    {"OEstimateConfidenceInterval", BuildEstimateCI, ""},
    {"RSign", BuildSign, ""},
    {"RWilcoxonSignedRanks", BuildWilcoxonPairs, ""},
    {"RMcNemar", BuildMcNemar, ""},
    {"RMarginalHomogeneity", BuildMargHomo, ""},
    {"RCochransQ", BuildCochransQ, ""},
    {"RFriedmansTwoWayByRanks", BuildFriedman, ""},
    {"RKendallsCoefficient", BuildKendallsW, ""},
    {"RHodgesLehmannEstimatePairs", BuildHodgesLehmannPairs, ""},
    {"IMannWhitneyU", BuildMannWU, ""},
    {"IKolmogorovSmirnov", BuildKSmirnowTwoSample, ""},
    {"IWaldWolfowitzRuns", BuildWaldWolfRuns, ""},
    {"IMoses", BuildMoses, ""},
    {"IHodgesLehmannEstimateGroups", BuildHodgesLehmannTwoIndep, ""},
    {"IMedian", BuildKSMedian, ""},
    {"IKruskalWallis", BuildKruskalWOneWay, ""},
    {"IJonckheereTerpstra", BuildJonckTer, ""},
};

}  // namespace

// The pointer is into a static table and stays valid for the whole run; a key differing in any
// byte, such as "oBinomial", gives null.
const BuilderEntry* FindBuilder(const std::string& testKey) {
    for (const auto& entry : kBuilders) {
        if (testKey == entry.testKey) return &entry;
    }
    return nullptr;
}

// Ignores its arguments and returns a default status, so the entry is accepted and no test is
// added.
MCStatus BuildNothing(NPARPlanner&, const MCSettings&, const std::string&) { return MCStatus(); }
