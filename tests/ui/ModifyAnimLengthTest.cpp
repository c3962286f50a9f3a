// The animation length dialog as the transport bar's frame counter menu
// opens it: the 30-minute limit keeps the previous length, and the change
// flags follow the scaling choices and the end key frame question.

#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/ModifyAnimLengthDlg.h"
#include "ui/TransportBar.h"
#include "ui/controls/TimeCode.h"

#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ModifyAnimLength : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    }
    // Runs the dialog from the counter's menu; `fill` sets it up before OK.
    uint32_t RunFromMenu(const std::function<void(CModifyAnimLengthDlg&)>& fill, int32_t* length)
    {
        CTransportBar bar(nullptr, nullptr);
        bar.SetFrameRate(29.97f);
        QAction* item = bar.CounterMenu()->actions().value(0);
        EXPECT_NE(item, nullptr);
        EXPECT_EQ(item ? item->data().toUInt() : 0u, orvia::cmd::ID_MODIFY_ANIMATION_LENGTH);
        uint32_t flags = 0;
        bar.SetModifyLengthAnswer([&](CModifyAnimLengthDlg& dialog) {
            fill(dialog);
            dialog.accept();
            flags = dialog.AppliedFlags();
            *length = dialog.Length();
            return false; // accepted here already
        });
        if (item)
            item->trigger();
        return flags;
    }
};

TEST_F(ModifyAnimLength, TheLimitIsThirtyMinutesAtTheWholeRate)
{
    EXPECT_EQ(CModifyAnimLengthDlg::MaxLengthFrames(29.97f), 54000);
    EXPECT_EQ(CModifyAnimLengthDlg::MaxLengthFrames(25.0f), 45000);
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
    int32_t length = -1;
    RunFromMenu([](CModifyAnimLengthDlg& dialog) { dialog.LengthField()->SetFrames(31 * 60 * 30); }, &length);
    EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Maximum animation length is 30 minutes")});
    EXPECT_EQ(length, 0) << "the previous length is kept";
    answers->texts.clear();
    RunFromMenu([](CModifyAnimLengthDlg& dialog) { dialog.LengthField()->SetFrames(54000); }, &length);
    EXPECT_TRUE(answers->texts.isEmpty());
    EXPECT_EQ(length, 54000);
}

TEST_F(ModifyAnimLength, TheFlagsFollowTheChoicesAndTheQuestion)
{
    const struct
    {
        bool proportional;
        bool selected;
        int32_t answer;
        uint32_t flags;
        bool asked;
    } cases[] = {
        {true, false, orvia::IDYES, 16 | 2, false},
        {true, true, orvia::IDYES, 16 | 2 | 1, false},
        {false, false, orvia::IDYES, 16 | 8, true},
        {false, false, orvia::IDNO, 16, true},
        {false, true, orvia::IDYES, 16 | 8 | 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proportional << c.selected << c.answer);
        auto answers = std::make_shared<orvia::test::AnsweringPresenter>(c.answer);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
        int32_t length = -1;
        const uint32_t flags = RunFromMenu(
            [&](CModifyAnimLengthDlg& dialog) {
                EXPECT_TRUE(dialog.ProportionalBox()->isChecked()) << "on at first";
                EXPECT_TRUE(dialog.AllButton()->isChecked()) << "on at first";
                dialog.ProportionalBox()->setChecked(c.proportional);
                (c.selected ? dialog.SelectedButton() : dialog.AllButton())->setChecked(true);
            },
            &length);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(answers->texts.contains(QStringLiteral("Extend End Keyframe to Match Animation Length?")), c.asked);
    }
}

} // namespace
