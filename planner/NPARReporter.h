// The progress report handed to a ProgressListener: the percentage of the run done so far.
#pragma once

#include <cstdint>
#include <string>

#include "algcore/Export.h"
#include "algcore/Progress.h"

class NPAR_EXPORT NPARReporter : public ProgressReport {
public:
    NPARReporter();
    ~NPARReporter() override;

    int32_t DiscreteMeasure(const std::string& name) override;
    double ScaleMeasure(const std::string& name) override;

    void SetCurrentStepNum(int32_t step);
    int32_t GetCurrentStepNum() const;

private:
    int32_t currentStep = 0;
};
