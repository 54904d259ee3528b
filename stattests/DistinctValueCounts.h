// The weighted count of each distinct value of one field, for the value tables of the related
// rank tests. Values are collected as they come and sorted once at the end by a radix sort of
// their bit patterns: millions of cases cost a linear sort and, without a weight field, eight
// bytes each, or none when they are read where the records lie. The distinct values are then read
// one at a time from the sorted values, so that they are never held a second time as a list.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "algcore/RecordIterator.h"
#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"

class DistinctValueCounts {
public:
    explicit DistinctValueCounts(bool weighted = false) : weighted_(weighted) {}

    void Add(double value, int64_t weight)
    {
        if (weighted_)
            pairs_.emplace_back(value, static_cast<double>(weight));
        else {
            values_.push_back(value);
            if (top_)
                top_->Add(ordered_key::ToKey(value));
        }
    }

    // Field `field` of every row of `run`, each with weight 1 (a collection without a weight
    // field). Rows that stay until the pass ends are read there when the values are sorted,
    // rather than copied: ten million cases then cost no memory here.
    void AddField(const RecordRun& run, std::size_t field)
    {
        if (weighted_ || !(run.kept || run.stored)) {
            for (std::size_t i = 0; i < run.count; ++i)
                Add(run.Row(i)[field], 1);
            return;
        }
        if (run.count == 0)
            return;
        views_.push_back({run.rows, run.width, run.count, field});
        viewedCount_ += run.count;
        if (top_)
            ForEachKey(views_.back(), [this](auto key) { top_->Add(key); });
    }

    // Tells the collection how many values are to come. An empty collection without a weight
    // field told of at least kCountsAsAddedFrom takes the sort's first reading as they are added,
    // while each is in cache; its counters (half a megabyte) would outweigh the values of a small
    // one, and a test may collect many fields at once. No room is set aside for copies: values
    // that come in runs are mostly read where the records lie.
    static constexpr std::size_t kCountsAsAddedFrom = std::size_t{1} << 16;
    void Expect(std::size_t count)
    {
        if (!weighted_ && count >= kCountsAsAddedFrom && values_.empty() && views_.empty() && !top_)
            top_ = std::make_unique<key_sort::TopCounts>();
    }

    // Room for sorted values, handed from one field to the next: a field sorts into the pages of
    // the sorted values of the field before it rather than into fresh ones.
    struct SortRoom {
        std::unique_ptr<double[]> values;
        std::size_t size = 0;
    };

    // Sorts what was collected, into `room` when it is large enough; Next then gives the
    // distinct values.
    void Finish(SortRoom& room);
    // Hands the sorted values on as room for the next field, once they have been read.
    void ReleaseInto(SortRoom& room);

    // The next distinct value ascending with its summed weight; false after the last. Equal
    // values form one entry (-0 and 0 too, written -0 if any of them is, whichever order the
    // sort left them in); every NaN is an entry of its own.
    bool Next(int64_t& count, double& value)
    {
        if (next_ >= size_)
            return false;
        value = ValueAt(next_);
        count = WeightAt(next_);
        for (++next_; next_ < size_ && ValueAt(next_) == value; ++next_) {
            count += WeightAt(next_);
            if (std::signbit(ValueAt(next_)))
                value = ValueAt(next_);
        }
        return true;
    }

    // How many values were collected (entries, not weights): at least as many as distinct ones.
    std::size_t Collected() const { return weighted_ ? pairs_.size() : size_; }

private:
    // Rows of a run whose values are read in place.
    struct FieldView {
        const double* rows;
        std::size_t width;
        std::size_t count;
        std::size_t field;
    };
    // Every collected value's sort key, copied ones first.
    template <class Visit>
    void ForEachKey(Visit visit) const
    {
        for (double value : values_)
            visit(ordered_key::ToKey(value));
        for (const FieldView& view : views_)
            ForEachKey(view, visit);
    }
    // One view's keys: its field read down the rows.
    template <class Visit>
    static void ForEachKey(const FieldView& view, Visit visit)
    {
        const double* value = view.rows + view.field;
        for (std::size_t i = 0; i < view.count; ++i, value += view.width)
            visit(ordered_key::ToKey(*value));
    }

    double ValueAt(std::size_t i) const { return weighted_ ? pairs_[i].first : sorted_[i]; }
    int64_t WeightAt(std::size_t i) const { return weighted_ ? static_cast<int64_t>(pairs_[i].second) : 1; }

    bool weighted_;
    std::vector<double> values_;                   // without a weight field, every weight is 1
    std::vector<FieldView> views_;                 // more values of weight 1, where the records lie
    std::size_t viewedCount_ = 0;
    std::unique_ptr<key_sort::TopCounts> top_;     // the sort's first reading of the values, when taken as they come
    std::vector<std::pair<double, double>> pairs_;  // (value, weight); weights are whole and below 2^31
    std::unique_ptr<double[]> sorted_;              // the values ascending, once finished
    std::size_t sortedRoom_ = 0;                    // how many values sorted_ has room for
    std::size_t size_ = 0;
    std::size_t next_ = 0;
};
