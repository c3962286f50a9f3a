// The application's new-document commands and the canvas toggle: File >
// "&New" and "New 2&D Scene" clear the canvas a frame buffer plays on the
// canvas (or, without outputs, the canvas scene after asking); File > "New
// &Canvas" clears the canvas scene; "New &Playlist" replaces the open
// playlist; the style-sheet command does nothing; Window > "&Canvases"
// shows or hides the canvas window. The one canvas document lives for the
// whole run, so no command has to make it.

#include "app/OrviaApp.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "ui/MainFrameWnd.h"
#include "ui/texttools/WideFindReplace.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace {

// Change code 18's argument: the views draw again.
constexpr uint32_t kNewCanvasResumeRedraw = 1;

} // namespace

void COrviaApp::OnFileNew()
{
    CTimelineDoc* document = m_document.get();
    if (!document)
        return;
    if (orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr()) {
        // Only a frame buffer that plays the canvas itself has its canvas
        // cleared; while it plays anything else the command does nothing.
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber()));
        if (buffer && buffer->IsCanvasPlayActive()) {
            document->UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, nullptr);
            buffer->AddSceneToPlayMap(true, 0, true);
            buffer->ShowCurrentItem(false);
            document->UpdateAllViews(
                nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, kNewCanvasResumeRedraw), nullptr);
        }
    } else {
        document->ClearSceneCommand(false);
    }
    RestartFindReplace();
}

void COrviaApp::OnNewCanvas()
{
    if (!m_document)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_document->ClearSceneCommand(false);
    QApplication::restoreOverrideCursor();
    RestartFindReplace();
}

// The style sheet is made with the properties window: nothing to do here.
void COrviaApp::OnNewStyleSheet()
{
}

void COrviaApp::OnNewPlaylist()
{
    // The open playlist is asked to save and closes first; kept, no new one.
    m_shown.playlist = m_playlists && m_playlists->NewPlayList() != nullptr;
}

void COrviaApp::OnToggleCanvases()
{
    m_shown.canvas = !m_shown.canvas;
    if (QMdiSubWindow* frame = m_mainFrame ? m_mainFrame->GetCanvasFrame() : nullptr)
        frame->setVisible(m_shown.canvas);
}

// A search under way starts again from the top of the new canvas.
void COrviaApp::RestartFindReplace()
{
    if (orvia::ui::CWideFindReplace* find = m_mainFrame ? m_mainFrame->GetFindReplace() : nullptr)
        find->ResetSearch();
}
