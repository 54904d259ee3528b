#pragma once
// The result of a run as an analyst reads it: hypotheses, statistics, significances and
// decisions in words.

#include <ostream>
#include <string>
#include <vector>

#include "host/present/RunFacts.h"
#include "host/session/HostMessage.h"

struct SummaryOptions {
    FactOptions facts;
    bool verbose = false;  // also the notes that only say all is well
};

// Names longer than this are shortened on screen; the stored document keeps them whole.
inline constexpr std::size_t kScreenLabelLimit = 120;

// Prints the records read and used, one row per test in the order asked (null hypothesis, test,
// the significance it decided on, decision), the statistics of each test (N, statistic, df,
// standardised statistic, every significance reported), the estimates with their confidence
// bounds, then the tests' own warnings and notes and the host's `messages`, all in words.
// Throws std::runtime_error when `storedDocument` is not a result document.
void PrintSummary(std::ostream& out, const std::string& storedDocument, const std::vector<HostMessage>& messages,
                  const SummaryOptions& options = {});
