#pragma once

// CFileEdit: an edit field for a file path. Without the focus it shows the
// path shortened in the middle with an ellipsis when it is too long (on the
// button face colour when read-only, greyed when disabled); with the focus it
// shows the whole text for editing. One file dropped on it from the desktop
// becomes its text, whatever the length of its path; a drop of several
// files changes nothing.
//
// A path set with SetPath stays what GetPath answers; the window text alone
// follows later edits and drops.

#include <QLineEdit>

class CFileEdit : public QLineEdit
{
public:
    explicit CFileEdit(QWidget* parent = nullptr);

    void SetPath(const QString& path);
    QString GetPath() const;
    bool IsPathSet() const { return m_pathSet; }
    // The text as painted now: the whole path, or shortened in the middle
    // to `width` pixels without the focus.
    QString ShownText(int width) const;

    // Takes the dropped files (local paths): exactly one becomes the text.
    bool TakeDroppedFiles(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_pathSet = false;
    QString m_path;
};

// Data exchange of a dialog with a file edit: on load the path is set, on
// save the string becomes the edit's path.
void DDX_FileEdit(bool saving, CFileEdit& edit, QString& path);
