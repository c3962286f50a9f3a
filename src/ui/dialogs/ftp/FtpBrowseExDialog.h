#pragma once

// CFTPBrowseExDialog: "Select Server Folder" with several still files
// chosen at once. The caller fills FileNames with the files chosen last
// time (they come up chosen) and after Accepted reads ChosenPath and
// FileNames: chosen files give their names and their folder's path with a
// trailing "/" ("C/stills/news/"); a folder alone gives an empty list and
// its path without one.

#include <QDialog>
#include <QString>
#include <QStringList>

class CTreeCtrlEx;
class QCheckBox;

namespace orvia {
class CFtpConnection;
}

class CFTPBrowseExDialog : public QDialog
{
public:
    CFTPBrowseExDialog(QWidget* parent, orvia::CFtpConnection* connection, const QString* startPath,
                       QStringList fileNames = {});

    const QString& ChosenPath() const { return m_chosenPath; }
    const QStringList& FileNames() const { return m_fileNames; }

    CTreeCtrlEx* Tree() const { return m_tree; }
    QCheckBox* ShowFilesBox() const { return m_showFilesBox; }

    void accept() override;

private:
    void OnShowFiles();

    QStringList m_fileNames;
    orvia::CFtpConnection* m_connection;
    QString m_chosenPath;
    const QString* m_startPath;
    CTreeCtrlEx* m_tree = nullptr;
    QCheckBox* m_showFilesBox = nullptr;
};
