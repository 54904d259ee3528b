/*
 * Turns a RunRecord into a small XML document and back, and stamps the current time in the
 * record's date format. RunRecordXml writes one <run> element with the header fields as
 * attributes, the command and each message as child text, and the plan nested under <plan>;
 * ParseRunRecord reads the same names back, so the two must change together.
 */
#include "host/present/RunRecord.h"

#include <pugixml.hpp>

#include <ctime>
#include <sstream>
#include <stdexcept>

std::string RunRecordXml(const RunRecord& record) {
    pugi::xml_document doc;
    auto run = doc.append_child("run");
    run.append_attribute("data") = record.dataFile.c_str();
    run.append_attribute("date") = record.date.c_str();
    run.append_attribute("hostVersion") = record.hostVersion.c_str();
    run.append_attribute("libraryVersion") = record.libraryVersion.c_str();
    run.append_attribute("adjust") = AdjustmentWord(record.adjustment).c_str();
    run.append_child("command").text() = record.command.c_str();
    for (const auto& message : record.messages) run.append_child("message").text() = message.c_str();
    // The plan arrives as text, so it is parsed here and copied in as elements; an empty plan, or
    // one that is not well-formed XML, leaves out the <plan> element without an error.
    pugi::xml_document plan;
    if (!record.plan.empty() && plan.load_string(record.plan.c_str()))
        run.append_child("plan").append_copy(plan.document_element());
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

RunRecord ParseRunRecord(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str()) || !doc.child("run")) throw std::runtime_error("it is not a run record (<run>)");
    const auto run = doc.child("run");
    RunRecord record;
    record.dataFile = run.attribute("data").value();
    record.date = run.attribute("date").value();
    record.hostVersion = run.attribute("hostVersion").value();
    record.libraryVersion = run.attribute("libraryVersion").value();
    // An adjustment word that AdjustmentNamed does not know falls back to no adjustment rather
    // than failing the parse.
    record.adjustment = AdjustmentNamed(run.attribute("adjust").value()).value_or(Adjustment::None);
    record.command = run.child("command").text().get();
    for (auto message : run.children("message")) record.messages.push_back(message.text().get());
    if (const auto plan = run.child("plan").first_child()) {
        std::ostringstream out;
        plan.print(out, "", pugi::format_raw);
        record.plan = out.str();
    }
    return record;
}

std::string CurrentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The time is broken down in UTC, matching the " UTC" the format appends; 32 bytes hold the 20
    // characters this format gives.
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M UTC", &utc);
    return buffer;
}
