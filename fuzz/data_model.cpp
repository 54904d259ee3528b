// The library's reader of the host's data model on arbitrary text: it refuses it or builds a
// field list, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "algpeer/PeerDataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    algpeer::PeerDataModel model;
    algpeer::ParsePeerDataModel(text, model);
    return 0;
}
