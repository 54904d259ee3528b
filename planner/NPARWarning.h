// The process-wide warning list returned by NPARFactory::GetWarnings. Created empty on first
// use and emptied at the start of every run; test warnings travel in the result elements.
#pragma once

#include <vector>

#include "algcore/MCStatus.h"

class NPARWarning {
public:
    static NPARWarning& Instance();
    std::vector<MCStatus>& List() { return list; }

private:
    NPARWarning() = default;
    std::vector<MCStatus> list;
};
