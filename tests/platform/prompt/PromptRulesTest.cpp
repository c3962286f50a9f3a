// The rules every prompt follows: status kind and log level, shown icon,
// unattended answer and the answer's log line.

#include "platform/prompt/PromptRecord.h"
#include "platform/prompt/PromptRules.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(PromptRules, StatusKindAndLevelFollowTheRequestedIcon)
{
    struct Case
    {
        uint32_t type;
        StatusClass expected;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, {3, 7}},
        {MB_OK | MB_ICONSTOP, {4, 15}},
        {MB_YESNO | MB_ICONQUESTION, {1, 1}},
        {MB_OK, {2, 3}},
        {MB_OK | MB_ICONINFORMATION, {2, 3}},
    };
    for (const Case& c : cases) {
        const PromptRequest request = PromptRequest::FromType(QStringLiteral("x"), c.type);
        EXPECT_EQ(ClassifyPrompt(request.icon), c.expected) << "type 0x" << std::hex << c.type;
    }
}

TEST(PromptRules, PromptWithoutIconShowsTheIconOfItsButtonSet)
{
    struct Case
    {
        PromptButtons buttons;
        PromptIcon requested;
        PromptIcon shown;
    };
    const Case cases[] = {
        {PromptButtons::OK, PromptIcon::None, PromptIcon::Warning},
        {PromptButtons::OKCancel, PromptIcon::None, PromptIcon::Warning},
        {PromptButtons::YesNo, PromptIcon::None, PromptIcon::Question},
        {PromptButtons::YesNoCancel, PromptIcon::None, PromptIcon::Question},
        {PromptButtons::RetryCancel, PromptIcon::None, PromptIcon::None},
        {PromptButtons::AbortRetryIgnore, PromptIcon::None, PromptIcon::None},
        {PromptButtons::OK, PromptIcon::Error, PromptIcon::Error},
        {PromptButtons::YesNo, PromptIcon::Information, PromptIcon::Information},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownIcon(c.buttons, c.requested), c.shown) << static_cast<int>(c.buttons);
}

TEST(PromptRules, UnattendedAnswerIsTheGivenDefaultOrTheCancellingKeysAnswer)
{
    struct Case
    {
        PromptButtons buttons;
        int32_t defaultAnswer;
        int32_t expected;
    };
    const Case cases[] = {
        {PromptButtons::OK, 0, IDOK},
        {PromptButtons::OKCancel, 0, IDCANCEL},
        {PromptButtons::OKCancel, IDOK, IDOK},
        {PromptButtons::YesNo, 0, IDNO},
        {PromptButtons::YesNo, IDYES, IDYES},
        {PromptButtons::YesNoCancel, 0, IDCANCEL},
        {PromptButtons::YesNoCancel, IDNO, IDNO},
        {PromptButtons::RetryCancel, 0, IDCANCEL},
        {PromptButtons::RetryCancel, IDRETRY, IDRETRY},
        {PromptButtons::AbortRetryIgnore, 0, IDABORT},
        {PromptButtons::AbortRetryIgnore, IDIGNORE, IDIGNORE},
        // A default that is not one of the buttons is not used.
        {PromptButtons::OKCancel, IDYES, IDCANCEL},
        {PromptButtons::YesNo, IDOK, IDNO},
        {PromptButtons::OK, 99, IDOK},
    };
    for (const Case& c : cases) {
        PromptRequest request;
        request.buttons = c.buttons;
        request.defaultAnswer = c.defaultAnswer;
        EXPECT_EQ(UnattendedAnswer(request), c.expected)
            << "buttons " << static_cast<int>(c.buttons) << " default " << c.defaultAnswer;
    }
}

TEST(PromptRules, AnswersAreLoggedAsTheMessageLoopLogsThem)
{
    struct Case
    {
        int32_t answer;
        const char* text;
        int32_t level;
    };
    const Case cases[] = {
        {IDOK, "Prompt OK'd", 1},
        {IDCANCEL, "Prompt Canceled", 3},
        {IDYES, "Prompt result 6", 1},
        {IDNO, "Prompt result 7", 1},
        {IDABORT, "Prompt result 3", 1},
    };
    for (const Case& c : cases) {
        const AnswerLogLine line = DescribeAnswer(c.answer);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.level, c.level) << c.text;
    }
}

TEST(PromptRules, TypeWordGivesButtonsIconAndDefaultButton)
{
    const PromptRequest request = PromptRequest::FromType(
        QStringLiteral("Embed?"), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST, IDYES);
    EXPECT_EQ(request.text, QStringLiteral("Embed?"));
    EXPECT_EQ(request.buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(request.icon, PromptIcon::Question);
    EXPECT_EQ(request.defaultButton, 1);
    EXPECT_EQ(request.defaultAnswer, IDYES);

    EXPECT_EQ(PromptRequest::FromType(QString(), MB_RETRYCANCEL | MB_ICONHAND).icon, PromptIcon::Error);
    EXPECT_EQ(PromptRequest::FromType(QString(), 0x6).buttons, PromptButtons::OK) << "sets we never use";

    EXPECT_EQ(AnswersOf(PromptButtons::AbortRetryIgnore), (std::vector<int32_t>{IDABORT, IDRETRY, IDIGNORE}));
    EXPECT_TRUE(IsAnswerOf(PromptButtons::YesNoCancel, IDCANCEL));
    EXPECT_FALSE(IsAnswerOf(PromptButtons::YesNo, IDCANCEL));
}

} // namespace
} // namespace orvia
