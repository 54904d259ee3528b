// Deep copy of a result element, so a document can be written more than once from the same
// test results.
#pragma once

#include <memory>

#include "algcore/XMLElement.h"

std::unique_ptr<XMLElement> CopyElement(const XMLElement& element);
