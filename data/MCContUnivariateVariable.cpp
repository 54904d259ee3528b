#include "data/MCContUnivariateVariable.h"

#include <algorithm>
#include <cmath>

#include "data/SortCache.h"

namespace {
constexpr int32_t kNoSortedView = 220005;
}  // namespace

MCContUnivariateVariable::MCContUnivariateVariable(int32_t fieldIndex_, int32_t weightIndex_)
    : MCUnivariateVariable(fieldIndex_, weightIndex_) {}

bool MCContUnivariateVariable::RequestStatistic(int32_t code, int64_t) {
    switch (code) {
        case kStatMoments:
        case kStatMeanStdDev: requested.insert(kStatMeanStdDev); return true;
        case kStatMinimum:
        case kStatMaximum:
        case kStatHinges: requested.insert(code); return true;
        case kStatMedian: requested.insert(kStatHinges); return true;
        case kStatIntervals: requested.insert({kStatMaximum, kStatMinimum, kStatIntervals}); return true;
        case kStatAll:
            requested.insert({kStatMeanStdDev, kStatMinimum, kStatMaximum, kStatHinges, kStatIntervals});
            return true;
        default: return false;
    }
}

bool MCContUnivariateVariable::IsMissingIn(const Record& record) const {
    return static_cast<std::size_t>(fieldIndex) >= record.Size() ||
           MCMV::IsMissing(record[static_cast<std::size_t>(fieldIndex)]);
}

// Weighted running update of mean and sum of squares. The increment is written as
// (x - mean)^2 * w * W0 / W, which equals d^2 * W * W0 / w without dividing by a weight that
// truncation may have made 0.
void MCContUnivariateVariable::AddMoments(double x, int64_t w) {
    if (w == 0) return;
    const int64_t w0 = sumWeight;
    sumWeight = w0 + w;
    if (sumWeight == 0) return;
    Rescale(x);
    const double delta = std::ldexp(x, -scaleExponent) - scaledMean;
    scaledMean += delta * static_cast<double>(w) / static_cast<double>(sumWeight);
    sumSquares += delta * delta * static_cast<double>(w) * static_cast<double>(w0) / static_cast<double>(sumWeight);
}

// Raises the scale to the binary exponent of x when x is larger than every value so far.
void MCContUnivariateVariable::Rescale(double x) {
    if (x == 0.0 || !std::isfinite(x)) return;
    const int exponent = std::ilogb(x);
    if (!scaleSet) {
        scaleSet = true;
        scaleExponent = exponent;
        return;
    }
    if (exponent <= scaleExponent) return;
    scaledMean = std::ldexp(scaledMean, scaleExponent - exponent);
    sumSquares = std::ldexp(sumSquares, 2 * (scaleExponent - exponent));
    scaleExponent = exponent;
}

void MCContUnivariateVariable::AddRange(double x) {
    if (MCMV::IsMissing(minimum) || minimum > x) minimum = x;
    if (MCMV::IsMissing(maximum) || x > maximum) maximum = x;
}

MCStatus MCContUnivariateVariable::AddRecord(const Record* record) {
    const int64_t w = WeightOf(*record);
    const double x = (*record)[static_cast<std::size_t>(fieldIndex)];
    if (phase == 2) {
        bins.Add(x, w);
        return MCStatus();
    }
    if (IsRequested(kStatMeanStdDev)) AddMoments(x, w);
    if (IsRequested(kStatMinimum) && (MCMV::IsMissing(minimum) || minimum > x)) minimum = x;
    if (IsRequested(kStatMaximum) && (MCMV::IsMissing(maximum) || x > maximum)) maximum = x;
    totalN += w;
    return MCStatus();
}

MCStatus MCContUnivariateVariable::EndPass() {
    if (phase == 2) {
        bins.Finish();
        active = false;
        return MCStatus();
    }
    if (IsRequested(kStatMeanStdDev)) {
        mean = std::ldexp(scaledMean, scaleExponent);
        if (totalN > 1) stdDev = std::ldexp(std::sqrt(sumSquares / static_cast<double>(totalN - 1)), scaleExponent);
    }
    MCStatus status;
    if (IsRequested(kStatHinges) && sortedSource != nullptr) status = ComputeHinges();
    if (status.IsError()) return status;
    if (IsRequested(kStatIntervals)) {
        phase = 2;
        bins.Prepare(minimum, maximum);
    } else {
        active = false;
    }
    return status;
}

MCStatus MCContUnivariateVariable::ComputeHinges() {
    NPARSortedIterator* sorted = sortedSource->Lookup(fieldIndex);
    if (sorted == nullptr) return MCStatus::Error(kNoSortedView);
    sorted->Reset();
    HingeTracker hinges;
    hinges.Reset(totalN);
    while (sorted->HasMore()) {
        const Record* record = sorted->Next();
        if (record == nullptr) break;
        const double x = (*record)[static_cast<std::size_t>(fieldIndex)];
        const bool weightMissing = weightIndex >= 0 && MCMV::IsMissing((*record)[static_cast<std::size_t>(weightIndex)]);
        if (MCMV::IsMissing(x) || weightMissing) continue;
        hinges.Add(x, WeightOf(*record));
        AddRange(x);
    }
    hinges.Finish();
    lowerHinge = hinges.Lower();
    median = hinges.Median();
    upperHinge = hinges.Upper();
    return MCStatus();
}
