// The analysis fields in record order, with their measurement kinds and categories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Measurement kind codes of a variable.
enum MCVarKind : int32_t {
    kKindContinuous = 1,
    kKindNumericCategorical = 2,
    kKindStringCategorical = 3,
    kKindDateTime = 4,
};

// Storage codes of a variable.
enum MCStorage : int32_t {
    kStorageUnknown = 0,
    kStorageInteger = 1,
    kStorageReal = 2,
    kStorageString = 3,
    kStorageDate = 4,       // days since 1970-01-01
    kStorageTime = 5,       // seconds since midnight
    kStorageTimestamp = 6,  // seconds since 1970-01-01 00:00
};

class IMCVariable {
public:
    IMCVariable(std::string name, std::string label, int32_t storage)
        : name_(std::move(name)), label_(std::move(label)), storage_(storage) {}
    virtual ~IMCVariable() = default;

    const std::string& GetName() const { return name_; }
    const std::string& GetLabel() const { return label_; }
    int32_t GetStorage() const { return storage_; }
    // 1 continuous, 2 numeric categorical, 3 string categorical, 4 date or time.
    virtual int32_t GetKind() const = 0;
    virtual int32_t GetCategoryCount() const { return 0; }
    virtual std::unique_ptr<IMCVariable> Clone() const = 0;

private:
    std::string name_;
    std::string label_;
    int32_t storage_;
};

// A continuous field; date and time storage makes it kind 4.
class MCContVar : public IMCVariable {
public:
    using IMCVariable::IMCVariable;
    int32_t GetKind() const override;
    std::unique_ptr<IMCVariable> Clone() const override;
};

struct MCCategory {
    double numericValue = 0.0;  // the value of a numeric category
    std::string text;           // the value as text (the value itself for string categories)
    std::string label;          // may be empty
};

class MCCatVar : public IMCVariable {
public:
    MCCatVar(std::string name, std::string label, int32_t storage, bool stringValued, bool ordinal,
             std::vector<MCCategory> categories);

    int32_t GetKind() const override;
    int32_t GetCategoryCount() const override { return static_cast<int32_t>(categories_.size()); }
    std::unique_ptr<IMCVariable> Clone() const override;

    bool GetOrdinalFlag() const { return ordinal_; }
    bool IsStringValued() const { return stringValued_; }
    const MCCategory& GetCategory(int32_t index) const { return categories_.at(static_cast<std::size_t>(index)); }
    const std::vector<MCCategory>& GetCategories() const { return categories_; }
    // The index of the category with this value, -1 when there is none.
    int32_t FindCategory(double value) const;
    int32_t FindCategory(const std::string& text) const;

private:
    bool stringValued_;
    bool ordinal_;
    std::vector<MCCategory> categories_;
};

class MCVarList {
public:
    MCVarList() = default;
    MCVarList(const MCVarList& other);
    MCVarList& operator=(const MCVarList& other);
    MCVarList(MCVarList&&) noexcept = default;
    MCVarList& operator=(MCVarList&&) noexcept = default;

    // Appends a variable; returns its index.
    int32_t AddNewVar(std::unique_ptr<IMCVariable> variable);
    int32_t Size() const { return static_cast<int32_t>(variables_.size()); }
    IMCVariable* GetVarAt(int32_t index) const;
    IMCVariable* GetVariable(const std::string& name) const;
    // The index of the named variable, -1 when absent.
    int32_t FindVariable(const std::string& name) const;

    void SetFreqWeightVariable(int32_t index) { weightIndex_ = index; }
    // The frequency-weight variable, null when there is none.
    IMCVariable* GetFreqWeightVariable() const { return GetVarAt(weightIndex_); }
    int32_t GetFreqWeightIndex() const { return weightIndex_; }

    double GetWeightedCount() const { return weightedCount_; }
    double GetUnWeightedCount() const { return unweightedCount_; }
    double GetDroppedCount() const { return droppedCount_; }
    double GetBadWeightCount() const { return badWeightCount_; }
    double GetWeightedDroppedCount() const { return weightedDroppedCount_; }
    void SetCounts(double weighted, double unweighted, double dropped, double badWeight,
                   double weightedDropped);

private:
    std::vector<std::unique_ptr<IMCVariable>> variables_;
    int32_t weightIndex_ = -1;
    double weightedCount_ = 0.0;
    double unweightedCount_ = 0.0;
    double droppedCount_ = 0.0;
    double badWeightCount_ = 0.0;
    double weightedDroppedCount_ = 0.0;
};
