#pragma once
// The value of every option that a parameter document may leave out. The library falls back on
// these, npar's command line writes them, and a test holds docs/parameters.md to them, so the
// three never disagree.

namespace option_defaults {

// Shared settings.
inline constexpr double kSigLevel = 0.05;
inline constexpr double kConfidenceLevel = 0.95;
inline constexpr double kKsSimCILevel = 99.0;

// Binomial test and its intervals.
inline constexpr double kTestProbability = 0.5;
inline constexpr const char* kBinomialCategories = "getFromData";   // catVarClassFormation
inline constexpr const char* kBinomialCut = "sampleMidPoint";       // contVarClassFormation
inline constexpr bool kInterval = false;                            // isDoClopperPearson, ...

// Chi-square and runs tests.
inline constexpr const char* kChiSquareCategories = "getFromData";  // classFormation
inline constexpr const char* kRunsCut = "cutPointMedian";           // contVarClassFormation
inline constexpr const char* kRunsCategories = "getFromData";       // catVarClassFormation

// Kolmogorov-Smirnov and Lilliefors tests.
inline constexpr bool kUseSample = true;                            // isUseSample
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzing build simulates a hundredth as much: the same paths, in a fraction of the time.
inline constexpr int kMonteCarloSamples = 100;
#else
inline constexpr int kMonteCarloSamples = 10000;                    // nsample
#endif
inline constexpr int kSeed = 2000000;                               // seed

// One-sample Wilcoxon test: without a given value, the sample's own median.
inline constexpr bool kUserSpecifyTestValue = false;
inline constexpr double kTestValue = 0.0;

// Related and independent samples.
inline constexpr const char* kPairedCategories = "getFromData";     // McNemar, Cochran: classFormation
inline constexpr const char* kComparisons = "pairWise";             // typeOfMultipleComparison
inline constexpr const char* kOrder = "orderSmallestToLargest";     // orderOfHypotheses
inline constexpr bool kUserSpecifyMedian = false;
inline constexpr bool kUserSpecifyGroupRange = false;
inline constexpr bool kUserSpecifyOutliers = false;                 // userSpecifyNumberOfOutliers
inline constexpr bool kUserSpecifyGroupList = false;

}  // namespace option_defaults
