/*
 * Builds the trees the planner receives. Each Start method numbers its tree through Next when it
 * starts it, and Add files the finished tree under its algorithm name.
 */
#include "config/TestTrees.h"

MCSettings TestTrees::StartSingle(const std::string& algorithm, const UsableField& field,
                                  const std::string& group) {
    MCSettings tree;
    tree.AddSetting("AlgorithmName", algorithm);
    tree.AddSetting("variableName", field.name);
    if (!group.empty()) tree.AddSetting("groupVariableName", group);
    // The counter starts at -1, so the first tree started gets index 0, and a started tree that is
    // never added still uses up its number.
    tree.AddSetting("testIndex", Next());
    if (!field.origin.empty()) tree.AddSetting("originVariableName", field.origin);
    return tree;
}

MCSettings TestTrees::StartSeveral(const std::string& algorithm, const std::vector<UsableField>& fields) {
    std::vector<std::string> names;
    std::vector<std::string> origins;
    for (const auto& field : fields) {
        names.push_back(field.name);
        // Only non-empty origins are listed, so the origin list can be shorter than the name list
        // and need not line up with it by position.
        if (!field.origin.empty()) origins.push_back(field.origin);
    }
    MCSettings tree;
    tree.AddSetting("AlgorithmName", algorithm);
    tree.AddSetting("variableName", names);
    tree.AddSetting("testIndex", Next());
    if (!origins.empty()) tree.AddSetting("originVariableName", origins);
    return tree;
}

void TestTrees::Add(const std::string& algorithm, const MCSettings& tree) { planner_.AddSetting(algorithm, tree); }

void TestTrees::AddSelected(MCSettings tree) {
    std::string algorithm;
    tree.GetSettingValByName("algorithmName", algorithm);
    // A selected tree is numbered when it is added, not when it is made.
    tree.AddSetting("testIndex", Next());
    Add(algorithm, tree);
}
