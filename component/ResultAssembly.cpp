#include "ResultAssembly.h"

#include <sstream>

#include "AlgorithmIndexRewrite.h"
#include "FieldIndexMap.h"
#include "algcore/MCPMMLExporter.h"
#include "output/DocumentIds.h"

namespace {

using Element = hostsvc::XMLElement;

void AddRootAttributes(Element root) {
    root.addAttribute("xmlns", document_ids::kNamespace);
    root.addAttribute("xmlns:xsi", document_ids::kSchemaInstance);
    root.addAttribute("version", "1.0");
    root.addAttribute("xsi:schemaLocation", document_ids::kSchemaLocation);
}

void AddExportedDataModel(Element root, const MCVarList& vars, const FieldIndexMap& map) {
    auto dictionary = MCPMMLExporter::ExportDataModel(vars, map.ExportedIndices());
    std::ostringstream text;
    WriteTree(text, nullptr, *dictionary, false);
    auto parsed = hostsvc::XMLDocument::parse(text.str());
    if (parsed->isValid()) root.copyElement(parsed->getRootElement());
}

void CopyAll(Element from, const char* name, Element to) {
    for (auto it = from.getElementsDirect(name); it.hasMore();) to.copyElement(it.next());
}

void AddDataDictionary(Element source, Element output, const FieldIndexMap& map) {
    Element dictionary = output.addElement("DataDictionary");
    dictionary.addAttribute("numberOfFields", int64_t{map.ExportedCount()});
    for (auto it = source.getElement("DataDictionary").getElementsDirect("DataField"); it.hasMore();) {
        Element field = it.next();
        auto position = map.ExportedPosition(field.getAttribute("name"));
        if (!position) continue;
        Element copy = dictionary.copyElement(field);
        copy.removeAttribute("index");
        copy.addAttribute("index", int64_t{*position});
    }
}

void AddTests(Element source, Element output, const FieldIndexMap& map) {
    Element tests = source.getElement("NonParametricTests");
    if (!tests.isValid()) return;
    Element copy = output.copyElement(tests);
    for (auto it = copy.getElementsDirect("Algorithm"); it.hasMore();) RewriteAlgorithmIndices(it.next(), map);
}

void AddFieldInfos(Element source, Element output, const FieldIndexMap& map) {
    Element infos = output.addElement("FieldInfos");
    for (auto it = source.getElement("FieldInfos").getElementsDirect("FieldInfo"); it.hasMore();) {
        Element info = it.next();
        int32_t mapped = 0;
        bool copy = false;
        bool known = map.MapText(info.getAttribute("varIndex"), mapped, copy);
        if (copy) continue;
        Element added = infos.copyElement(info);
        if (!known) continue;
        added.removeAttribute("varIndex");
        added.addAttribute("varIndex", int64_t{mapped});
    }
}

}  // namespace

bool AssembleResult(const std::string& plannerText, hostsvc::XMLDocument& statXml, const MCVarList& vars,
                    const std::map<std::string, std::string>& copies) {
    auto planner = hostsvc::XMLDocument::parse(plannerText);
    if (!planner->isValid()) return false;
    Element plannerRoot = planner->getRootElement();
    Element extension = plannerRoot.getElement("Extension");
    Element source = extension.getElement("NPAROutput");
    if (!source.isValid()) return false;

    FieldIndexMap map(vars, copies);
    Element root = statXml.getRootElement();
    AddRootAttributes(root);
    AddExportedDataModel(root, vars, map);
    CopyAll(plannerRoot, "PMMLModel", root);
    CopyAll(plannerRoot, "DescriptiveModel", root);
    Element newExtension = root.addElement("Extension");
    newExtension.addAttribute("extender", extension.getAttribute("extender"));
    Element output = newExtension.addElement("NPAROutput");
    Element header = source.getElement("Header");
    if (header.isValid()) output.copyElement(header);
    AddDataDictionary(source, output, map);
    AddTests(source, output, map);
    AddFieldInfos(source, output, map);
    return true;
}
