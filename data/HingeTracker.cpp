/*
 * Finds the lower hinge, median and upper hinge of weighted values fed in ascending order, against
 * a total weight fixed by Reset. Each of three trackers keeps a cumulative weight and the previous
 * value. Add settles a quantile when its depth falls within the current value's weight. Headroom
 * and Skip together let a caller pass over weight that settles no quantile.
 */
#include "data/HingeTracker.h"

#include <algorithm>
#include <cmath>

void HingeTracker::Reset(int64_t total)
{
    *this = HingeTracker();
    totalN = total;
    depths = DepthsOf(total);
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
    // Once every quantile has its value, no further value changes anything.
    if (Found()) return;
    for (int i = 0; i < 3; ++i) {
        if (!MCMV::IsMissing(results[i])) continue;
        Tracker& tracker = trackers[i];
        tracker.target = depths[i];
        const double c = static_cast<double>(tracker.cumulative);
        const double ahead = tracker.target - c;
        if (c <= tracker.target && tracker.target < c + static_cast<double>(w)) {
            // Example, values 1 to 4 of weight 1, so depths 1.5, 2.5 and 3.5: at x = 2 the lower
            // tracker has c = 1 and ahead = 0.5, giving 0.5 · 1 + 0.5 · 2 = 1.5. The median and
            // the upper hinge settle the same way at 2.5 and 3.5.
            results[i] = ahead >= 1.0 ? x : (1.0 - ahead) * tracker.previous + ahead * x;
        } else if (c <= tracker.target) {
            tracker.previous = x;
            tracker.cumulative += w;
        } else {
            results[i] = tracker.previous;
        }
    }
}

std::array<double, 3> HingeTracker::DepthsOf(int64_t total)
{
    const double n = static_cast<double>(total);
    const double depth = std::floor((n + 3.0) / 2.0) / 2.0;
    return {depth, (n + 1.0) / 2.0, n + 1.0 - depth};
}

// A tracker moves on (cumulative and previous value) for each value while cumulative + w stays
// at or below its target; with whole counts below 2^53 the doubles compare them exactly.
int64_t HingeTracker::Headroom() const
{
    constexpr int64_t kExact = int64_t{1} << 53;
    if (first || totalN < 0 || totalN >= kExact) return 0;
    int64_t room = kExact;
    for (int i = 0; i < 3; ++i) {
        if (!MCMV::IsMissing(results[i])) continue;
        const int64_t c = trackers[i].cumulative;
        if (c < 0 || !(static_cast<double>(c) <= depths[i])) return 0;
        // Truncating the depth keeps c + room at or below it: a depth of 2.5 with c = 1 gives room
        // 1.
        room = std::min(room, static_cast<int64_t>(depths[i]) - c);
    }
    // With no quantile left to find, room stays at kExact and is reported as 0.
    return room == kExact ? 0 : room;
}

void HingeTracker::Skip(int64_t weight, double last)
{
    for (int i = 0; i < 3; ++i) {
        if (!MCMV::IsMissing(results[i])) continue;
        trackers[i].target = depths[i];
        trackers[i].cumulative += weight;
        trackers[i].previous = last;
    }
}

void HingeTracker::Finish()
{
    for (int i = 0; i < 3; ++i) {
        if (MCMV::IsMissing(results[i])) results[i] = trackers[i].previous;
    }
}
