// Builds the stored result document from the planner's: the host's own fields only (the
// unencoded copies folded back into their source fields), renumbered field indices, and the
// exported data model.
#pragma once

#include <map>
#include <string>

#include "algcore/MCVarList.h"
#include "hostsvc/XMLDocument.h"

// Fills the empty `statXml` document (root "StatXML"). False when the planner's text is not a
// result document (not XML, or without Extension/NPAROutput); the caller then stores the
// planner's text as it is.
bool AssembleResult(const std::string& plannerText, hostsvc::XMLDocument& statXml, const MCVarList& vars,
                    const std::map<std::string, std::string>& copies);
