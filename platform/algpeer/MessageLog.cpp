/*
 * Serializes the collected messages, in the order they were added, into a Messages document. Each
 * message has its type and code as attributes and one Argument child per argument.
 */
#include "MessageLog.h"

#include "hostsvc/XMLDocument.h"

namespace algpeer {

std::string MessageLog::ToXML() const {
    auto doc = hostsvc::XMLDocument::createNew("Messages");
    auto root = doc->getRootElement();
    for (const auto& message : messages_) {
        auto element = root.addElement("Message");
        element.addAttribute("type", int64_t{message.type});
        element.addAttribute("code", int64_t{message.code});
        for (const auto& arg : message.args) element.addElement("Argument").addText(arg);
    }
    return doc->doc2string();
}

}  // namespace algpeer
