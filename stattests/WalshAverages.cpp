/*
 * Answers order statistics of the Walsh averages without listing them. The constructor builds
 * suffix weights of the sorted differences, so RowWeight gives any row's weight over a column
 * range in constant time, and sums all rows into total_. CountAtMost and MembersIn each walk rows
 * upward while their column pointers only move left, so each call is O(m). AtRank hands both to
 * SelectWithBracket. d_ refers to the caller's vector and is never copied.
 */
#include "stattests/WalshAverages.h"

#include <algorithm>

WalshAverages::WalshAverages(const Values& sorted) : d_(sorted)
{
    const std::size_t m = d_.size();
    suffix_.assign(m + 1, 0.0);
    // suffix_[m] stays 0, so an empty column range has weight 0.
    for (std::size_t j = m; j-- > 0;)
        suffix_[j] = suffix_[j + 1] + d_[j].second;
    for (std::size_t i = 0; i < m; ++i)
        total_ += RowWeight(i, i, m);
}

double WalshAverages::RowWeight(std::size_t i, std::size_t from, std::size_t end) const
{
    if (end <= from)
        return 0.0;
    const double w = d_[i].second;
    // Columns past i pair distinct records only; otherwise the self-pair w(w+1)/2 is added. With
    // weights 2 and 3, row 0 weighs 3 + 6 = 9 and row 1 weighs 6, total 15.
    if (from > i)
        return w * (suffix_[from] - suffix_[end]);
    return w * (w + 1.0) / 2.0 + w * (suffix_[i + 1] - suffix_[end]);
}

double WalshAverages::CountAtMost(double v) const
{
    double count = 0.0;
    std::size_t end = d_.size();  // first column of row i whose average exceeds v
    for (std::size_t i = 0; i < d_.size(); ++i) {
        while (end > i && Average(d_[i].first, d_[end - 1].first) > v)
            --end;
        // Once row i's own average d_i exceeds v, every later row's averages do too, so the scan
        // stops.
        if (end <= i)
            break;
        count += RowWeight(i, i, end);
    }
    return count;
}

void WalshAverages::MembersIn(double lo, double hi, MemberList& out) const
{
    const std::size_t m = d_.size();
    std::size_t begin = m;  // first column of row i above lo
    std::size_t end = m;    // first column of row i above hi
    for (std::size_t i = 0; i < m; ++i) {
        while (begin > i && Average(d_[i].first, d_[begin - 1].first) > lo)
            --begin;
        while (end > i && Average(d_[i].first, d_[end - 1].first) > hi)
            --end;
        // RowWeight over the single column j gives that pair's weight, the self-pair term when j
        // equals i.
        for (std::size_t j = std::max(begin, i); j < end; ++j)
            out.emplace_back(Average(d_[i].first, d_[j].first), RowWeight(i, j, j + 1));
    }
}

double WalshAverages::AtRank(double rank) const
{
    // Clamping keeps a rank beyond the total on the largest average and one below 1 on the
    // smallest.
    const double k = std::clamp(rank, 1.0, total_);
    // Few enough to list and sort: about as many averages as differences.
    const double budget = std::max(static_cast<double>(d_.size()), 1024.0);
    return SelectWithBracket(
        d_.front().first, d_.back().first, k, [this](double v) { return CountAtMost(v); },
        [this](double lo, double hi, MemberList& out) { MembersIn(lo, hi, out); }, budget);
}
