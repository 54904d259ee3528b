/*
 * Tests an output container that stores entries in memory and writes them to disk only on Commit.
 * Open hands out a CFContainerFile whose putEntry and close callbacks go back into the container.
 * Each entry's metadata element supplies the file name through its entryName attribute.
 * Commit(folder, inputs, cancel) writes each entry to folder/StatXML/<name> with a sibling .meta
 * file holding the metadata, and returns the written data paths. The tests cover refused names,
 * reopening, protected input files, cancellation, and failed writes that must leave the old files
 * and no temporary behind.
 */
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "host/cli/HostError.h"
#include "host/session/AtomicFile.h"
#include "host/session/OutputContainer.h"

namespace {

// Returns putEntry's result unchanged; these tests treat 0 as stored and 1 as refused, and the
// status output is discarded.
std::uint32_t Put(CFContainerFile* file, const std::string& metadata, const std::string& data) {
    std::int32_t status = 0;
    return file->putEntry(file->handle, nullptr, metadata.c_str(), data.data(), data.size(), &status);
}

std::string Metadata(const std::string& name) {
    // Builds the metadata element whose entryName attribute becomes the file name; a different
    // element name is refused, as the last check of the name test shows.
    return "<Metadata mediaType=\"application/vnd.qorv.stat+xml\" entryName=\"" + name + "\"/>";
}

TEST(OutputContainer, CommitWritesEntryAndMetadataOnly) {
    ScratchFolder scratch;
    OutputContainer container;
    CFContainerFile* file = container.Open();
    // The explicit length makes the string keep the embedded NUL and the bytes after it, so
    // reading the file back checks binary content rather than a C string.
    const std::string document("<StatXML>\0binary-safe</StatXML>", 30);
    ASSERT_EQ(Put(file, Metadata("NPARstatxml.xml"), document), 0u);
    std::int32_t status = 0;
    EXPECT_EQ(file->close(file->handle, &status), 0u);
    EXPECT_TRUE(container.Closed());
    EXPECT_EQ(ListTree(scratch.Path()), "");  // nothing before the commit
    // The empty list means there are no input files to protect.
    const auto written = container.Commit(scratch.Path() / "out", {});
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], scratch.Path() / "out/StatXML/NPARstatxml.xml");
    // The data file and its .meta sibling are the only files written; the folders above them are
    // created as needed.
    EXPECT_EQ(ListTree(scratch.Path()), "out\nout/StatXML\nout/StatXML/NPARstatxml.xml\nout/StatXML/NPARstatxml.xml.meta\n");
    EXPECT_EQ(ReadWhole(written[0]), document);
    EXPECT_EQ(ReadWhole(scratch.Path() / "out/StatXML/NPARstatxml.xml.meta"), Metadata("NPARstatxml.xml"));
}

TEST(OutputContainer, RefusesEntryNamesOutsideTheFolder) {
    // Covers a parent-relative path, a subfolder, an empty name, "..", and a leading dot; each is
    // refused with the same message and stores nothing.
    for (const std::string name : {"../x.xml", "a/b.xml", "", "..", ".hidden"}) {
        OutputContainer container;
        EXPECT_EQ(Put(container.Open(), Metadata(name), "x"), 1u) << name;
        EXPECT_NE(container.Problem().find("no usable file name"), std::string::npos) << name;
        EXPECT_TRUE(container.Entries().empty());
    }
    OutputContainer container;
    EXPECT_EQ(Put(container.Open(), "not xml", "x"), 1u);
    EXPECT_EQ(Put(container.Open(), "<Other entryName=\"a.xml\"/>", "x"), 1u);
}

TEST(OutputContainer, ReopeningDropsWhatWasStoredAndClosedRefusesMore) {
    OutputContainer container;
    CFContainerFile* file = container.Open();
    ASSERT_EQ(Put(file, Metadata("a.xml"), "1"), 0u);
    std::int32_t status = 0;
    file->close(file->handle, &status);
    // Once the file is closed, further puts through the same handle are refused.
    EXPECT_EQ(Put(file, Metadata("b.xml"), "2"), 1u);
    // Reopening discards the stored entry and clears the closed state.
    container.Open();
    EXPECT_TRUE(container.Entries().empty());
    EXPECT_FALSE(container.Closed());
}

TEST(OutputContainer, NeverOverwritesAnInputFile) {
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "StatXML");
    const std::filesystem::path input = scratch.Path() / "StatXML/NPARstatxml.xml";
    WriteWhole(input, "x,y\n1,2\n");
    OutputContainer container;
    ASSERT_EQ(Put(container.Open(), Metadata("NPARstatxml.xml"), "doc"), 0u);
    // Commit throws InputError before writing anything when a target equals a given input path, so
    // the input keeps its content and no .meta file appears.
    EXPECT_THROW(container.Commit(scratch.Path(), {input}), InputError);
    EXPECT_EQ(ReadWhole(input), "x,y\n1,2\n");
    EXPECT_EQ(ListTree(scratch.Path()), "StatXML\nStatXML/NPARstatxml.xml\n");
}

// Ctrl-C until the first rename cancels the run: the old document stays, no temporary is left.
TEST(OutputContainer, CancelBeforeTheRenameWritesNothing) {
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "StatXML");
    WriteWhole(scratch.Path() / "StatXML/NPARstatxml.xml", "old");
    OutputContainer container;
    ASSERT_EQ(Put(container.Open(), Metadata("NPARstatxml.xml"), "new"), 0u);
    int asked = 0;
    // The callback answers true on its first call, so Commit throws WriteCancelled; asked == 1
    // shows that it was asked exactly once.
    EXPECT_THROW(container.Commit(scratch.Path(), {}, [&] { return ++asked > 0; }), WriteCancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ListTree(scratch.Path()), "StatXML\nStatXML/NPARstatxml.xml\n");
    EXPECT_EQ(ReadWhole(scratch.Path() / "StatXML/NPARstatxml.xml"), "old");
    // A callback that answers false lets the same stored entry replace the old content.
    container.Commit(scratch.Path(), {}, [] { return false; });
    EXPECT_EQ(ReadWhole(scratch.Path() / "StatXML/NPARstatxml.xml"), "new");
}

// A failed write leaves no temporary file behind and the old content as it was.
TEST(OutputContainer, FailedCommitLeavesNoTemporaryFile) {
    ScratchFolder scratch;
    // A non-empty directory at the target path makes the replacement fail, and the error names
    // that path.
    std::filesystem::create_directories(scratch.Path() / "StatXML/NPARstatxml.xml/occupied");
    WriteWhole(scratch.Path() / "StatXML/NPARstatxml.xml.meta", "old");
    OutputContainer container;
    ASSERT_EQ(Put(container.Open(), Metadata("NPARstatxml.xml"), "doc"), 0u);
    try {
        container.Commit(scratch.Path(), {});
        FAIL() << "a directory was replaced by a file";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot replace " + (scratch.Path() / "StatXML/NPARstatxml.xml").string()), std::string::npos) << error.what();
    }
    // The old .meta file is still "old", and no temporary file is left in the listing.
    EXPECT_EQ(ListTree(scratch.Path()), "StatXML\nStatXML/NPARstatxml.xml\nStatXML/NPARstatxml.xml.meta\nStatXML/NPARstatxml.xml/occupied\n");
    EXPECT_EQ(ReadWhole(scratch.Path() / "StatXML/NPARstatxml.xml.meta"), "old");
}

}  // namespace
