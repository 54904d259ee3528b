/*
 * Carries a step number, which NPARTestWorker sets to the percent done, and answers every named
 * measure with 1 or missing.
 */
#include "planner/NPARReporter.h"

#include "algcore/MCMV.h"

NPARReporter::NPARReporter() = default;
NPARReporter::~NPARReporter() = default;

int32_t NPARReporter::DiscreteMeasure(const std::string&) { return 1; }
double NPARReporter::ScaleMeasure(const std::string&) { return MCMV::Missing(); }

void NPARReporter::SetCurrentStepNum(int32_t step) { currentStep = step; }
int32_t NPARReporter::GetCurrentStepNum() const { return currentStep; }
