// Writing settings in the parameter-document form. Doubles use the shortest text that reads
// back to the same value, so a written document round-trips exactly.
#include <charconv>
#include <type_traits>

#include "MCSettingsFactory.h"

namespace algpeer {

namespace {

// Writes an MCSettings tree as an XML document with the root "parameters". Each setting becomes
// one element carrying a "name" attribute: a scalar is named after its kind (string, double, int,
// bool), a vector is a "list" whose "of" attribute gives the item kind, and a nested tree is a
// "settings" element. WriteTree walks the settings in index order and hands each value to
// ValueWriter through std::visit. The overload chosen for the value's type picks the element form,
// and nested trees recurse back through WriteTree. Doubles use std::to_chars with no format, which
// gives the shortest text that reads back to the same value.
std::string DoubleText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ScalarText(const std::string& value) { return value; }
std::string ScalarText(double value) { return DoubleText(value); }
std::string ScalarText(int32_t value) { return std::to_string(value); }
std::string ScalarText(bool value) { return value ? "true" : "false"; }

const char* KindOf(const std::string&) { return "string"; }
const char* KindOf(double) { return "double"; }
const char* KindOf(int32_t) { return "int"; }
const char* KindOf(bool) { return "bool"; }

// Declared ahead because ValueWriter's tree overloads call back into it.
void WriteTree(const MCSettings& settings, hostsvc::XMLElement parent);

void WriteNamed(hostsvc::XMLElement element, const std::string& name) {
    element.addAttribute("name", name);
}

struct ValueWriter {
    hostsvc::XMLElement parent;
    // A reference, so a ValueWriter must not outlive the name it was built from; WriteTree builds
    // one for a single std::visit call.
    const std::string& name;

    template <typename T>
    void operator()(const T& value) const {
        auto element = parent.addElement(KindOf(value));
        WriteNamed(element, name);
        element.addText(ScalarText(value));
    }
    // This overload is more specialised than the scalar template, so partial ordering picks it for
    // every vector value.
    template <typename T>
    void operator()(const std::vector<T>& values) const {
        auto list = parent.addElement("list");
        WriteNamed(list, name);
        // The value-initialised T{} only selects the KindOf overload, so an empty vector still
        // gets its "of" attribute.
        list.addAttribute("of", KindOf(T{}));
        // Items are unnamed "item" elements. T(value) turns a std::vector<bool> proxy reference
        // into a plain bool so that ScalarText(bool) is chosen.
        for (const auto& value : values) list.addElement("item").addText(ScalarText(T(value)));
    }
    // An exact non-template match, so it wins over the generic scalar template.
    void operator()(const MCSettingListValue& tree) const {
        auto element = parent.addElement("settings");
        WriteNamed(element, name);
        WriteTree(tree.GetListValue(), element);
    }
    void operator()(const std::vector<MCSettingListValue>& trees) const {
        auto list = parent.addElement("list");
        WriteNamed(list, name);
        list.addAttribute("of", "settings");
        // Each tree in the list is an unnamed "settings" element holding that tree's own named
        // settings.
        for (const auto& tree : trees) WriteTree(tree.GetListValue(), list.addElement("settings"));
    }
};

void WriteTree(const MCSettings& settings, hostsvc::XMLElement parent) {
    for (std::size_t i = 0; i < settings.Size(); ++i) {
        const MCSetting& setting = settings.GetSettingAt(i);
        std::visit(ValueWriter{parent, setting.GetName()}, setting.GetValue());
    }
}

}  // namespace

std::string MCSettingsFactory::WriteModelSettings(const MCSettings& settings) {
    auto doc = hostsvc::XMLDocument::createNew("parameters");
    WriteTree(settings, doc->getRootElement());
    return doc->doc2string();
}

}  // namespace algpeer
