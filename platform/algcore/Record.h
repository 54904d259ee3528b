// One data record: a row of doubles in field order. Categorical fields hold the category
// index (-1.0 when missing), other fields their value (MCMV::Missing() when missing).
#pragma once

#include <cstddef>
#include <vector>

class Record {
public:
    Record() = default;
    explicit Record(std::size_t size, double fill = 0.0) : values_(size, fill) {}
    Record(const double* values, std::size_t size) : values_(values, values + size) {}

    std::size_t Size() const { return values_.size(); }
    double& operator[](std::size_t i) { return values_[i]; }
    double operator[](std::size_t i) const { return values_[i]; }
    const double* Data() const { return values_.data(); }
    double* Data() { return values_.data(); }

    // Reuses the record's storage, so a reader can refill one record without allocating.
    void Assign(const double* values, std::size_t size) { values_.assign(values, values + size); }
    void Resize(std::size_t size) { values_.resize(size); }

private:
    std::vector<double> values_;
};
