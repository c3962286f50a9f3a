#pragma once

// CFTPBrowseDialog: "Select Server Folder", a folder of an FTP connection
// chosen from its tree. The caller owns the connection (it must stay open
// while the dialog runs) and reads ChosenPath after Accepted. "Show Files"
// shows the files too (they cannot be chosen); it is kept under
// "HTMLSaveOptions" / "FTPBrowseShowFiles", written on OK only.

#include <QDialog>
#include <QString>

class CFTPTreeCtrl;
class QCheckBox;

namespace orvia {
class CFtpConnection;
}

class CFTPBrowseDialog : public QDialog
{
public:
    CFTPBrowseDialog(QWidget* parent, orvia::CFtpConnection* connection, const QString* startPath);

    const QString& ChosenPath() const { return m_chosenPath; }

    CFTPTreeCtrl* Tree() const { return m_tree; }
    QCheckBox* ShowFilesBox() const { return m_showFilesBox; }

    void accept() override;

private:
    void OnShowFiles();

    orvia::CFtpConnection* m_connection;
    QString m_chosenPath;
    const QString* m_startPath;
    CFTPTreeCtrl* m_tree = nullptr;
    QCheckBox* m_showFilesBox = nullptr;
};
