/*
 * Turns the library's message document into HostMessage values, formats one printed line per
 * message, and tells whether any of them is an error.
 */
#include "host/session/LibraryMessages.h"

#include <pugixml.hpp>

#include <algorithm>

#include "host/cli/HostError.h"
#include "host/present/MessageCatalogue.h"

std::vector<HostMessage> ParseMessages(std::string_view xml) {
    pugi::xml_document doc;
    // The root element must be Messages; the error quotes at most the first 200 characters of the
    // text.
    if (!doc.load_buffer(xml.data(), xml.size()) || std::string_view(doc.document_element().name()) != "Messages") {
        throw LibraryError("the library's message document is unreadable: " + std::string(xml.substr(0, 200)));
    }
    std::vector<HostMessage> messages;
    for (const pugi::xml_node& node : doc.document_element().children("Message")) {
        HostMessage message;
        // A missing or non-numeric attribute reads as 0, so such a message prints as "message".
        message.type = node.attribute("type").as_int();
        message.code = node.attribute("code").as_int();
        // Arguments keep document order; an empty Argument element gives an empty string.
        for (const pugi::xml_node& argument : node.children("Argument")) message.args.emplace_back(argument.child_value());
        messages.push_back(std::move(message));
    }
    return messages;
}

std::string MessageLine(const HostMessage& message) {
    const char* kind = message.type == kMessageError ? "error" : message.type == kMessageWarning ? "warning" : "message";
    return std::string(kind) + " " + std::to_string(message.code) + ": " + MessageText(message.code, message.args);
}

bool HasError(const std::vector<HostMessage>& messages) {
    // Only type 3 counts; warnings alone return false.
    return std::any_of(messages.begin(), messages.end(), [](const HostMessage& m) { return m.type == kMessageError; });
}
