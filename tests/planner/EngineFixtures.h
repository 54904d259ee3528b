// Small in-memory stand-ins for the host: a record source over a table of rows and helpers that
// build variable lists.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCMV.h"
#include "algcore/MCVarList.h"
#include "algcore/Progress.h"
#include "algcore/RecordIterator.h"
#include "planner/NPARReporter.h"

namespace fixtures {

inline constexpr double kSysmis = MCMV::Missing();

// The host's records: rows of doubles, rewindable; counts what was read.
class VectorSource : public MultiPassRecordIter {
public:
    VectorSource() = default;
    explicit VectorSource(std::vector<std::vector<double>> rows) : rows_(std::move(rows)) {}

    void Add(std::vector<double> row) { rows_.push_back(std::move(row)); }
    bool HasMore() override { return next_ < rows_.size(); }
    const Record* Next() override {
        if (next_ >= rows_.size()) return nullptr;
        current_.Assign(rows_[next_].data(), rows_[next_].size());
        ++next_;
        ++reads;
        return &current_;
    }
    int32_t GetState() override { return next_ >= rows_.size() ? 1 : 0; }
    int64_t AscendingField() const override { return ascendingField; }
    int32_t Reset() override {
        next_ = 0;
        ++resets;
        return GetState();
    }
    // With maxRun set, hands out up to that many rows of one width at once, as a host with runs.
    // With keep also set, as a host that keeps its rows: the runs point into one flat copy of
    // every row, made at the first run and kept as long as the source, and none crosses a
    // multiple of partRows (when set), as a host's runs stay within its parts.
    std::size_t NextRun(RecordRun& run, std::size_t max) override {
        if (maxRun == 0) return MultiPassRecordIter::NextRun(run, max);
        run = RecordRun{};
        if (next_ >= rows_.size()) return 0;
        if (keep && keptStart_.empty()) KeepRows();
        const std::size_t width = rows_[next_].size();
        const std::size_t first = next_;
        runRows_.clear();
        std::size_t count = 0;
        while (count < std::min(max, maxRun) && next_ < rows_.size() && rows_[next_].size() == width) {
            if (keep && partRows > 0 && count > 0 && next_ % partRows == 0) break;
            if (!keep) runRows_.insert(runRows_.end(), rows_[next_].begin(), rows_[next_].end());
            ++next_;
            ++count;
            ++reads;
        }
        ++runs;
        run = keep ? RecordRun{kept_.data() + keptStart_[first], width, count, true} : RecordRun{runRows_.data(), width, count};
        return count;
    }
    // Whether `values` lies in the rows kept for runs.
    bool Holds(const double* values) const {
        return !kept_.empty() && values >= kept_.data() && values < kept_.data() + kept_.size();
    }

    std::size_t maxRun = 0;
    bool keep = false;
    std::size_t partRows = 0;
    int64_t ascendingField = -1;  // claimed, not checked: the rows must ascend in it
    int64_t reads = 0;
    int64_t resets = 0;
    int64_t runs = 0;

private:
    std::vector<std::vector<double>> rows_;
    std::size_t next_ = 0;
    Record current_;
    std::vector<double> runRows_;
    std::vector<double> kept_;
    std::vector<std::size_t> keptStart_;

    void KeepRows() {
        for (const std::vector<double>& row : rows_) {
            keptStart_.push_back(kept_.size());
            kept_.insert(kept_.end(), row.begin(), row.end());
        }
    }
};

inline std::unique_ptr<IMCVariable> Continuous(const std::string& name, int32_t storage = kStorageReal) {
    return std::make_unique<MCContVar>(name, "", storage);
}

// Numeric categories 1..count (category index i has value i+1).
inline std::unique_ptr<IMCVariable> Numeric(const std::string& name, int32_t count, bool ordinal = false) {
    std::vector<MCCategory> categories;
    for (int32_t i = 0; i < count; ++i) {
        categories.push_back({static_cast<double>(i + 1), std::to_string(i + 1), ""});
    }
    return std::make_unique<MCCatVar>(name, "", kStorageInteger, false, ordinal, std::move(categories));
}

inline std::unique_ptr<IMCVariable> Strings(const std::string& name, const std::vector<std::string>& values) {
    std::vector<MCCategory> categories;
    for (const auto& value : values) categories.push_back({0.0, value, ""});
    return std::make_unique<MCCatVar>(name, "", kStorageString, true, false, std::move(categories));
}

// Records every percentage it is given.
class RecordingListener : public ProgressListener {
public:
    uint32_t OnProgress(ProgressReport& report) override {
        percents.push_back(static_cast<NPARReporter&>(report).GetCurrentStepNum());
        return 0;
    }
    std::vector<int32_t> percents;
};

// Answers yes once `allowed` questions have been asked.
class CountdownCancel : public MCQueryCancel {
public:
    explicit CountdownCancel(int64_t allowed) : allowed_(allowed) {}
    bool IsCancelRequested() override { return asked_++ >= allowed_; }

private:
    int64_t allowed_;
    int64_t asked_ = 0;
};

// A cancel object that shows its answer as a flag; counts the calls it gets all the same.
class FlagCancel : public MCQueryCancel {
public:
    bool IsCancelRequested() override {
        ++calls;
        return flag.load();
    }
    const std::atomic<bool>* RequestFlag() const override { return &flag; }

    std::atomic<bool> flag{false};
    int64_t calls = 0;
};

}  // namespace fixtures
