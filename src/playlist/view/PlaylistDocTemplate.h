#pragma once

// CPlaylistDocTemplate: the playlist document type (".ply", and the old
// ".cpl"): one playlist open at a time, its view in a child frame of the
// main window placed by the "Playlist  1" layout (else at the bottom left
// of the child area). Opening or making another first closes the open one
// (its save prompt may keep it, and then nothing is opened).
//
// It answers the main window for the playlists (ui::IPlaylistWindows): the
// frames "save all" stores, the clock each view shows; no line runs until
// the executor exists.

#include "ui/ports/PlaylistWindows.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class CMainFrameWnd;
class QMdiArea;
class QMdiSubWindow;

namespace orvia::playlist {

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

    CPlayListDoc* Document() const { return m_document.get(); }
    CPlayListView* View() const;
    QMdiSubWindow* Frame() const;

    // ui::IPlaylistWindows
    std::vector<QMdiSubWindow*> PlaylistFrames() override;
    void ShowClockTime(const std::function<TimeCodeValue()>& now) override;
    bool RunningLine(QString* text) override;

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
    QObject m_frameWatch;
};

} // namespace orvia::playlist
