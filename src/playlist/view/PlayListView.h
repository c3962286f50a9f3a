#pragma once

// CPlayListView: the view of a playlist document in its child frame: it
// hosts the panel over its whole area, writes the view's layer of the file
// around the panel's, and counts undoable changes for the document's
// modified flag (made +1, taken back -1; modified while not 0). Ctrl+S
// saves the playlist (refused for newsroom playlists).
//
// It is the drop target of the asset browser's messages: a message file
// dragged over a line's File Name cell is accepted, and dropped there it
// becomes the line's message (the panel's DropFileOnLine).

#include "views/ports/PlaylistDropLine.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class CArchive;

namespace orvia::views {
class CPlayListDropTarget;
}

namespace orvia::playlist {

class CPlayListDialog;
class CPlayListDoc;

class CPlayListView : public QWidget, public views::IPlaylistDropLine
{
public:
    CPlayListView(CPlayListDoc& document, QWidget* parent = nullptr, const std::string& columnSetup = std::string());
    ~CPlayListView() override;

    CPlayListDoc& GetDocument() const { return m_document; }
    CPlayListDialog* Panel() const { return m_panel; }

    // Once, after the document was made or read: the panel and its grid
    // start (with default lines for a new document).
    void OnInitialUpdate();
    bool IsInitialised() const { return m_initialised; }
    // 1: the next initial update makes the default lines.
    void SetListOption(int32_t option) { m_listOption = option; }
    void Serialize(CArchive& ar, bool oldFormat);

    // The line whose File Name cell lies under a point of the view; false
    // elsewhere.
    bool IsOverFileNameColumn(const QPoint& point, int32_t* row) const;
    // A drag record of message files dropped at a point; false when it is
    // not over a File Name or holds no readable file record.
    bool DropMessages(const QPoint& point, const QByteArray& record);
    // The browser's message records and the file manager's message and
    // clip control files, through the view's playlist drop target.
    bool FileNameLineAt(const QPoint& at, int32_t* row) const override { return IsOverFileNameColumn(at, row); }
    bool DropFileOnLine(int32_t row, const QString& path) override;

    void CountUndoStep(bool made);
    void ResetUndoCount() { m_undoCount = 0; }
    int32_t UndoCount() const { return m_undoCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CPlayListDoc& m_document;
    CPlayListDialog* m_panel = nullptr;
    bool m_initialised = false;
    int32_t m_listOption = 0;
    int32_t m_undoCount = 0;
    std::unique_ptr<views::CPlayListDropTarget> m_dropTarget;
};

} // namespace orvia::playlist
