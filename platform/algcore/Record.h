// One data record: a row of doubles in field order. Categorical fields hold the category
// index (-1.0 when missing), other fields their value (MCMV::Missing() when missing).
//
// A record either owns its values or views a row held elsewhere (View), so that a reader of a
// record store can hand out its rows without copying them. A copy of a record always owns.
#pragma once

#include <cstddef>
#include <vector>

class Record {
public:
    Record() = default;
    explicit Record(std::size_t size, double fill = 0.0) : values_(size, fill) { Own(); }
    Record(const double* values, std::size_t size) : values_(values, values + size) { Own(); }
    Record(const Record& other) : values_(other.data_, other.data_ + other.size_) { Own(); }
    Record(Record&& other) noexcept { TakeFrom(other); }
    Record& operator=(const Record& other) {
        if (this != &other) Assign(other.data_, other.size_);
        return *this;
    }
    Record& operator=(Record&& other) noexcept {
        if (this != &other) TakeFrom(other);
        return *this;
    }

    std::size_t Size() const { return size_; }
    double& operator[](std::size_t i) { return data_[i]; }
    double operator[](std::size_t i) const { return data_[i]; }
    const double* Data() const { return data_; }
    double* Data() { return data_; }

    // Reuses the record's storage, so a reader can refill one record without allocating.
    void Assign(const double* values, std::size_t size) {
        values_.assign(values, values + size);
        Own();
    }
    void Resize(std::size_t size) {
        if (data_ != values_.data()) values_.assign(data_, data_ + size_);
        values_.resize(size);
        Own();
    }
    // Makes the record a view of `size` values at `values`, which must outlive the view. The
    // record is read-only through it: readers hand views out as const records.
    void View(const double* values, std::size_t size) {
        data_ = const_cast<double*>(values);
        size_ = size;
    }

private:
    void Own() {
        data_ = values_.data();
        size_ = values_.size();
    }
    void TakeFrom(Record& other) {
        const bool owned = other.data_ == other.values_.data();
        values_ = std::move(other.values_);
        if (owned) {
            Own();
        } else {
            data_ = other.data_;
            size_ = other.size_;
        }
        other.values_.clear();
        other.Own();
    }

    std::vector<double> values_;
    double* data_ = nullptr;
    std::size_t size_ = 0;
};
