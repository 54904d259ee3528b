// Marks the few symbols that the shared library exports; everything else stays hidden.
#pragma once

#define NPAR_EXPORT __attribute__((visibility("default")))
