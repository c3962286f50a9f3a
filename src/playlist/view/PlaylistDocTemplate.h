#pragma once

// CPlaylistDocTemplate: the playlist document type (".ply", and the old
// ".cpl"): one playlist open at a time, its view in a child frame of the
// main window placed by the "Playlist  1" layout (else at the bottom left
// of the child area). Opening or making another first closes the open one
// (its save prompt may keep it, and then nothing is opened).
//
// It answers the main window for the playlists (ui::IPlaylistWindows): the
// frames "save all" stores, the clock each view shows, the line its
// executor runs.

#include "playlist/executor/PlayListLinePlayer.h"
#include "playlist/settings/PlayListTheme.h"
#include "playlist/take/PlayListClipGate.h"
#include "playlist/view/PlaylistDocumentList.h"
#include "playlist/view/PlaylistWindowLink.h"
#include "ui/ports/PlaylistWindows.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CMainFrameWnd;
class QMdiArea;
class QMdiSubWindow;

namespace orvia::playlist {

class CPlayListDialog;
class CPlayListDoc;
class CPlayListFrame;
class CPlayListView;

class CPlaylistDocTemplate : public ui::IPlaylistWindows
{
public:
    static constexpr int32_t kResourceId = 149;
    static constexpr const char* kLayoutName = "Playlist  1";

    CPlaylistDocTemplate();
    ~CPlaylistDocTemplate() override;
    CPlaylistDocTemplate(const CPlaylistDocTemplate&) = delete;
    CPlaylistDocTemplate& operator=(const CPlaylistDocTemplate&) = delete;

    void SetMainWindow(CMainFrameWnd* window);

    // A new playlist of 500 empty lines; null without a main window or
    // when the open one stays.
    CPlayListDoc* NewPlayList();
    // The playlist file opened; null when it cannot be read (said in a
    // prompt) or the open one stays.
    CPlayListDoc* OpenPlayList(const QString& path);
    // Asks to save the open playlist and closes it; false when it stays
    // (cancelled, or held by an automation client).
    bool ClosePlayList();

    // A new playlist titled and named `moniker` (an automation client's
    // custom playlist, its columns from the column set-up); null as
    // NewPlayList.
    CPlayListDoc* NewCustomPlayList(const QString& moniker);

    // The column set-up every new playlist view copies (custom columns,
    // hidden and sized headers; empty: the standard columns): an
    // automation client's custom definition once one was given, else the
    // preference "PLAYLIST COLUMNS" as it is when the playlist is made.
    static constexpr const char* kColumnSetupValue = "PLAYLIST COLUMNS";
    void SetColumnSetup(const std::string& setup) { m_customSetup = setup; }
    std::string ColumnSetup() const;

    CPlayListDoc* Document() const { return m_document.get(); }
    CPlayListView* View() const;
    // The open playlist's panel once its view has started; null otherwise.
    CPlayListDialog* Panel() const;
    // The open playlist as the main frame, the output and the GPIs reach
    // it, and the look all playlists share (both installed as services).
    CPlaylistWindowLink& WindowLink() { return m_windowLink; }
    CPlayListTheme& Theme() { return m_theme; }
    // The executor's takes as the frame buffers hand them to the main
    // frame (a service).
    CPlayListLinePlayer& LinePlayer() { return m_linePlayer; }
    // The open playlist's hold on clip plays while it reads or cues (a
    // service).
    CPlayListClipGate& ClipGate() { return m_clipGate; }
    // The playlists as the root automation object reaches them (a service).
    CPlaylistDocumentList& Documents() { return m_documents; }
    QMdiSubWindow* Frame() const;

    // ui::IPlaylistWindows
    std::vector<QMdiSubWindow*> PlaylistFrames() override;
    void ShowClockTime(const std::function<TimeCodeValue()>& now) override;
    bool RunningLine(QString* text) override;
    bool SavePlaylistOf(QMdiSubWindow* frame) override;

private:
    CPlayListDoc* MakeDocument(const QString& title);
    bool MayCloseFrame(CPlayListFrame* frame);
    void PlaceFrame();
    QMdiArea* FrameArea() const;
    QString PlaylistsFolder() const;

    CMainFrameWnd* m_mainWindow = nullptr;
    QPointer<QObject> m_mainWindowAlive;
    std::unique_ptr<CPlayListDoc> m_document;
    QPointer<CPlayListFrame> m_frame;
    // The open frame as an object, for the destroyed notice: the frame is
    // only a QWidget by then, and its QPointer still names it.
    const QObject* m_frameObject = nullptr;
    // Documents of closed frames not yet deleted, kept until their frame goes.
    std::vector<std::pair<const QObject*, std::unique_ptr<CPlayListDoc>>> m_closing;
    int32_t m_untitled = 0;
    std::optional<std::string> m_customSetup;
    CPlaylistWindowLink m_windowLink{[this] { return Panel(); }};
    CPlayListTheme m_theme;
    CPlayListLinePlayer m_linePlayer;
    CPlayListClipGate m_clipGate;
    CPlaylistDocumentList m_documents{*this};
    QObject m_frameWatch;
};

} // namespace orvia::playlist
