/*
 * Reads the paired test's two field indices and optional weight index from the settings.
 */
#include "stattests/FieldPair.h"

#include <vector>

bool FieldPair::Read(const MCSettings& settings)
{
    std::vector<int32_t> indices;
    if (!settings.GetSettingValByName("variableIndex", indices) || indices.size() != 2)
        return false;
    firstIndex = indices[0];
    secondIndex = indices[1];
    // Without the setting, -1 marks no weight field.
    if (!settings.GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    return true;
}
