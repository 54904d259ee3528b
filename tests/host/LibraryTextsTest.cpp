/*
 * These tests check the host helpers that turn cf_* library output into host values.
 * FetchSizedText calls a sized-buffer source and calls again with the size it reports.
 * ParseMessages reads the library's message document, and HasError and MessageLine work on its
 * result. ParseModuleInformation reads the module element. Every failure surfaces as a
 * LibraryError.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/cli/HostError.h"
#include "host/session/LibraryMessages.h"
#include "host/session/ModuleInformation.h"
#include "host/session/SizedText.h"

namespace {

// A library call that fills the buffer only when it is large enough, as the cf_* exports do.
struct SizedSource {
    std::string text;
    int calls = 0;
    // Each call is counted and reports the size it needs, including the terminating zero. If the
    // buffer is too small, it returns 13 and copies nothing.
    std::uint32_t operator()(char* buffer, std::uint64_t size, std::uint64_t* required) {
        ++calls;
        *required = text.size() + 1;
        if (*required > size) return 13;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return 0;
    }
};

TEST(SizedText, AsksAgainWithTheRequiredSize) {
    SizedSource small{"<short/>"};
    // std::ref makes the helper call this object, so calls can be read afterwards. "<short/>" fits
    // the first buffer, so one call is enough.
    EXPECT_EQ(FetchSizedText(std::ref(small), "call"), "<short/>");
    EXPECT_EQ(small.calls, 1);
    // 100000 characters do not fit the first buffer. The second call, with the reported size,
    // succeeds.
    SizedSource large{std::string(100000, 'x')};
    EXPECT_EQ(FetchSizedText(std::ref(large), "call"), large.text);
    EXPECT_EQ(large.calls, 2);
}

TEST(SizedText, FailuresNameTheCall) {
    // A result other than 0 and 13 ends the fetch at once, and the error names the call and the
    // result.
    const auto failing = [](char*, std::uint64_t, std::uint64_t* required) {
        *required = 0;
        return std::uint32_t{2};
    };
    EXPECT_THROW(
        {
            try {
                FetchSizedText(failing, "cf_component_getMessages");
            } catch (const LibraryError& error) {
                EXPECT_STREQ(error.what(), "cf_component_getMessages failed with result 2");
                throw;
            }
        },
        LibraryError);
    std::uint64_t asked = 4096;
    // Each call asks for twice the size of the one before, so calling again never catches up. The
    // fetch has to give up with a LibraryError.
    const auto growing = [&](char*, std::uint64_t, std::uint64_t* required) {
        *required = asked *= 2;
        return std::uint32_t{13};
    };
    EXPECT_THROW(FetchSizedText(growing, "call"), LibraryError);
}

TEST(LibraryMessages, ReadsTypesCodesAndArguments) {
    // Arguments are the element texts with entities decoded, so "&lt;3&gt;" becomes "<3>". The
    // library's " ," separator is kept as it is.
    const std::vector<HostMessage> messages = ParseMessages(
        "<Messages><Message type=\"2\" code=\"220021\"><Argument>x ,y</Argument><Argument>&lt;3&gt;</Argument></Message>"
        "<Message type=\"3\" code=\"220011\"/></Messages>");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, kMessageWarning);
    EXPECT_EQ(messages[0].code, 220021);
    EXPECT_EQ(messages[0].args, (std::vector<std::string>{"x ,y", "<3>"}));
    EXPECT_EQ(messages[1].type, kMessageError);
    EXPECT_TRUE(messages[1].args.empty());
    // HasError is true as soon as any message has the error type. A list holding only the warning
    // gives false.
    EXPECT_TRUE(HasError(messages));
    EXPECT_FALSE(HasError({messages[0]}));
    EXPECT_EQ(MessageLine(messages[1]).rfind("error 220011: ", 0), 0u);
    EXPECT_EQ(MessageLine(messages[0]).rfind("warning 220021: ", 0), 0u);
    EXPECT_TRUE(ParseMessages("<Messages/>").empty());
    // A root other than Messages is refused, and so is text that is not XML.
    EXPECT_THROW(ParseMessages("<Other/>"), LibraryError);
    EXPECT_THROW(ParseMessages("not xml"), LibraryError);
}

TEST(ModuleInformation, ReadsTheModuleElement) {
    const ModuleInformation info =
        ParseModuleInformation("<ModuleInformation><Module name=\"NPAR\" provider=\"p\" version=\"1.0.0.0\" copyright=\"c\"/></ModuleInformation>");
    EXPECT_EQ(info.name, "NPAR");
    EXPECT_EQ(info.provider, "p");
    EXPECT_EQ(info.version, "1.0.0.0");
    EXPECT_EQ(info.copyright, "c");
    EXPECT_THROW(ParseModuleInformation("<ModuleInformation/>"), LibraryError);
}

}  // namespace
