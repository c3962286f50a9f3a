#pragma once

// CPlayListDoc: the document of one playlist. It holds the frame title's
// parts (the caption, the status text, the take and air line numbers), the
// message folder in which bare message numbers are found, the file's path
// and modified flag, and the old-format flag of the file being read. The
// lines live in the grid of its view's panel; the file is written in layers
// by the document, its view and the panel (file/PlayListFileLayers.h).
//
// Title: caption + " - " + status + line text, the line text being
// " | Current Take Line: %d | Current Air Line: %d" ("N/A" for a negative
// line). Only the user-interface thread changes the frame's title; a title
// set from outside (a new or opened file's name, automation) becomes the
// caption.

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>

class CArchive;
class QMdiSubWindow;

namespace orvia {
class CDispatchObject;
}

namespace orvia::playlist {

class CPlayListDocObject;
class CPlayListView;

class CPlayListDoc
{
public:
    // What closing a modified playlist came to.
    enum class SaveAnswer { Saved, Discarded, Cancelled, Failed };

    CPlayListDoc();
    ~CPlayListDoc();
    CPlayListDoc(const CPlayListDoc&) = delete;
    CPlayListDoc& operator=(const CPlayListDoc&) = delete;

    void AttachView(CPlayListView* view) { m_view = view; }
    CPlayListView* GetView() const { return m_view; }
    // Sets the frame's title (called on the user-interface thread only).
    void SetTitleSink(std::function<void(const QString&)> sink) { m_titleSink = std::move(sink); }

    // ---- title ----
    void SetTitle(const QString& text);
    const QString& GetTitle() const { return m_title; }
    const QString& Caption() const { return m_caption; }
    // Low half: the take line when not negative; high half: the air line
    // likewise. The title is built again.
    void SetTakeAirLines(uint32_t packed);
    void SetStatusText(const QString& text);
    int16_t TakeLine() const { return m_takeLine; }
    int16_t AirLine() const { return m_airLine; }

    // ---- message names ----
    void SetMessageFolder(const QString& folder) { m_messageFolder = folder; }
    const QString& MessageFolder() const { return m_messageFolder; }
    // The message file a File Name names: the trimmed text, or, with a
    // message folder, the folder (a stored or local path, through the path
    // service) and the text, 1 to 8 digits becoming "%08d.orv".
    QString BuildMessagePath(const QString& text) const;
    // The same for a given message folder (the executor's copy of it).
    static QString BuildMessagePathIn(const QString& messageFolder, const QString& text);
    // One file name made of a caption: "/", "..", and control characters
    // replaced by "_", never empty.
    static QString SafeFileName(const QString& caption);
    // Saving is refused for the newsroom system's playlists ("MOS Playlist ...").
    bool CanSave() const;

    // ---- file ----
    // A new playlist named `title`: status "Stopped", 500 default lines.
    bool OnNewDocument(const QString& title);
    // False, with the reason in *error, when the file cannot be read or is
    // refused; lines read before a fault stay.
    bool OnOpenDocument(const QString& path, QString* error);
    bool OnSaveDocument(const QString& path, QString* error);
    // Loading reads `bytes` (the whole file) of the file `fileName`.
    void Serialize(CArchive& ar);
    bool IsOldFormat() const { return m_oldFormat; }
    // Whether the file read is of the old form (PlayListFileLayers.h).
    void DecideFormat(const QString& fileName, std::optional<std::time_t> modified, std::span<const uint8_t> first);

    const QString& GetPathName() const { return m_path; }
    void SetPathName(const QString& path) { m_path = path; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }

    // ---- automation ----
    // The document's automation object (the document keeps its own reference).
    CDispatchObject* AutomationObject() const;
    // The row AddField writes next, the cue row whose take a rewrite keeps
    // (-1 none, -2 switched off) and that row's File Name at the rewrite's start.
    int32_t addFieldRow = 0;
    // The name a custom playlist is found by (CreateCustomPlaylist).
    QString moniker;
    int32_t cueRowMark = -1;
    QString cueRowFileName;

    // ---- closing ----
    // The automation clients that hold the document (1: the program alone):
    // the references of its automation object.
    void AddReference();
    void ReleaseReference();
    int32_t References() const;
    // While a client holds the document its frame is minimised, not closed.
    bool CanCloseFrame(QMdiSubWindow* frame);
    // Asks whether a modified playlist is saved; an unnamed one goes into
    // `playlistsFolder` under its caption (".ply"), without a file dialog.
    SaveAnswer SaveModified(const QString& playlistsFolder);
    // Saves to the playlist's path, an unnamed one as SaveModified does; a
    // failure is said in a prompt. Refused for newsroom playlists.
    bool Save(const QString& playlistsFolder);
    // The main frame's "Playlists" asset folder; empty without a main frame
    // (the path service's then serves).
    static QString PlaylistsAssetFolder();

private:
    void RebuildTitle();

    CPlayListView* m_view = nullptr;
    std::function<void(const QString&)> m_titleSink;
    bool m_oldFormat = false;
    int16_t m_takeLine = 0;
    int16_t m_airLine = -1;
    QString m_caption;
    QString m_lineText;
    QString m_statusText;
    QString m_title;
    bool m_rebuildingTitle = false;
    QString m_messageFolder;
    QString m_path;
    bool m_modified = false;
    CPlayListDocObject* m_object = nullptr;
};

} // namespace orvia::playlist
