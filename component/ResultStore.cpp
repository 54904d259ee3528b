// Writing the result document into the host's output container.
#include "NPARComponentBuilder.h"
#include "hostsvc/ContainerHelper.h"

namespace {
constexpr uint32_t kNoContainer = 5;
constexpr uint32_t kHostRefused = 2;
}  // namespace

uint32_t NPARComponentBuilder::StoreResult(const std::string& text, const char* container,
                                           const char* mediaType, const char* entryName, int32_t* status) {
    CFContext* context = Context();
    if (context == nullptr || context->getOutputContainer == nullptr) return kHostRefused;
    CFContainerFile* file = nullptr;
    uint32_t result = context->getOutputContainer(context->handle, container, 1, &file, status);
    if (result != 0) return result;
    auto helper = hostsvc::ContainerHelper::create(file);
    if (!helper) return kNoContainer;
    std::string metadata = hostsvc::ContainerHelper::constructMetadata(mediaType, entryName);
    result = helper->putString(nullptr, metadata, text, status);
    if (file->close == nullptr) return result;
    // Closing commits the entry: a failed commit means nothing was stored, which the caller
    // must learn. Its code goes to a scratch status so that it cannot mask a failed write.
    int32_t closeStatus = 0;
    uint32_t closed = file->close(file->handle, &closeStatus);
    if (result == 0 && closed != 0) {
        *status = closeStatus;
        return closed;
    }
    return result;
}
