/*
 * Wraps the CFHost record. create refuses null, so the other members dereference host_ without
 * checking. Document creation forwards to XMLDocument, and identity texts the host left null come
 * back empty.
 */
#include "HostHelper.h"

namespace hostsvc {

namespace {
std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

std::unique_ptr<HostHelper> HostHelper::create(CFHost* host) {
    if (host == nullptr) return nullptr;
    return std::unique_ptr<HostHelper>(new HostHelper(host));
}

std::unique_ptr<XMLDocument> HostHelper::createNew(const std::string& rootName) const {
    return XMLDocument::createNew(rootName);
}

std::unique_ptr<XMLDocument> HostHelper::createFromContents(const std::string& text) const {
    return XMLDocument::parse(text);
}

std::string HostHelper::applicationName() const { return TextOrEmpty(host_->applicationName); }
std::string HostHelper::applicationVersion() const { return TextOrEmpty(host_->applicationVersion); }
std::string HostHelper::copyright() const { return TextOrEmpty(host_->copyright); }

}  // namespace hostsvc
