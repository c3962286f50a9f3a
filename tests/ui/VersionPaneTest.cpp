// The version pane of the main window's status bar doubles as a state line
// of the canvas view's frame buffer: at each idle update the first that
// holds of the buffer's error, its state line (blue when it ends with "!",
// light red otherwise) and its preview ("VGA Preview of Frame <frame>", in
// green) is shown; with none of them the version text comes back in the
// pane's own colour.

#include "EditorTestSupport.h"

#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/prompt/PromptService.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "ui/ports/KeyboardLocks.h"
#include "ui/ports/PlaylistWindows.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const CS kVersionPaneCanvas(720, 486, 1, 1, 0, 0, 29.97f);

class VersionPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kVersionPaneCanvas);
        m_core = std::make_unique<orvia::CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_window->show();
        m_view = new CMfcglView(&m_editor->Document());
        m_window->AddCanvasView(m_view);
        m_buffer = m_view->GetFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        m_bar = m_window->GetStatusBar();
        m_pane = m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_VERSION);
        ASSERT_GE(m_pane, 0);
    }
    void TearDown() override
    {
        if (m_buffer) {
            m_buffer->SetPreview(false);
            m_buffer->SetErrorMessage(QString());
        }
        if (m_view)
            m_view->DetachDocument();
        m_window.reset();
        m_core.reset();
        m_editor.reset();
    }

    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    CMfcglView* m_view = nullptr; // owned by its child window
    orvia::CFrameBuffer* m_buffer = nullptr;
    COrviaStatusBar* m_bar = nullptr;
    int m_pane = -1;
};

TEST_F(VersionPane, TheBuffersStateLinesShowInTheirColoursFirstMatchFirst)
{
    m_window->OnIdleUpdate();
    const QString version = m_bar->GetPaneText(m_pane);
    const int32_t versionColour = m_bar->GetPaneTextColor(m_pane);
    ASSERT_FALSE(version.isEmpty());

    struct Case
    {
        const char* name;
        const char* error;
        const char* state;
        bool preview;
        QString text; // empty: the version text
        int32_t colour;
    };
    const Case cases[] = {
        {"an error first", "No output", "Paused for Keypress", true, QStringLiteral("No output"),
         orvia::ui::kColorLightRed},
        {"a state line", "", "Paused for Keypress", true, QStringLiteral("Paused for Keypress"),
         orvia::ui::kColorLightRed},
        {"a state line ending with !", "", "Preload complete!", true, QStringLiteral("Preload complete!"),
         orvia::ui::kColorBlue},
        {"the preview", "", "", true, QStringLiteral("VGA Preview of Frame 12"), orvia::ui::kColorGreen},
        {"nothing of the buffer's", "", "", false, QString(), versionColour},
    };
    m_view->SetCurrentFrame(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer->SetErrorMessage(QString::fromLatin1(c.error));
        m_buffer->StoreStatusText(QString::fromLatin1(c.state));
        m_buffer->SetPreview(c.preview);
        m_window->OnIdleUpdate();
        EXPECT_EQ(m_bar->GetPaneText(m_pane), c.text.isEmpty() ? version : c.text);
        EXPECT_EQ(m_bar->GetPaneTextColor(m_pane), c.colour);
    }
}

TEST_F(VersionPane, ThePreviewFollowsTheViewsFrameAndEndsWithThePreviewMode)
{
    m_buffer->SetPreview(true);
    m_view->SetCurrentFrame(3);
    m_window->OnIdleUpdate();
    EXPECT_EQ(m_bar->GetPaneText(m_pane), QStringLiteral("VGA Preview of Frame 3"));
    m_view->SetCurrentFrame(40);
    m_window->OnIdleUpdate();
    EXPECT_EQ(m_bar->GetPaneText(m_pane), QStringLiteral("VGA Preview of Frame 40"));

    // Without a preview frame shown the main frame ends the buffer's preview.
    orvia::ScopedService<CTimelineDoc> document(&m_editor->Document());
    m_core->SetPreviewMode(0);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(m_bar->GetPaneText(m_pane).startsWith(QStringLiteral("VGA Preview")));
}

class CapsLockOn : public orvia::ui::IKeyboardLocks
{
public:
    bool IsCapsLockOn() const override { return true; }
    bool IsNumLockOn() const override { return false; }
};

// A playlist subsystem whose running line cannot be read.
class FailingPlaylists : public orvia::ui::IPlaylistWindows
{
public:
    std::vector<QMdiSubWindow*> PlaylistFrames() override { return {}; }
    void ShowClockTime(const std::function<orvia::TimeCodeValue()>&) override {}
    bool RunningLine(QString*) override { throw std::runtime_error("the playlist is gone"); }
};

TEST_F(VersionPane, AnUpdateThatFailsLeavesThePaneAndTheIdleWorkGoesOn)
{
    m_window->OnIdleUpdate();
    const QString version = m_bar->GetPaneText(m_pane);
    FailingPlaylists playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> service(&playlists);
    CapsLockOn locks;
    orvia::ScopedService<orvia::ui::IKeyboardLocks> lockService(&locks);
    m_buffer->StoreStatusText(QStringLiteral("Paused for Keypress"));
    EXPECT_NO_THROW(m_window->OnIdleUpdate());
    EXPECT_EQ(m_bar->GetPaneText(m_pane), version);
    EXPECT_TRUE(m_bar->GetPaneRecord(m_bar->CommandToIndex(orvia::cmd::ID_INDICATOR_CAPS))->enabled)
        << "the indicators after it are still kept";
    m_buffer->StoreStatusText(QString());
}

} // namespace
