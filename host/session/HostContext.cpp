/*
 * Implements the callback table handed to the library. The constructor fills context_ with static
 * functions and sets its handle to this object, and each callback recovers the object through
 * Self. Callbacks hand out pointers into strings held here, rising model identifiers, the record
 * iterator and the output container. A refused request records its reason in problem_ and returns
 * 1, and success returns 0; the status arguments are left untouched. Because the handle is this
 * address, the object must stay where it is while the library holds the context.
 */
#include "host/session/HostContext.h"

#include <cstring>

HostContext::HostContext(std::string parameters, std::string inputModel)
    : parameters_(std::move(parameters)), inputModel_(std::move(inputModel)) {
    // Every callback casts this handle back, so it must be set before the context is handed out.
    context_.handle = this;
    context_.getParameters = &GetParameters;
    context_.getInputDataModel = &GetInputDataModel;
    context_.getModelIdentifier = &GetModelIdentifier;
    context_.getInputIterator = &GetInputIterator;
    context_.notify = &Notify;
    context_.getOutputContainer = &GetOutputContainer;
}

std::uint32_t HostContext::Refuse(std::string problem) {
    problem_ = std::move(problem);
    return 1;
}

std::uint32_t HostContext::GetParameters(void* handle, const char** xml, std::int32_t*) {
    if (xml == nullptr) return Self(handle).Refuse("the library asked for the parameters without a place to put them");
    *xml = Self(handle).parameters_.c_str();
    return 0;
}

std::uint32_t HostContext::GetInputDataModel(void* handle, const char** xml, std::int32_t*) {
    if (xml == nullptr) return Self(handle).Refuse("the library asked for the data model without a place to put it");
    *xml = Self(handle).inputModel_.c_str();
    return 0;
}

std::uint32_t HostContext::GetModelIdentifier(void* handle, std::int32_t* id, std::int32_t*) {
    if (id == nullptr) return Self(handle).Refuse("the library asked for a model identifier without a place to put it");
    *id = Self(handle).nextModelId_++;
    return 0;
}

std::uint32_t HostContext::GetInputIterator(void* handle, std::int32_t index, CFIterator** iterator, std::int32_t*) {
    HostContext& self = Self(handle);
    if (iterator == nullptr) return self.Refuse("the library asked for an input iterator without a place to put it");
    if (index != 0) return self.Refuse("the library asked for input iterator " + std::to_string(index) + "; there is only iterator 0");
    // SetRecords must come before the library asks for records.
    if (!self.records_) return self.Refuse("the library asked for records before the host prepared them");
    *iterator = self.records_->Iterator();
    return 0;
}

std::uint32_t HostContext::Notify(void* handle, const std::int32_t* codes, std::uint64_t count, std::int32_t*) {
    if (codes == nullptr && count != 0) return Self(handle).Refuse("the library sent a notification without its codes");
    // Codes are appended in arrival order; a null pointer with count 0 adds nothing.
    Self(handle).notifications_.insert(Self(handle).notifications_.end(), codes, codes + count);
    return 0;
}

std::uint32_t HostContext::GetOutputContainer(void* handle, const char* name, std::int32_t mode, CFContainerFile** file, std::int32_t*) {
    HostContext& self = Self(handle);
    if (file == nullptr || name == nullptr) return self.Refuse("the library asked for an output container without naming it");
    // Only the name in OutputContainer::kName with mode 1 is accepted.
    if (std::strcmp(name, OutputContainer::kName) != 0 || mode != 1) {
        return self.Refuse("the library asked for output container \"" + std::string(name) + "\" in mode " + std::to_string(mode) +
                           "; the host offers \"StatXML\" for writing (mode 1)");
    }
    *file = self.container_.Open();
    return 0;
}
