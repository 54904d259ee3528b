/*
 * These tests check the page HtmlReport builds from kRunDocument and a RunRecord. The page has one
 * anchored section per test, each linked from the summary, and the tests appear in the order the
 * run plan asks for. The header shows the run details, the adjusted significances and the
 * homogeneous subsets. The page must stand alone, with no script or outside resource, and text
 * taken from the data must be shown as text.
 */
#include "host/present/report/HtmlReport.h"

#include <gtest/gtest.h>

#include "ResultFixture.h"

namespace {

// Overlapping matches count too, because each search restarts one character after the last hit.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

RunRecord Record() {
    RunRecord record;
    // The data file name contains angle brackets, so the escaping test has markup to look for.
    record.dataFile = "sprays <2>.csv";
    record.command = "npar run --data \"sprays <2>.csv\"";
    record.date = "2026-12-13 05:00 UTC";
    record.libraryVersion = "1.0.0.0";
    record.plan = kRunPlan;
    record.adjustment = Adjustment::Holm;
    record.messages = {"warning 220023: These fields were left out"};
    return record;
}

TEST(HtmlReport, OneSectionPerTestLinkedFromTheSummaryInTheOrderAsked) {
    const std::string page = HtmlReport(kRunDocument, Record());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Occurrences(page, "id=\"test-" + std::to_string(k) + "\""), 1u) << k;
        // Each test's anchor must be defined once and linked exactly twice.
        EXPECT_EQ(Occurrences(page, "href=\"#test-" + std::to_string(k) + "\""), 2u) << k;
    }
    // asked order: the chi-square first although the document holds the Wilcoxon test first
    EXPECT_LT(page.find("<h2>1. One-sample chi-square test</h2>"), page.find("<h2>2. One-sample Wilcoxon signed-rank test</h2>"));
    // header, adjusted significances and comparisons
    EXPECT_NE(page.find("<dt>Library version</dt><dd>1.0.0.0</dd>"), std::string::npos);
    EXPECT_NE(page.find("Holm adjustment over the tests of this run"), std::string::npos);
    EXPECT_NE(page.find("<th>Adj. sig.</th>"), std::string::npos);
    EXPECT_NE(page.find("homogeneous subset: A, B"), std::string::npos);
    EXPECT_NE(page.find("on its own: C"), std::string::npos);
    EXPECT_NE(page.find("warning 220023"), std::string::npos);
}

TEST(HtmlReport, StandsAloneAndEscapesWhatTheDataSay) {
    const std::string page = HtmlReport(kRunDocument, Record());
    // nothing to run and nothing to fetch
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http:"), std::string::npos);
    EXPECT_EQ(page.find("https:"), std::string::npos);
    // " src=" with its leading space catches any element that would load content from elsewhere.
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_NE(page.find("<style>"), std::string::npos);
    // a file name with markup stays text
    EXPECT_NE(page.find("sprays &lt;2&gt;.csv"), std::string::npos);
    // The raw name must not appear anywhere on the page, not even in the header where the data
    // file is named.
    EXPECT_EQ(page.find("sprays <2>"), std::string::npos);
}

}  // namespace
