#include "ui/dialogs/ftp/FtpBrowseDialog.h"

#include "ui/dialogs/ftp/FtpBrowseSettings.h"
#include "ui/dialogs/ftp/FtpTreeCtrl.h"

#include <QCheckBox>

CFTPBrowseDialog::CFTPBrowseDialog(QWidget* parent, orvia::CFtpConnection* connection, const QString* startPath)
    : QDialog(parent), m_connection(connection), m_startPath(startPath)
{
    m_tree = new CFTPTreeCtrl(this);
    m_showFilesBox = ftpbrowse::LayOut(this, m_tree);
    const bool showFiles = ftpbrowse::ReadShowFiles();
    m_showFilesBox->setChecked(showFiles);
    m_tree->Populate(m_connection, m_startPath ? *m_startPath : QString(), showFiles);
    connect(m_showFilesBox, &QCheckBox::clicked, this, &CFTPBrowseDialog::OnShowFiles);
}

void CFTPBrowseDialog::OnShowFiles()
{
    m_tree->Populate(m_connection, CFTPTreeCtrl::RepopulatePathOf(m_tree->currentItem()),
                     m_showFilesBox->isChecked());
}

void CFTPBrowseDialog::accept()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    m_chosenPath = item ? CFTPTreeCtrl::ChosenPathOf(item, item->text(0)) : QString();
    ftpbrowse::WriteShowFiles(m_showFilesBox->isChecked());
    QDialog::accept();
}
