#include "ui/dialogs/ftp/FtpBrowseExDialog.h"

#include "ui/dialogs/ftp/FtpBrowseSettings.h"
#include "ui/dialogs/ftp/FtpStillFiles.h"
#include "ui/dialogs/ftp/TreeCtrlEx.h"

#include <QCheckBox>

CFTPBrowseExDialog::CFTPBrowseExDialog(QWidget* parent, orvia::CFtpConnection* connection,
                                       const QString* startPath, QStringList fileNames)
    : QDialog(parent), m_fileNames(std::move(fileNames)), m_connection(connection), m_startPath(startPath)
{
    m_tree = new CTreeCtrlEx(this);
    m_showFilesBox = ftpbrowse::LayOut(this, m_tree);
    const bool showFiles = ftpbrowse::ReadShowFiles();
    m_showFilesBox->setChecked(showFiles);
    m_tree->Populate(m_connection, m_startPath ? *m_startPath : QString(), showFiles, m_fileNames);
    connect(m_showFilesBox, &QCheckBox::clicked, this, &CFTPBrowseExDialog::OnShowFiles);
}

void CFTPBrowseExDialog::OnShowFiles()
{
    m_tree->Populate(m_connection, CFTPTreeCtrl::RepopulatePathOf(m_tree->currentItem()),
                     m_showFilesBox->isChecked(), m_fileNames);
}

void CFTPBrowseExDialog::accept()
{
    QTreeWidgetItem* first = m_tree->GetFirstSelectedItem();
    m_fileNames.clear();
    m_chosenPath.clear();
    if (first) {
        const QString text = first->text(0);
        const bool still = IsStillFileName(text);
        if (still)
            m_fileNames.append(text);
        m_chosenPath = CFTPTreeCtrl::ChosenPathOf(first, still ? QString() : text);
        for (QTreeWidgetItem* item = m_tree->GetNextSelectedItem(first); item;
             item = m_tree->GetNextSelectedItem(item))
            m_fileNames.append(item->text(0));
    }
    ftpbrowse::WriteShowFiles(m_showFilesBox->isChecked());
    QDialog::accept();
}
