#pragma once

// CFTPTreeCtrl: the folders (and, when asked, the files) of an FTP
// connection as a tree. Each folder is listed from the server when it is
// opened or closed, so the tree is the only cache and every expand shows
// what the server holds now. Only folders can be chosen: a file item cannot
// become the current item.
//
// The root is "X/" with a drive letter (from the start path, else "C/") as
// the still stores name their drives, or "/" with the drive-root mode off.
// A folder not yet listed carries one placeholder child "1".

#include <QString>
#include <QTreeWidget>

namespace orvia {
class CFtpConnection;
}

class CFTPTreeCtrl : public QTreeWidget
{
public:
    // The item images: index into the tree's image list.
    static constexpr int kAlertImage = 0;
    static constexpr int kFolderImage = 1;
    static constexpr int kFileImage = 2;

    explicit CFTPTreeCtrl(QWidget* parent = nullptr);

    // Empties the tree, lists the root and opens the folders `path` names;
    // the deepest folder found becomes the current item.
    void Populate(orvia::CFtpConnection* connection, const QString& path, bool showFiles);

    // Replaces the children of `parent` by the server's listing of `folderPath`.
    void ListFolder(const QString& folderPath, QTreeWidgetItem* parent);

    // The server path an item is listed by: "/a/b" (the root: its own text).
    QString FolderPathOf(const QTreeWidgetItem* item) const;
    // The path a dialog gives back for an item, its text after its
    // ancestors' ("C/stills/news").
    static QString ChosenPathOf(const QTreeWidgetItem* item, const QString& itemText);
    // The path "Show Files" populates again with.
    static QString RepopulatePathOf(const QTreeWidgetItem* item);

    static int ImageOf(const QTreeWidgetItem* item);

    bool ShowFiles() const { return m_showFiles; }
    bool DriveRoot() const { return m_driveRoot; }
    void SetDriveRoot(bool on) { m_driveRoot = on; }
    orvia::CFtpConnection* Connection() const { return m_connection; }

protected:
    // Builds the tree of Populate and opens `path` as far as its names are
    // found; returns the deepest folder found (null when none).
    QTreeWidgetItem* BuildTree(orvia::CFtpConnection* connection, const QString& path, bool showFiles);
    // Whether file items may be chosen (the multi-selection tree's may).
    virtual bool FilesSelectable() const { return false; }

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, int image);
    void OnExpandingOrCollapsing(QTreeWidgetItem* item);
    void OnCurrentChanging(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    orvia::CFtpConnection* m_connection = nullptr;
    bool m_showFiles = false;
    bool m_driveRoot = true;
    bool m_guardingCurrent = false;
};
