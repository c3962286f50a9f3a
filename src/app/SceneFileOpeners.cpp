#include "app/SceneFileOpeners.h"
#include "app/OrviaApp.h"
#include "app/SdBoardTools.h"
#include "app/swf/FlashFileDumper.h"

#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/ProfileWindow.h"
#include "models3d/fbx/FBXParser.h"
#include "platform/log/PendingSubsystem.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "ui/MainFrameWnd.h"
#include "ui/SafeTitleAdjustDlg.h"
#include "ui/clipdevices/ClipPanelTemplate.h"

namespace orvia {

IFileOpeners::Opened CSceneFileOpeners::Open(FileKind kind, const QString& path)
{
    Opened opened;
    if (kind == FileKind::FbxScene) {
        CFBXParser parser(path.toStdString());
        parser.Import();
        opened.done = parser.IsFinished();
        return opened;
    }
    if (kind == FileKind::Html) {
        // A page in a new HTML document of the main window.
        auto* pages = Service<plugins::CHTMLBrowserTemplate>();
        opened.done = opened.document = pages && pages->OpenDocumentFile(path);
        if (!pages)
            PendingSubsystem("HTML browser", "OpenFileByType");
        return opened;
    }
    if (kind == FileKind::Flash) {
        // A Flash movie is not loaded: its text dump goes beside it.
        DumpFlashFile(path);
        opened.done = true;
        return opened;
    }
    if (kind == FileKind::Profile) {
        // A user profile replaces the settings and the program takes them.
        CMainFrame* frame = Service<CMainFrame>();
        opened.done = frame && frame->LoadUserProfile(path, Service<IProfileWindow>());
        return opened;
    }
    if (kind == FileKind::SafeTitle) {
        // The safe-title area is read without showing its dialog; the canvas
        // view shows the new area.
        CMainFrame* frame = Service<CMainFrame>();
        const COrviaApp* app = Service<COrviaApp>();
        const CMainFrameWnd* window = app ? app->GetMainWindow() : nullptr;
        CSafeTitleAdjust reader(frame, window ? window->GetCanvasView() : nullptr);
        opened.done = frame && reader.LoadFile(path);
        return opened;
    }
    if (kind == FileKind::Playlist) {
        // The open playlist is closed first (its save prompt may keep it).
        auto* playlists = Service<playlist::CPlaylistDocTemplate>();
        opened.done = opened.document = playlists && playlists->OpenPlayList(path);
        if (!playlists)
            PendingSubsystem("Playlist", "OpenFileByType");
        return opened;
    }
    if (kind == FileKind::Macro) {
        // A macro file in the script editor (the one open already, shown).
        if (!Service<macros::CMacroDocTemplate>()) {
            PendingSubsystem("Macro documents", "OpenFileByType");
            return opened;
        }
        macros::CScriptEditorDoc* document = macros::OpenMacroDocument(path, true, false);
        if (document)
            document->ShowEditor();
        opened.done = opened.document = document != nullptr;
        return opened;
    }
    if (kind == FileKind::ClipControl) {
        // A clip control file in a new clip control panel.
        auto* panels = Service<CClipPanelTemplate>();
        opened.done = opened.document = panels && panels->OpenFile(path) != nullptr;
        if (!panels)
            PendingSubsystem("Clip control panel", "OpenFileByType");
        return opened;
    }
    if (kind == FileKind::Squeezeback) {
        // The quick tool rereads its settings from the file.
        opened.done = CSdBoardTools::OpenSettingsFile(path);
        return opened;
    }
    PendingSubsystem(FileKindName(kind), "OpenFileByType");
    return opened;
}

} // namespace orvia
