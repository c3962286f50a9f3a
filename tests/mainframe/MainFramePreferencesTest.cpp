// The main frame's preferences as the program loads them: the canvas
// standard, the safe-title area that follows a new resolution, refused
// sizes, asset folders, and the main frame as the message file's frame.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/ports/CanvasView.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using MainFramePreferencesTest = MainFrameTest;

// A canvas view whose render context holds at most 2048 x 2048.
class SmallContextView : public ICanvasView
{
public:
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override { return false; }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t) override {}
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    bool IsFrameBufferPlaying() const override { return false; }
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t* width, int32_t* height) const override
    {
        *width = 2048;
        *height = 2048;
        return true;
    }
};

TEST_F(MainFramePreferencesTest, FirstStartGivesTheStandardOf720By486)
{
    const CS standard = frame->GetCanvasStandard();
    EXPECT_EQ(standard.width, 720);
    EXPECT_EQ(standard.height, 486);
    EXPECT_FLOAT_EQ(standard.frameRate, 29.97f);
    // Pixel aspect 0: the built-in standard's for that size.
    EXPECT_DOUBLE_EQ(standard.GetPixelAspect(), CS::ForSize(720, 486).GetPixelAspect());
}

TEST_F(MainFramePreferencesTest, SafeTitleAreaFollowsANewResolution)
{
    frame->SetSafeTitleArea({36.0f, 24.0f, 648.0f, 438.0f});
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 1920);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 1080);
    frame->SerializePreferences(true);
    const CMainFrame::SafeTitleArea area = frame->GetSafeTitleArea();
    EXPECT_EQ(area.left, 96.0f);
    EXPECT_EQ(area.top, 53.3333321f);
    EXPECT_EQ(area.width, 1728.0f);
    EXPECT_EQ(area.height, 973.333313f);
    EXPECT_EQ(frame->GetCanvasStandard().width, 1920);
}

TEST_F(MainFramePreferencesTest, SizesBelowOneAndBeyondTheContextAreRefused)
{
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 0);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 720);
    EXPECT_EQ(frame->Preferences().ResolutionWidth(), 720);

    SmallContextView view;
    ScopedService<ICanvasView> viewService(&view);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 3840);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 2160);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 720);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 1280);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 720);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 1280);
}

TEST_F(MainFramePreferencesTest, MessageFolderAndAssetResolutionGoThroughThePreferences)
{
    EXPECT_EQ(frame->GetMessageDirectory(), messageFolder);
    const QString file = WriteMessageBytes(QStringLiteral("logo.tga"), "x");
    QString name = QStringLiteral("[logo.tga]");
    EXPECT_TRUE(frame->ResolveAssetPath(name, QStringLiteral("MESSAGES")));
    EXPECT_EQ(name, file);
    EXPECT_TRUE(frame->GetAssetDirectory(QStringLiteral("NO SUCH KIND")).isEmpty());
}

TEST_F(MainFramePreferencesTest, TheMainFrameAnswersTheMessageFile)
{
    ScopedService<IMessageFrame> frameService(frame.get());
    frame->Preferences().Set(PrefInt::AutoIncrementOnSave, 0);
    EXPECT_FALSE(document->Frame().GetAdvanceAfterSave());
    frame->Preferences().Set(PrefInt::UseAlphanumericMessages, 2);
    EXPECT_TRUE(document->Frame().IsNamedMessageMode());
    // The window's play-out mode reaches the document through the main frame.
    EXPECT_FALSE(document->Frame().IsPlayoutMode());
    window.playout = true;
    EXPECT_TRUE(document->Frame().IsPlayoutMode());
}

} // namespace
} // namespace orvia::test
