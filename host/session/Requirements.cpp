/*
 * Parses the library's execution-requirements XML with pugixml into an ExecutionRequirements. The
 * root must be the Execution element. Each Operation is dispatched by its component id to the
 * missing-value reader or the encoding reader, and both fill the same result. Any unknown
 * operation, parameter or value throws LibraryError through Fail, and the document is refused
 * unless at least one encoding operation appears.
 */
#include "host/session/Requirements.h"

#include <pugixml.hpp>

#include "host/cli/HostError.h"
#include "hostsvc/NameTables.h"

namespace {

// Every refusal goes through here, so each message carries the same prefix.
[[noreturn]] void Fail(const std::string& message) {
    throw LibraryError("the library's execution requirements cannot be applied: " + message);
}

// A parameter without a ListValue child is refused, while a list with no Value children gives an
// empty vector; a Value without the Value attribute adds an empty string.
std::vector<std::string> ReadList(const pugi::xml_node& parameter) {
    const pugi::xml_node list = parameter.child(XMLElements::ListValue);
    if (!list) Fail(std::string("parameter ") + parameter.attribute(XMLAttributes::Name).value() + " has no list");
    std::vector<std::string> values;
    for (const pugi::xml_node& value : list.children(XMLElements::Value)) values.emplace_back(value.attribute(XMLAttributes::Value).value());
    return values;
}

// The value of the Attribute child named `name` of a StructuredValue, or "".
std::string AttributeOf(const pugi::xml_node& structured, const char* name) {
    // A null node, such as a missing StructuredValue, has no children, so the result is then
    // empty.
    for (const pugi::xml_node& attribute : structured.children(XMLElements::Attribute)) {
        // The first Attribute child with a matching name wins; later duplicates are ignored.
        if (std::string_view(attribute.attribute(XMLAttributes::Name).value()) == name) return attribute.attribute(XMLAttributes::Value).value();
    }
    return {};
}

void ReadMissingValues(const pugi::xml_node& parameters, ExecutionRequirements& requirements) {
    for (const pugi::xml_node& parameter : parameters.children(XMLElements::Parameter)) {
        const std::string_view name = parameter.attribute(XMLAttributes::Name).value();
        // A repeated parameter replaces the earlier list, because the vector is assigned rather
        // than appended to.
        if (name == XMLEntities::ExcludeUMissField) {
            requirements.excludeUserMissing = ReadList(parameter);
        } else if (name == XMLEntities::ListwiseDelete) {
            requirements.listwiseDelete = ReadList(parameter);
        } else if (name == XMLEntities::WeightFeild) {
            // A missing StructuredValue leaves both names empty, which the field-name check then
            // refuses; only the Round adjustment is accepted.
            const pugi::xml_node structured = parameter.child(XMLElements::StructuredValue);
            requirements.weightField = AttributeOf(structured, XMLEntities::Field_Name);
            requirements.weightAdjustment = AttributeOf(structured, XMLEntities::FreqWeightAdj);
            if (requirements.weightField.empty()) Fail("the frequency weight names no field");
            if (requirements.weightAdjustment != XMLEntities::Round) Fail("unknown weight adjustment \"" + requirements.weightAdjustment + "\"");
        } else {
            Fail("unknown missing-value parameter \"" + std::string(name) + "\"");
        }
    }
}

void ReadEncoding(const pugi::xml_node& parameters, ExecutionRequirements& requirements) {
    for (const pugi::xml_node& parameter : parameters.children(XMLElements::Parameter)) {
        const std::string_view name = parameter.attribute(XMLAttributes::Name).value();
        // Every encoding parameter must be RequiredFields; an empty or absent ListValue adds no
        // fields.
        if (name != XMLEntities::RequiredFields) Fail("unknown encoding parameter \"" + std::string(name) + "\"");
        for (const pugi::xml_node& structured : parameter.child(XMLElements::ListValue).children(XMLElements::StructuredValue)) {
            RequiredField field{AttributeOf(structured, XMLEntities::Field_Name), AttributeOf(structured, XMLEntities::CatEncode),
                                AttributeOf(structured, XMLEntities::Rename)};
            if (field.field.empty()) Fail("a required field has no name");
            // The encoding must be one of ordinal, nominal or none; an absent CatEncode attribute
            // gives an empty text and is refused here.
            if (field.encoding != XMLEntities::Ordinal && field.encoding != XMLEntities::Nominal && field.encoding != XMLEntities::None) {
                Fail("unknown category encoding \"" + field.encoding + "\" of field \"" + field.field + "\"");
            }
            // Fields are appended in document order across all encoding operations, and that order
            // becomes the delivery order.
            requirements.requiredFields.push_back(std::move(field));
        }
    }
}

}  // namespace

ExecutionRequirements ParseExecutionRequirements(std::string_view xml) {
    pugi::xml_document doc;
    // load_buffer takes the text by pointer and length, so the view need not be zero-terminated.
    if (!doc.load_buffer(xml.data(), xml.size())) Fail("the document is not well-formed XML");
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != XMLElements::Execution) Fail("unexpected root element <" + std::string(root.name()) + ">");
    ExecutionRequirements requirements;
    // Records whether any encoding operation was seen; missing-value operations may be absent.
    bool encoding = false;
    for (const pugi::xml_node& operation : root.children(XMLElements::Operation)) {
        const std::string_view component = operation.attribute(XMLAttributes::ComponentId).value();
        // A missing Parameters child is a null node, so the reader then finds no parameters and
        // changes nothing.
        const pugi::xml_node parameters = operation.child(XMLElements::Parameters);
        if (component == XMLEntities::MissingID) {
            ReadMissingValues(parameters, requirements);
        } else if (component == XMLEntities::EncodingID) {
            ReadEncoding(parameters, requirements);
            encoding = true;
        } else {
            Fail("unknown operation \"" + std::string(component) + "\"");
        }
    }
    if (!encoding) Fail("no encoding operation names the fields to deliver");
    return requirements;
}
