#include "ui/devicedialogs/ClipFileChooserDialog.h"

#include <QApplication>
#include <QFileDialog>

QString CClipFileChooserDialog::ChooseExistingFile(const orvia::devices::ClipFileChoice& choice)
{
    QFileDialog dialog(QApplication::activeWindow(), choice.title, choice.start, choice.filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
