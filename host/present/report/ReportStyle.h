#pragma once
// The report's style sheet, inlined into every page so the file stands alone.

extern const char* const kReportStyle;
