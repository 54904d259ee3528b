// Writes entries into one of the host's output containers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cfapi/cf_api.h"

namespace hostsvc {

class ContainerHelper {
public:
    // Null without a container file or when it cannot store entries.
    static std::unique_ptr<ContainerHelper> create(CFContainerFile* file);

    // The metadata text that names an entry and gives its media type.
    static std::string constructMetadata(const std::string& mediaType, const std::string& entryName);

    // Stores `text` as one entry; `streamKey` may be null. Returns the host's result.
    uint32_t putString(const char* streamKey, const std::string& metadata, const std::string& text,
                       int32_t* status) const;

private:
    explicit ContainerHelper(CFContainerFile* file) : file_(file) {}
    CFContainerFile* file_;
};

}  // namespace hostsvc
