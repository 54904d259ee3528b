/*
 * Builds warning name lists: joined with the host's separator, and appended without duplicates.
 */
#include "config/NameList.h"

#include <algorithm>

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Example: {"a", "b", "c"} gives "a ,b ,c"; an empty list gives an empty text.
        if (i > 0) joined += " ,";
        joined += names[i];
    }
    return joined;
}

void AppendOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
