#include "core/errors/ErrorBoxes.h"
#include "core/errors/ErrorNames.h"
#include "core/errors/MessageTexts.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orvia {
namespace {

TEST(CopyStringNTest, CopiesWithinTheSizeAndAlwaysTerminates)
{
    struct Case
    {
        const char* source;
        int32_t size;
        int32_t copied;
        const char* result;
    };
    const Case cases[] = {
        {"abcdef", 4, 3, "abc"}, {"abc", 10, 3, "abc"}, {"abc", 1, 0, ""}, {"", 5, 0, ""}, {nullptr, 5, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CopyStringN(buffer, c.size, c.source), c.copied) << c.size;
        EXPECT_STREQ(buffer, c.result);
    }
    char untouched[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(CopyStringN(untouched, 0, "abc"), 0);
    EXPECT_EQ(CopyStringN(untouched, -3, "abc"), 0);
    EXPECT_EQ(untouched[0], 'x');
}

TEST(MessageTextsTest, LoadResStringGivesTheNumberedTextOrNothing)
{
    char buffer[64];
    EXPECT_EQ(LoadResString(kMsgMacroLoadFailed, buffer, sizeof buffer), 27);
    EXPECT_STREQ(buffer, "Macro load failed: 0x%x, %s");
    EXPECT_EQ(LoadResString(kMsgMacroLoadFailed, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Macro");
    EXPECT_EQ(LoadResString(77, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(MessageText(77), nullptr);
}

TEST(ErrorNamesTest, EveryFamilyHasItsNamesAndOtherCodesNone)
{
    struct Case
    {
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0xA0019000u, "Resource Section"}, {0xA0019102u, "Overflow"},     {0xA001A100u, "FileGroup"},
        {0xA001A101u, "Host Not Found"},   {0xA001A105u, "Access Denied"}, {0xA001A109u, "Filename Too Long"},
        {0xA001A10Au, ""},                 {0xA001F104u, "Abort"},         {0xA001F201u, "Macro - No Engine"},
        {0xA001F20Eu, "Macro Executing"},  {0xA001F20Fu, ""},              {0u, ""},
        {0x80004005u, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetErrorName(c.code), c.name) << std::hex << c.code;
}

// The boxes as the prompt service receives them on a headless run.
class ErrorBoxesTest : public ::testing::Test
{
protected:
    ErrorBoxesTest() : m_wasHeadless(orvia::ServiceOrDefault<PromptService>().IsHeadless())
    {
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<PromptService>().SetLogSink([this](int32_t, const std::string& line) { m_lines.push_back(line); });
    }
    ~ErrorBoxesTest() override
    {
        orvia::ServiceOrDefault<PromptService>().SetLogSink(nullptr);
        orvia::ServiceOrDefault<PromptService>().SetHeadless(m_wasHeadless);
    }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    bool m_wasHeadless;
    std::vector<std::string> m_lines;
};

TEST_F(ErrorBoxesTest, HeadlessResErrorBoxIsLoggedThroughThePromptService)
{
    ResErrorBox(kMsgMacroLoadFailed, 0x80004005u, "a.mac");
    EXPECT_TRUE(Logged("Macro load failed: 0x80004005, a.mac"));
    EXPECT_TRUE(Logged("Prompt OK'd"));
}

TEST_F(ErrorBoxesTest, BoxesCarryTheErrorIconAndTheirTexts)
{
    PromptCollector collector;
    ResErrorBox(kMsgMacroLoadFailed, 0x80004005u, "a.mac");
    ResErrorBox(77);
    ErrorBox("%s", std::string(2000, 'q').c_str());
    // Outside text with conversions in it stays text.
    ErrorBox("Cannot read %s", "%s%n%x.mac");
    const std::vector<PromptRecord> records = collector.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].text, QStringLiteral("Macro load failed: 0x80004005, a.mac"));
    EXPECT_EQ(records[0].icon, PromptIcon::Error);
    EXPECT_EQ(records[0].buttons, PromptButtons::OK);
    EXPECT_EQ(records[1].text, QStringLiteral("No resource string for id: 77, lib: "));
    EXPECT_EQ(records[1].icon, PromptIcon::Error);
    EXPECT_EQ(records[2].text, QString(kErrorBoxTextSize - 1, QLatin1Char('q')));
    EXPECT_EQ(records[3].text, QStringLiteral("Cannot read %s%n%x.mac"));
}

TEST_F(ErrorBoxesTest, FatalErrorShowsItsTitleAndEndsTheProcessWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            orvia::ServiceOrDefault<PromptService>().SetLogSink([](int32_t, const std::string& line) {
                if (line.find("Orvia Error - Terminating: Hard Error - Main Window should exist by now") !=
                    std::string::npos)
                    std::fputs("fatal box shown\n", stderr);
            });
            FatalError("Hard Error - Main Window should exist by now");
        },
        ::testing::ExitedWithCode(255), "fatal box shown");
}

} // namespace
} // namespace orvia
