// Kendall's coefficient of concordance W: how far k related fields (the objects) are ranked
// alike by the records (the judges). W = Q / ((k - 1) N) with Q Friedman's tie-corrected
// statistic, tested by Q's chi-square significance; comparisons as Friedman's test.
#pragma once

#include <memory>

#include "stattests/NPARFriedman.h"

class NPARKendallsW : public NPARFriedman {
public:
    explicit NPARKendallsW(std::unique_ptr<MCSettings> settings);

    double GetKendallsW() const;

protected:
    void AddStatisticsTable(XMLElement& algorithm) const override;
};
