// Name lists as the host's warning arguments carry them.
#pragma once

#include <string>
#include <vector>

// Joins names with " ," (a blank before the comma, none after), the separator the host's
// message texts expect.
std::string JoinNames(const std::vector<std::string>& names);

// Appends a name unless the list already holds it, keeping the first occurrence's place.
void AppendOnce(std::vector<std::string>& names, const std::string& name);
