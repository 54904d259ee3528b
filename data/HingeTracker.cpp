#include "data/HingeTracker.h"

#include <cmath>

void HingeTracker::Reset(int64_t total)
{
    *this = HingeTracker();
    totalN = total;
}

void HingeTracker::Add(double x, int64_t w)
{
    const double n = static_cast<double>(totalN);
    if (first) {
        first = false;
        const double fractions[3] = {0.25, 0.5, 0.75};
        for (int i = 0; i < 3; ++i) {
            trackers[i].target = (n + 1.0) * fractions[i];
            trackers[i].previous = x;
            trackers[i].cumulative += w;
        }
        return;
    }
    const double depth = std::floor((n + 3.0) / 2.0) / 2.0;
    const double targets[3] = {depth, (n + 1.0) / 2.0, n + 1.0 - depth};
    for (int i = 0; i < 3; ++i) {
        if (!MCMV::IsMissing(results[i])) continue;
        Tracker& tracker = trackers[i];
        tracker.target = targets[i];
        const double c = static_cast<double>(tracker.cumulative);
        const double ahead = tracker.target - c;
        if (c <= tracker.target && tracker.target < c + static_cast<double>(w)) {
            results[i] = ahead >= 1.0 ? x : (1.0 - ahead) * tracker.previous + ahead * x;
        } else if (c <= tracker.target) {
            tracker.previous = x;
            tracker.cumulative += w;
        } else {
            results[i] = tracker.previous;
        }
    }
}

void HingeTracker::Finish()
{
    for (int i = 0; i < 3; ++i) {
        if (MCMV::IsMissing(results[i])) results[i] = trackers[i].previous;
    }
}
