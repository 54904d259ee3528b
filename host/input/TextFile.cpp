/*
 * Reads a file whole in binary mode, so its bytes reach the caller unchanged, and throws
 * InputError when it cannot be opened or read.
 */
#include "host/input/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/cli/HostError.h"

std::string ReadTextFile(const std::string& path, const std::string& what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot open the " + what + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw InputError(path + ": cannot read the " + what);
    return text.str();
}
