#pragma once
// Significances as people read them, shared by the summary and the report.

#include <string>

#include "host/present/RunFacts.h"

// Four decimals, smaller values three significant digits, so none reads as zero; a lower bound
// keeps its ">".
std::string FormatSignificance(double value);
std::string FormatSignificance(const Number& number);

// The words for a tidy significance column ("exact_2" -> "exact, 2-sided").
std::string SignificanceColumnTitle(const std::string& column);

// A test's decision in words: reject, retain, no decision and why, or why it could not run.
std::string DecisionWords(const TestFacts& test);
