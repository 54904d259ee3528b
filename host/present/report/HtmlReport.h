#pragma once
// The run as one self-contained HTML page: inline style and inline SVG charts, no script and
// nothing fetched, readable on screen and on paper.

#include <string>

#include "host/present/RunRecord.h"

// The header of the run, the summary table linking to each test's section, and per test its
// hypothesis, decision, statistics, chart, messages and comparisons. The same document and
// record give the same page, whether the run writes it or `npar report` draws it later.
// Throws std::runtime_error when `storedDocument` is not a result document.
std::string HtmlReport(const std::string& storedDocument, const RunRecord& record);
