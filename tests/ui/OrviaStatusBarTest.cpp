// The main frame's status bar: per-pane fonts (the macro indicator's bold
// Arial "M", the default font elsewhere, a face set and reset, a font given
// as a logical-font record), texts shown at once or at the pane's next
// refresh, and the progress shown over the position pane while a long
// operation runs.

#include "ui/OrviaStatusBar.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"

#include "support/WidgetApplication.h"

#include <QLabel>
#include <QProgressBar>

#include <cstring>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace ids = orvia::ui;

class StatusBarPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "ToolBar", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_frame = std::make_unique<CMainFrameWnd>(m_core);
        ASSERT_TRUE(m_frame->OnCreate());
        m_frame->resize(1000, 600);
        m_frame->show();
        m_bar = m_frame->GetStatusBar();
        ASSERT_NE(m_bar, nullptr);
    }

    orvia::CMainFrame m_core;
    std::unique_ptr<CMainFrameWnd> m_frame;
    COrviaStatusBar* m_bar = nullptr;
};

TEST_F(StatusBarPanes, TheMacroIndicatorHasItsOwnFontAndTheOthersTheDefault)
{
    const int macro = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_MACRO);
    ASSERT_GE(macro, 0);
    EXPECT_EQ(m_bar->GetPaneText(macro), QStringLiteral("M"));
    const QFont font = m_bar->GetPaneFont(macro);
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(m_bar->GetPaneLabel(macro)->font(), font) << "the pane is drawn in it";

    const int lock = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    EXPECT_FALSE(m_bar->GetPaneRecord(lock)->font.has_value());
    EXPECT_EQ(m_bar->GetPaneFont(lock), COrviaStatusBar::DefaultFont());
    EXPECT_EQ(COrviaStatusBar::DefaultFont().family(), QStringLiteral("MS Shell Dlg"));
    EXPECT_EQ(COrviaStatusBar::DefaultFont().pixelSize(), 12);
}

TEST_F(StatusBarPanes, AFaceIsSetOnAPaneAndAResetTakesItAway)
{
    const int lock = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    struct Case
    {
        int height;
        int weight;
        int pixels;
        int expectedWeight;
    };
    for (const Case& c : {Case{-16, 700, 16, 700}, Case{20, 0, 20, 400}, Case{0, 1200, 12, 900}}) {
        ASSERT_TRUE(m_bar->SetPaneFontFace(lock, QStringLiteral("DejaVu Sans"), c.height, c.weight));
        const QFont font = m_bar->GetPaneFont(lock);
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.height;
        EXPECT_EQ(static_cast<int>(font.weight()), c.expectedWeight) << c.weight;
        EXPECT_EQ(m_bar->GetPaneLabel(lock)->font(), font);
    }
    EXPECT_TRUE(m_bar->ResetPane(lock));
    EXPECT_EQ(m_bar->GetPaneFont(lock), COrviaStatusBar::DefaultFont());
    EXPECT_FALSE(m_bar->SetPaneFontFace(99, QStringLiteral("Arial"), 10, 400)) << "no such pane";
}

TEST_F(StatusBarPanes, ALogicalFontIsInstalledAndGivenBackByteForByte)
{
    const int lock = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    orvia::LogFontA font;
    font.lfHeight = -18;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 1;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(m_bar->SetPaneLogFont(lock, font));
    const QFont installed = m_bar->GetPaneFont(lock);
    EXPECT_EQ(installed.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(installed.pixelSize(), 18);
    EXPECT_EQ(installed.weight(), QFont::Bold);
    EXPECT_TRUE(installed.italic());
    EXPECT_EQ(m_bar->GetPaneLabel(lock)->font(), installed);
    const orvia::LogFontA back = m_bar->GetPaneLogFont(lock);
    EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0) << "the record as it was given";
    EXPECT_FALSE(m_bar->SetPaneLogFont(99, font)) << "no such pane";

    // A pane's font set as a font: its record says the same font.
    ASSERT_TRUE(m_bar->SetPaneFont(lock, COrviaStatusBar::DefaultFont()));
    const orvia::LogFontA made = m_bar->GetPaneLogFont(lock);
    EXPECT_EQ(made.lfHeight, -12);
    EXPECT_EQ(made.lfWeight, 400);
    EXPECT_STREQ(made.lfFaceName, "MS Shell Dlg");
    EXPECT_EQ(COrviaStatusBar::FontOf(made), COrviaStatusBar::FontOf(COrviaStatusBar::LogFontOf(COrviaStatusBar::DefaultFont())));
}

