/*
 * Appends warnings in call order, joining each name list into one argument.
 */
#include "config/TranslationWarnings.h"

#include "config/NameList.h"

void WarningList::AddWhenAny(int32_t code, const std::vector<std::string>& names) {
    if (names.empty()) return;
    items_.push_back({MCStatus::Warning(code), {JoinNames(names)}});
}

void WarningList::AddWhenAny(int32_t code, const std::vector<std::string>& names,
                             const std::vector<std::string>& more) {
    // Only the first list is checked; `more` is joined and added even when it is empty.
    if (names.empty()) return;
    items_.push_back({MCStatus::Warning(code), {JoinNames(names), JoinNames(more)}});
}
