/*
 * Turns the planner's result text into the stored document. It renames the root and gives it fixed
 * namespace attributes, keeps only the models and the extension, and puts the exported data model
 * first. It reduces the extension to the NPAROutput element and renumbers field indices through
 * FieldIndexMap, so copies are dropped or take their source's index. AssembleResultText first
 * tries the long-row cut. It falls back to parsing the whole text when no rows are cut or the cut
 * path fails. AssembleAsideText takes rows that were set aside earlier.
 */
#include "ResultAssembly.h"

#include <sstream>
#include <vector>

#include "AlgorithmIndexRewrite.h"
#include "FieldIndexMap.h"
#include "LongRowSplice.h"
#include "algcore/MCPMMLExporter.h"
#include "output/DocumentIds.h"

namespace {

using Element = hostsvc::XMLElement;

void SetRootAttributes(Element root) {
    root.setName("StatXML");
    root.removeAttributes();
    // Removing the attributes first means none of the planner's root attributes survive.
    root.addAttribute("xmlns", document_ids::kNamespace);
    root.addAttribute("xmlns:xsi", document_ids::kSchemaInstance);
    root.addAttribute("version", "1.0");
    root.addAttribute("xsi:schemaLocation", document_ids::kSchemaLocation);
}

// The exported data model as text, its element tree released before the planner's document is
// parsed.
std::string ExportedDataModel(const MCVarList& vars, const FieldIndexMap& map) {
    // Only the exported indices are passed, so the unencoded copies are absent from the data
    // model.
    auto dictionary = MCPMMLExporter::ExportDataModel(vars, map.ExportedIndices());
    std::ostringstream text;
    WriteTree(text, nullptr, *dictionary, false);
    return std::move(text).str();
}

std::vector<Element> Children(Element parent, const char* name) {
    std::vector<Element> found;
    for (auto it = parent.getElementsDirect(name); it.hasMore();) found.push_back(it.next());
    return found;
}

// Keeps the named children, first the exported data model, then the model parts, then the
// first extension; everything else at the top goes.
void ArrangeRoot(Element root, Element extension, const std::string& exported) {
    std::vector<Element> kept = Children(root, "PMMLModel");
    for (Element model : Children(root, "DescriptiveModel")) kept.push_back(model);
    kept.push_back(extension);
    // Moving each kept element to the end in order leaves them as the last `keep` elements. The
    // removal then drops every non-element and the first `total - keep` elements. Example: 7
    // elements with 3 kept removes the first 4.
    for (Element part : kept) root.appendMove(part);
    const std::size_t keep = kept.size();
    std::size_t seen = 0;
    const std::size_t total = Children(root, "").size();
    root.removeChildrenIf([&](Element, bool isElement) { return !isElement || ++seen <= total - keep; });
    // The exported data model is appended and then moved to the front, but only when the append
    // added an element beyond the kept ones.
    if (root.appendFragment(exported)) {
        std::vector<Element> all = Children(root, "");
        if (all.size() > keep) root.prependMove(all.back());
    }
}

void ArrangeDataDictionary(Element dictionary, const FieldIndexMap& map) {
    dictionary.removeAttributes();
    // The field count is the exported count. DataFields without an exported position (copies and
    // unknown names) are removed, and the rest get their position as their index.
    dictionary.addAttribute("numberOfFields", int64_t{map.ExportedCount()});
    dictionary.removeChildrenIf([&](Element field, bool isElement) {
        if (!isElement || field.getName() != "DataField") return true;
        auto position = map.ExportedPosition(field.getAttribute("name"));
        if (!position) return true;
        field.removeAttribute("index");
        field.addAttribute("index", int64_t{*position});
        return false;
    });
}

void ArrangeFieldInfos(Element infos, const FieldIndexMap& map) {
    infos.removeAttributes();
    infos.removeChildrenIf([&](Element info, bool isElement) {
        if (!isElement || info.getName() != "FieldInfo") return true;
        int32_t mapped = 0;
        bool copy = false;
        // `copy` is set only when the index maps, so a FieldInfo is dropped only for a copy whose
        // source has a position. Unknown or unreadable indices stay as written.
        bool known = map.MapText(info.getAttribute("varIndex"), mapped, copy);
        if (copy) return true;
        if (known) {
            info.removeAttribute("varIndex");
            info.addAttribute("varIndex", int64_t{mapped});
        }
        return false;
    });
}

// The output holds its header, data dictionary, tests and field information, in that order;
// a part the planner left out is an empty dictionary or field information, or nothing.
void ArrangeOutput(Element output, const FieldIndexMap& map) {
    output.removeAttributes();
    Element header = output.getElement("Header");
    Element dictionary = output.getElement("DataDictionary");
    Element tests = output.getElement("NonParametricTests");
    Element infos = output.getElement("FieldInfos");
    std::vector<Element> kept;
    if (header.isValid()) kept.push_back(header);
    // A missing dictionary or field information is added empty, then moved into order with the
    // other parts.
    kept.push_back(dictionary.isValid() ? dictionary : output.addElement("DataDictionary"));
    if (tests.isValid()) kept.push_back(tests);
    kept.push_back(infos.isValid() ? infos : output.addElement("FieldInfos"));
    for (Element part : kept) output.appendMove(part);
    std::size_t seen = 0;
    const std::size_t total = Children(output, "").size();
    // This is the same trimming as in ArrangeRoot: only the kept parts remain, in kept order.
    output.removeChildrenIf([&](Element, bool isElement) { return !isElement || ++seen <= total - kept.size(); });

    // The dictionary is second when a header precedes it.
    ArrangeDataDictionary(kept[header.isValid() ? 1 : 0], map);
    if (tests.isValid()) {
        for (Element algorithm : Children(tests, "Algorithm")) RewriteAlgorithmIndices(algorithm, map);
    }
    ArrangeFieldInfos(kept.back(), map);
}

void ArrangeExtension(Element extension, Element output) {
    // Only the extender attribute is kept. The output is moved last, and every child before it is
    // removed.
    const std::string extender = extension.getAttribute("extender");
    extension.removeAttributes();
    extension.addAttribute("extender", extender);
    extension.appendMove(output);
    std::size_t seen = 0;
    const std::size_t total = Children(extension, "").size();
    extension.removeChildrenIf([&](Element, bool isElement) { return !isElement || ++seen < total; });
}

}  // namespace