TEST_F(StatusBarPanes, ATextSetWithoutItsRepaintShowsAtThePanesNextRefresh)
{
    const int lock = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    const QLabel* label = m_bar->GetPaneLabel(lock);
    ASSERT_TRUE(m_bar->SetPaneTextW(lock, QStringLiteral("LATER"), false));
    EXPECT_EQ(m_bar->GetPaneText(lock), QStringLiteral("LATER")) << "the record has it";
    EXPECT_NE(label->text(), QStringLiteral("LATER")) << "not shown yet";
    m_bar->RefreshPane(lock);
    EXPECT_EQ(label->text(), QStringLiteral("LATER"));
    EXPECT_TRUE(m_bar->SetPaneTextW(lock, QStringLiteral("LATER"), true)) << "the same text answers true";

    ASSERT_TRUE(m_bar->SetPaneTextW(0, QStringLiteral("Message"), false));
    ASSERT_TRUE(m_bar->SetPaneTextW(lock, QStringLiteral("LOCK"), false));
    m_bar->RefreshPane(-1);
    EXPECT_EQ(m_bar->GetPaneLabel(0)->text(), QStringLiteral("Message")) << "-1 refreshes every pane";
    EXPECT_EQ(label->text(), QStringLiteral("LOCK"));
    EXPECT_FALSE(m_bar->SetPaneTextW(99, QStringLiteral("x"))) << "no such pane";

    CStatusPaneInfo record;
    COrviaStatusBar::SetPaneRecordText(record, QStringLiteral("text"));
    EXPECT_EQ(record.text, QStringLiteral("text"));
    COrviaStatusBar::SetPaneRecordText(record, QString());
    EXPECT_TRUE(record.text.isEmpty());
}

TEST_F(StatusBarPanes, ProgressShowsOverThePositionPaneUntilItEnds)
{
    QProgressBar* progress = m_bar->GetProgressControl();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(m_bar->SetProgressRange(0));
    ASSERT_TRUE(m_bar->SetProgressRange(50));
    m_bar->SetShowProgress(true);
    m_bar->SendProgress(20);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->value(), 20);
    EXPECT_EQ(progress->maximum(), 50);
    const QLabel* position = m_bar->GetPaneLabel(m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION));
    EXPECT_EQ(progress->geometry(), position->geometry());
    m_bar->SendProgress(80);
    EXPECT_EQ(progress->value(), 50) << "held inside the range";

    // A resize keeps it over the pane.
    m_frame->resize(800, 600);
    m_bar->resize(800, m_bar->height());
    EXPECT_EQ(progress->geometry(), position->geometry());

    m_bar->EndProgress();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->value(), 0);
    EXPECT_FALSE(m_bar->IsProgressShown());
}

} // namespace

namespace {

TEST_F(StatusBarPanes, ColoursHighlightFormatAndTheIndicatorsAppliedAgain)
{
    const int lock = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    int32_t text = 0;
    int32_t background = 0;
    EXPECT_FALSE(m_bar->GetPaneColors(99, &text, &background)) << "no such pane";
    ASSERT_TRUE(m_bar->SetPaneColors(lock, 0x0000FF, 0x00FFFF));
    ASSERT_TRUE(m_bar->GetPaneColors(lock, &text, &background));
    EXPECT_EQ(text, 0x0000FF);
    EXPECT_EQ(background, 0x00FFFF);

    ASSERT_TRUE(m_bar->HighlightPane(lock, 0x00FF00));
    const QFont font = m_bar->GetPaneFont(lock);
    EXPECT_EQ(font.family(), COrviaStatusBar::DefaultFont().family());
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Bold);
    ASSERT_TRUE(m_bar->GetPaneColors(lock, &text, &background));
    EXPECT_EQ(background, 0x00FF00);

    EXPECT_EQ(m_bar->GetPaneTextFormat(lock), 0u);
    ASSERT_TRUE(m_bar->SetTextFormat(lock, COrviaStatusBar::kFormatCentre | COrviaStatusBar::kFormatNoPrefix));
    EXPECT_EQ(m_bar->GetPaneTextFormat(lock), COrviaStatusBar::kFormatCentre | COrviaStatusBar::kFormatNoPrefix);
    EXPECT_TRUE(m_bar->GetPaneLabel(lock)->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(m_bar->SetTextFormat(-1, 0));

    m_bar->SetPaneText(lock, QStringLiteral("LOCKED"));
    const int count = m_bar->GetPaneCount();
    ASSERT_TRUE(m_bar->ReapplyIndicators());
    EXPECT_EQ(m_bar->GetPaneCount(), count);
    EXPECT_EQ(m_bar->GetPaneLabel(lock)->text(), QStringLiteral("LOCKED")) << "the records stay";
    EXPECT_EQ(m_bar->GetPaneLabel(lock)->font(), font);
    EXPECT_FALSE(COrviaStatusBar().ReapplyIndicators()) << "no indicators kept";
}

} // namespace
