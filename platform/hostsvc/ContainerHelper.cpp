/*
 * Wraps a host CFContainerFile. create refuses a file that has no putEntry, so putString can call
 * it without checking. constructMetadata builds the small XML text that names an entry, and
 * putString hands one text to putEntry together with its length.
 */
#include "ContainerHelper.h"

#include <sstream>

#include <pugixml.hpp>

namespace hostsvc {

std::unique_ptr<ContainerHelper> ContainerHelper::create(CFContainerFile* file) {
    if (file == nullptr || file->putEntry == nullptr) return nullptr;
    return std::unique_ptr<ContainerHelper>(new ContainerHelper(file));
}

std::string ContainerHelper::constructMetadata(const std::string& mediaType,
                                               const std::string& entryName) {
    pugi::xml_document doc;
    auto root = doc.append_child("Metadata");
    root.append_attribute("mediaType").set_value(mediaType.c_str());
    root.append_attribute("entryName").set_value(entryName.c_str());
    std::ostringstream out;
    // Raw format with no declaration gives one line, such as <Metadata mediaType="m"
    // entryName="e"/>.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

uint32_t ContainerHelper::putString(const char* streamKey, const std::string& metadata,
                                    const std::string& text, int32_t* status) const {
    // The length is passed explicitly, so the text need not stop at a zero byte. This never calls
    // close.
    return file_->putEntry(file_->handle, streamKey, metadata.c_str(), text.data(), text.size(), status);
}

}  // namespace hostsvc
