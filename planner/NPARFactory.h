// Creates the planner from the planner settings and the variable list.
#pragma once

#include <vector>

#include "algcore/Export.h"
#include "algcore/IMCAlgorithm.h"
#include "algcore/MCStatus.h"

class NPAR_EXPORT NPARFactory : public IMCFactory {
public:
    NPARFactory();
    ~NPARFactory() override;

    // The caller owns the planner; null (with GetStatus an error) when it could not be created.
    IMCAlgorithm* CreateMCAlgorithm(MCSettings& settings, MCVarList& varList) override;
    MCStatus GetStatus() override;
    // The process-wide warning list (always empty: test warnings are in the document).
    std::vector<MCStatus> GetWarnings();

private:
    MCStatus status;
};