std::unique_ptr<hostsvc::XMLDocument> AssembleResult(std::string& plannerText, const MCVarList& vars,
                                                     const std::map<std::string, std::string>& copies) {
    FieldIndexMap map(vars, copies);
    const std::string exported = ExportedDataModel(vars, map);
    auto doc = hostsvc::XMLDocument::parse(plannerText);
    // An unparsable text or one without NPAROutput returns nothing and leaves `plannerText` intact
    // for the caller.
    if (!doc->isValid()) return nullptr;
    Element root = doc->getRootElement();
    Element extension = root.getElement("Extension");
    Element output = extension.getElement("NPAROutput");
    if (!output.isValid()) return nullptr;
    // The planner's text is freed only after the document is known to be usable.
    std::string().swap(plannerText);

    SetRootAttributes(root);
    ArrangeRoot(root, extension, exported);
    ArrangeExtension(extension, output);
    ArrangeOutput(output, map);
    return doc;
}

namespace {

// The assembled skeleton with the cut rows back in place; nothing when a mark is not the cut's
// alone or the skeleton is not a result document.
std::optional<std::string> AssembleCut(CutRows& cut, const MCVarList& vars, const std::map<std::string, std::string>& copies) {
    // When a mark is not the cut's alone, the caller falls back to the whole text.
    if (!MarksAlone(cut)) return std::nullopt;
    auto doc = AssembleResult(cut.skeleton, vars, copies);
    if (doc == nullptr) return std::nullopt;
    return SpliceRows(doc->doc2string(), cut);
}

}  // namespace

std::string AssembleResultText(std::string plannerText, const MCVarList& vars,
                               const std::map<std::string, std::string>& copies, std::size_t minRowLength) {
    {
        // The cut rows are views into `plannerText`, which stays intact if this path fails.
        CutRows cut = CutLongRows(plannerText, minRowLength);
        if (!cut.rows.empty()) {
            if (auto whole = AssembleCut(cut, vars, copies)) return std::move(*whole);
        }
    }
    // The assembled document is the planner's with a data model of its own and elements moved:
    // about as long, so room for it is reserved from the planner's length rather than measured.
    const std::size_t expectedSize = plannerText.size() + plannerText.size() / 8 + 65536;
    auto doc = AssembleResult(plannerText, vars, copies);
    // A text that cannot be assembled is stored as the planner wrote it.
    if (doc == nullptr) return plannerText;
    return doc->doc2string(expectedSize);
}

std::string AsideMark() { return LongRowMark(0); }

std::optional<std::string> AssembleAsideText(std::string skeleton, const LongTextAside& aside, const MCVarList& vars,
                                             const std::map<std::string, std::string>& copies) {
    // The rows and the mark come from the aside, and AssembleCut then checks that the skeleton
    // holds each mark once.
    CutRows cut{std::move(skeleton), aside.Rows(), aside.Mark()};
    return AssembleCut(cut, vars, copies);
}
