/*
 * Reads the run of group codes from the settings and answers which slots hold data and what their
 * total weight is.
 */
#include "stattests/KSampleGroups.h"

#include <cmath>
#include <numeric>

bool KSampleGroups::Read(const MCSettings& settings)
{
    std::vector<double> range;
    double categories = 0.0;
    int64_t size = 0;
    if (settings.GetSettingValByName("groupRangeCodes", range) && range.size() == 2) {
        rangeGiven_ = true;
        firstCode_ = static_cast<int64_t>(range[0]);
        // Codes are truncated to integers. For example, range (2, 5) gives first code 2 and size
        // 4, while a reversed range gives a size of at most 0, so Read fails.
        size = static_cast<int64_t>(range[1]) - firstCode_ + 1;
    } else if (settings.GetSettingValByName("numberOfCategories", categories)) {
        firstCode_ = 0;
        size = static_cast<int64_t>(categories);
    }
    // On failure counts_ is emptied, so Size() is 0 and no slot is valid.
    counts_.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    return size > 0;
}

std::vector<int64_t> KSampleGroups::SlotsWithData() const
{
    std::vector<int64_t> slots;
    for (int64_t slot = 0; slot < Size(); ++slot) {
        if (CountOf(slot) > 0)
            slots.push_back(slot);
    }
    return slots;
}

int64_t KSampleGroups::Total() const { return std::accumulate(counts_.begin(), counts_.end(), int64_t{0}); }
