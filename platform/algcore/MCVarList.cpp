/*
 * Implements the variable types and the list that owns them. Continuous and categorical variables
 * report their kind from storage or from whether they are string-valued, and Clone copies a
 * variable as its own dynamic type. MCVarList owns its variables through unique_ptr, gives indices
 * in insertion order, finds variables by name or index, and carries case counts that SetCounts
 * sets and copying carries across.
 */
#include "MCVarList.h"

int32_t MCContVar::GetKind() const {
    int32_t storage = GetStorage();
    // Date, time and timestamp storage mark a continuous variable as date-time; every other
    // storage is plainly continuous.
    bool temporal = storage == kStorageDate || storage == kStorageTime || storage == kStorageTimestamp;
    return temporal ? kKindDateTime : kKindContinuous;
}

std::unique_ptr<IMCVariable> MCContVar::Clone() const { return std::make_unique<MCContVar>(*this); }

MCCatVar::MCCatVar(std::string name, std::string label, int32_t storage, bool stringValued,
                   bool ordinal, std::vector<MCCategory> categories)
    : IMCVariable(std::move(name), std::move(label), storage),
      stringValued_(stringValued),
      ordinal_(ordinal),
      categories_(std::move(categories)) {}

int32_t MCCatVar::GetKind() const { return stringValued_ ? kKindStringCategorical : kKindNumericCategorical; }

std::unique_ptr<IMCVariable> MCCatVar::Clone() const { return std::make_unique<MCCatVar>(*this); }

int32_t MCCatVar::FindCategory(double value) const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        // Numeric values are compared exactly, and only for numeric variables, so a string-valued
        // variable never matches a number.
        if (!stringValued_ && categories_[i].numericValue == value) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t MCCatVar::FindCategory(const std::string& text) const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        // Text is compared on every category, whatever the variable's kind; the first match wins.
        if (categories_[i].text == text) return static_cast<int32_t>(i);
    }
    return -1;
}

MCVarList::MCVarList(const MCVarList& other) { *this = other; }

MCVarList& MCVarList::operator=(const MCVarList& other) {
    if (this == &other) return *this;
    variables_.clear();
    // Clone keeps each variable's dynamic type, so the copy owns its own MCContVar or MCCatVar
    // objects.
    for (const auto& variable : other.variables_) variables_.push_back(variable->Clone());
    weightIndex_ = other.weightIndex_;
    weightedCount_ = other.weightedCount_;
    unweightedCount_ = other.unweightedCount_;
    droppedCount_ = other.droppedCount_;
    badWeightCount_ = other.badWeightCount_;
    weightedDroppedCount_ = other.weightedDroppedCount_;
    return *this;
}

int32_t MCVarList::AddNewVar(std::unique_ptr<IMCVariable> variable) {
    variables_.push_back(std::move(variable));
    // The new variable's index is the old size; names are not checked, so FindVariable returns the
    // first of any duplicates.
    return static_cast<int32_t>(variables_.size()) - 1;
}

IMCVariable* MCVarList::GetVarAt(int32_t index) const {
    // Any index outside the list gives null, including the -1 that FindVariable returns, so
    // GetVariable gives null for unknown names.
    if (index < 0 || index >= Size()) return nullptr;
    return variables_[static_cast<std::size_t>(index)].get();
}

IMCVariable* MCVarList::GetVariable(const std::string& name) const { return GetVarAt(FindVariable(name)); }

int32_t MCVarList::FindVariable(const std::string& name) const {
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        if (variables_[i]->GetName() == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void MCVarList::SetCounts(double weighted, double unweighted, double dropped, double badWeight,
                          double weightedDropped) {
    weightedCount_ = weighted;
    unweightedCount_ = unweighted;
    droppedCount_ = dropped;
    badWeightCount_ = badWeight;
    weightedDroppedCount_ = weightedDropped;
}
