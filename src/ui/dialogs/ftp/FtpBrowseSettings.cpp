#include "ui/dialogs/ftp/FtpBrowseSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ftpbrowse {

namespace {

const QString kShowFilesSection = QStringLiteral("HTMLSaveOptions");
const QString kShowFilesValue = QStringLiteral("FTPBrowseShowFiles");
constexpr int kFtpBrowseWidth = 350;
constexpr int kFtpBrowseHeight = 380;

} // namespace

const char* const kCaption = "Select Server Folder";

bool ReadShowFiles()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kShowFilesSection, kShowFilesValue, 0) != 0;
}

void WriteShowFiles(bool showFiles)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kShowFilesSection, kShowFilesValue, showFiles ? 1 : 0);
}

QCheckBox* LayOut(QDialog* dialog, QTreeWidget* tree)
{
    dialog->setWindowTitle(QString::fromLatin1(kCaption));
    dialog->resize(kFtpBrowseWidth, kFtpBrowseHeight);
    auto* showFiles = new QCheckBox(QStringLiteral("Show Files"), dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showFiles);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(tree);
    layout->addLayout(bottom);
    return showFiles;
}

} // namespace ftpbrowse
