#pragma once
// The result of a run as an analyst reads it: hypotheses, significances and decisions in words.

#include <ostream>
#include <string>
#include <vector>

#include "host/session/HostMessage.h"

// Prints the tests of the stored result document: one row per test (null hypothesis, test,
// the significance it decided on, decision), the estimates with their confidence bounds, then
// the tests' own warnings and notes and the host's `messages`, all in words.
// Throws std::runtime_error when `storedDocument` is not a result document.
void PrintSummary(std::ostream& out, const std::string& storedDocument, const std::vector<HostMessage>& messages);
