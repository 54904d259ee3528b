#pragma once
// The npar program: reads the command line, runs the command, prints what went wrong.

#include <ostream>

int HostMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
