// Builds the stored result document from the planner's: the host's own fields only (the
// unencoded copies folded back into their source fields), renumbered field indices, and the
// exported data model.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "algcore/LongTextAside.h"
#include "algcore/MCVarList.h"
#include "hostsvc/XMLDocument.h"

// The stored document, made by reshaping the parsed planner document where it stands: the
// planner's parts are moved, not copied, so that a document with many categories is held as one
// tree. On success `plannerText` is released (emptied); null, with the text untouched, when it
// is not a result document (not XML, or without Extension/NPAROutput), and the caller then
// stores it as it is.
std::unique_ptr<hostsvc::XMLDocument> AssembleResult(std::string& plannerText, const MCVarList& vars,
                                                     const std::map<std::string, std::string>& copies);

// Rows of value tables at least this long are kept out of the parse (component/LongRowSplice.h).
inline constexpr std::size_t kLongRow = 64 * 1024;

// The stored document's text: the planner's text assembled and written, or the text as it is
// when it is not a result document. Rows of value tables of at least `minRowLength` characters
// are spliced in rather than parsed and written again; the text is the same either way.
std::string AssembleResultText(std::string plannerText, const MCVarList& vars,
                               const std::map<std::string, std::string>& copies, std::size_t minRowLength = kLongRow);

// The mark of rows that the planner's writer sets aside (algcore/LongTextAside.h).
std::string AsideMark();
// The stored document's text from a planner text whose long rows `aside` holds, each written as
// its mark: the rows are put back in the assembled text. Nothing when a text of the document
// holds the mark too or the text is not a result document: the caller then assembles the
// planner's whole text with AssembleResultText.
std::optional<std::string> AssembleAsideText(std::string skeleton, const LongTextAside& aside, const MCVarList& vars,
                                             const std::map<std::string, std::string>& copies);
