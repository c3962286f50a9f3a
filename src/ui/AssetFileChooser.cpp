#include "ui/AssetFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvia::ui {

QString CAssetFileChooser::TitleOf(Kind kind)
{
    return kind == Kind::Graphic ? QStringLiteral("Import Graphic") : QStringLiteral("Select a 3D Object");
}

QString CAssetFileChooser::FilterOf(Kind kind)
{
    if (kind == Kind::Graphic)
        return QStringLiteral("Graphic files (*.png *.tga *.bmp *.tif *.tiff *.jpg *.jpeg *.psd *.dds);;All files (*)");
    return QStringLiteral("3D objects (*.3ds *.obj *.fbx *.dae);;All files (*)");
}

QString CAssetFileChooser::ChooseAssetFile(Kind kind, QWidget* parent)
{
    QString& folder = m_folders[kind == Kind::Graphic ? 0 : 1];
    QFileDialog dialog(parent, TitleOf(kind), folder, FilterOf(kind));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().first();
    folder = QFileInfo(file).absolutePath();
    return file;
}

} // namespace orvia::ui
