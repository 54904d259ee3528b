/*
 * Reads the host's data-model XML into a PeerDataModel. The root must be DataModel; each direct
 * Field child is read by ReadField, together with its Category and Missing children. The text
 * helpers map level and storage words to values. An unnamed field, an unknown word, or a
 * non-numeric category of a numeric field stops parsing with false.
 */
#include "PeerDataModel.h"

#include <optional>
#include <string_view>

#include "algcore/NumberText.h"
#include "hostsvc/XMLDocument.h"

namespace algpeer {

namespace {

std::optional<FieldLevel> LevelFromText(std::string_view text) {
    if (text == "continuous") return FieldLevel::Continuous;
    if (text == "nominal") return FieldLevel::Nominal;
    if (text == "ordinal") return FieldLevel::Ordinal;
    // There is no default here, so an empty level is rejected.
    return std::nullopt;
}

std::optional<int32_t> StorageFromText(std::string_view text) {
    // An empty storage text counts as real.
    if (text.empty() || text == "real") return kStorageReal;
    if (text == "integer") return kStorageInteger;
    if (text == "string") return kStorageString;
    if (text == "date") return kStorageDate;
    if (text == "time") return kStorageTime;
    if (text == "timestamp") return kStorageTimestamp;
    return std::nullopt;
}

bool ReadCategory(const hostsvc::XMLElement& element, bool numeric, MCCategory& category) {
    category.text = element.getAttribute("value");
    category.label = element.getAttribute("label");
    // The category text is always kept; it is parsed into numericValue only for numeric fields,
    // and a failed parse rejects the field.
    return !numeric || ParseNumber(category.text, category.numericValue);
}

bool ReadField(const hostsvc::XMLElement& element, PeerField& field) {
    field.name = element.getAttribute("name");
    field.label = element.getAttribute("label");
    field.copyOf = element.getAttribute("copyOf");
    auto level = LevelFromText(element.getAttribute("level"));
    auto storage = StorageFromText(element.getAttribute("storage"));
    if (field.name.empty() || !level || !storage) return false;
    field.level = *level;
    field.storage = *storage;
    // Every storage except string counts as numeric, including date, time and timestamp.
    bool numeric = field.storage != kStorageString;
    for (auto it = element.getElementsDirect("Category"); it.hasMore();) {
        MCCategory category;
        if (!ReadCategory(it.next(), numeric, category)) return false;
        field.categories.push_back(std::move(category));
    }
    for (auto it = element.getElementsDirect("Missing"); it.hasMore();) {
        // Missing values stay as written text and are not checked against the storage.
        field.missing.push_back(it.next().getAttribute("value"));
    }
    return true;
}

}  // namespace

bool ParsePeerDataModel(const std::string& xml, PeerDataModel& out) {
    auto doc = hostsvc::XMLDocument::parse(xml);
    if (!doc->isValid()) return false;
    auto root = doc->getRootElement();
    if (root.getName() != "DataModel") return false;
    // Reset only after the document and root checks pass. A later failure returns false with `out`
    // holding the fields read so far.
    out = PeerDataModel();
    out.frequencyWeight = root.getAttribute("frequencyWeight");
    for (auto it = root.getElementsDirect("Field"); it.hasMore();) {
        PeerField field;
        if (!ReadField(it.next(), field)) return false;
        out.fields.push_back(std::move(field));
    }
    return true;
}

}  // namespace algpeer
