// The document that tells the host how to prepare the records: which missing values drop a
// record, how the weight is rounded, how each field is encoded, and which ordinal fields are
// delivered a second time with their raw values.
#pragma once

#include <map>
#include <string>

#include "AnalysisFields.h"
#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "hostsvc/XMLDocument.h"

// The name of the unencoded copy of `field`: "$_" and the name, with one more "$" in front for
// as long as a variable of that name exists.
std::string UnencodedCopyName(const std::string& field, const MCVarList& vars);

// Adds the missing-value and the encoding operation under `root` and refills `copies` (field ->
// copy name). Error 220011 when an analysis field is not a variable.
MCStatus AddExecutionRequirements(hostsvc::XMLElement root, const AnalysisFields& fields,
                                  const MCVarList& vars, const MCSettings& model,
                                  std::map<std::string, std::string>& copies);
