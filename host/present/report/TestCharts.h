#pragma once
// The chart suited to each test, drawn from the tables its result already holds.

#include <optional>

#include "host/present/ResultDocument.h"
#include "host/present/RunFacts.h"
#include "host/present/chart/Figure.h"

// Counts, proportions and intervals as bars; distributions as histograms or empirical
// distribution functions against the hypothesised one; groups as box plots; cross-tables as
// shaded grids. Nothing when the result holds nothing to draw (a test that could not run).
std::optional<Figure> TestChart(const TestFacts& test, const ResultDocument& document);
