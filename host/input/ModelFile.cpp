/*
 * Applies a data-model XML document to a model already inferred from the data, changing only the
 * fields and attributes the document names. ApplyModelFile reads the text and hands it to
 * ApplyModelText, which runs a one-use ModelFileReader. Read parses the text, checks the root and
 * its frequencyWeight, then passes each <Field> to ReadField, which applies storage, then level,
 * then the listed categories and missing values. Each fault throws InputError at the offending
 * element. The model is edited in place, so fields handled before a fault stay changed.
 */
#include "host/input/ModelFile.h"

#include <set>

#include "host/input/TextFile.h"
#include "host/input/XmlText.h"

namespace {

// Holds references to the model, the text and the source name, so all three must outlive the
// reader; ApplyModelText keeps them alive by using the reader within one expression.
class ModelFileReader {
public:
    ModelFileReader(DataModel& model, std::string_view text, const std::string& source)
        : model_(model), text_(text), source_(source) {}

    void Read() {
        pugi::xml_document doc;
        ParseXml(doc, text_, source_);
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "DataModel") Fail(root, "the root element must be <DataModel>, not <" + std::string(root.name()) + ">");
        // Only frequencyWeight may appear on the root; any other attribute fails before any field
        // is touched.
        CheckAttributes(root, {"frequencyWeight"});
        if (const pugi::xml_attribute weight = root.attribute("frequencyWeight")) {
            // The weight must name an existing column, so weightField is only ever set to a known
            // field name.
            RequireField(root, weight.value());
            model_.weightField = weight.value();
        }
        // Collects names across all <Field> elements, so that one field described twice is
        // refused.
        std::set<std::string> seen;
        for (const pugi::xml_node& child : root.children()) {
            // Text and comment nodes between fields are skipped; only elements are judged.
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "Field") Fail(child, "unexpected element <" + std::string(child.name()) + "> (only <Field> belongs in <DataModel>)");
            ReadField(child, seen);
        }
    }

private:
    DataModel& model_;
    std::string_view text_;
    const std::string& source_;

    // Never returns, so callers use the checked value on the next line without an else branch.
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const {
        throw InputError(PositionOf(node, text_, source_), message);
    }

    void CheckAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> allowed) const {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            bool known = false;
            for (std::string_view name : allowed) known = known || name == attribute.name();
            if (!known) Fail(node, "unknown attribute " + std::string(attribute.name()) + " on <" + node.name() + ">");
        }
    }

    FieldDefinition& RequireField(const pugi::xml_node& node, const std::string& name) const {
        FieldDefinition* field = model_.Find(name);
        // Error messages name the column as the document wrote it, since the lookup failed.
        if (field == nullptr) Fail(node, "field " + Quoted(name) + " is not a column of the data file");
        return *field;
    }

    void ReadField(const pugi::xml_node& node, std::set<std::string>& seen) const {
        CheckAttributes(node, {"name", "label", "level", "storage"});
        const pugi::xml_attribute name = node.attribute("name");
        if (!name) Fail(node, "<Field> without a name attribute");
        FieldDefinition& field = RequireField(node, name.value());
        // The second <Field> for a name fails even if the first one set nothing.
        if (!seen.insert(field.name).second) Fail(node, "field " + Quoted(field.name) + " is described twice");
        // Remembers where the field was described, so later messages about it can point here.
        field.declaredAt = PositionOf(node, text_, source_);
        if (const pugi::xml_attribute label = node.attribute("label")) field.label = label.value();
        // Order matters: ReadStorage sets the level its storage implies, and ReadLevel, running
        // after it, replaces that level when one is given. storage="integer" alone ends
        // continuous; storage="integer" level="ordinal" ends ordinal.
        ReadStorage(node, field);
        ReadLevel(node, field);
        ReadValues(node, field);
    }

    void ReadStorage(const pugi::xml_node& node, FieldDefinition& field) const {
        const pugi::xml_attribute attribute = node.attribute("storage");
        if (!attribute) return;
        const auto storage = StorageFromName(attribute.value());
        if (!storage) Fail(node, "storage " + Quoted(attribute.value()) + " of field " + Quoted(field.name) + " is not one of integer, real, string, date, time, timestamp");
        field.storage = *storage;
        // Both branches mark the level as declared, so a storage alone already fixes the level as
        // given by the file.
        field.level = IsNumeric(*storage) ? Level::Continuous : Level::Nominal;
        field.levelDeclared = true;
    }

    void ReadLevel(const pugi::xml_node& node, FieldDefinition& field) const {
        const pugi::xml_attribute attribute = node.attribute("level");
        if (!attribute) return;
        const auto level = LevelFromName(attribute.value());
        if (!level) Fail(node, "level " + Quoted(attribute.value()) + " of field " + Quoted(field.name) + " is not one of continuous, nominal, ordinal");
        field.level = *level;
        field.levelDeclared = true;
    }

    void ReadValues(const pugi::xml_node& node, FieldDefinition& field) const {
        // Duplicates are tracked per field and only among categories; repeated <Missing> values
        // are accepted.
        std::set<std::string> categories;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view kind = child.name();
            if (kind != "Category" && kind != "Missing") Fail(child, "unexpected element <" + std::string(kind) + "> in field " + Quoted(field.name) + " (expected <Category> or <Missing>)");
            // <Category> may carry a label, <Missing> only a value.
            CheckAttributes(child, kind == "Category" ? std::initializer_list<std::string_view>{"value", "label"} : std::initializer_list<std::string_view>{"value"});
            const pugi::xml_attribute value = child.attribute("value");
            if (!value) Fail(child, "<" + std::string(kind) + "> without a value attribute in field " + Quoted(field.name));
            // An absent label reads as an empty text, since pugixml gives "" for the value of a
            // missing attribute.
            DeclaredValue declared{value.value(), child.attribute("label").value(), PositionOf(child, text_, source_)};
            if (kind == "Missing") {
                field.missing.push_back(std::move(declared));
                continue;
            }
            if (!categories.insert(declared.text).second) Fail(child, "category " + Quoted(declared.text) + " of field " + Quoted(field.name) + " is listed twice");
            // Categories keep document order, which stands for the category order.
            field.categories.push_back(std::move(declared));
        }
    }
};

}  // namespace

void ApplyModelText(DataModel& model, std::string_view text, const std::string& source) {
    ModelFileReader(model, text, source).Read();
}

void ApplyModelFile(DataModel& model, const std::string& path) {
    // The path serves as the source name in error positions; `text` lives until ApplyModelText
    // returns.
    const std::string text = ReadTextFile(path, "model file");
    ApplyModelText(model, text, path);
}
