#pragma once

// CTreeCtrlEx: the FTP folder tree with several items chosen at once (clicks
// with Ctrl and Shift, keys): files as well as folders can be chosen, and
// the item with the caret is the current folder. Always in drive-root mode.
// Closing a folder unchooses everything inside it; a start path naming a
// file directly below the root leaves that file chosen with the caret.

#include "ui/dialogs/ftp/FtpTreeCtrl.h"

#include <QStringList>

class CTreeCtrlEx : public CFTPTreeCtrl
{
public:
    explicit CTreeCtrlEx(QWidget* parent = nullptr);

    // As CFTPTreeCtrl::Populate; then, when `fileNames` is empty, the deepest
    // folder found becomes the current item, else the children of that
    // folder named in the list (exact names) are the ones chosen.
    void Populate(orvia::CFtpConnection* connection, const QString& path, bool showFiles,
                  const QStringList& fileNames);

    // The chosen items in the tree's visible order.
    QTreeWidgetItem* GetFirstSelectedItem() const;
    QTreeWidgetItem* GetNextSelectedItem(QTreeWidgetItem* item) const;

protected:
    bool FilesSelectable() const override { return true; }
};
