/*
 * Entry point: runs HostMain on the arguments with standard output and error streams.
 */
#include <iostream>

#include "host/cli/HostMain.h"

int main(int argc, char** argv) { return HostMain(argc, argv, std::cout, std::cerr); }
