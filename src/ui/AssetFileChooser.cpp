#include "ui/AssetFileChooser.h"

#include "ui/dialogs/GenericFileDialog.h"
#include "ui/dialogs/MyFileDialog.h"

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>

namespace orvia::ui {

namespace {

// Long names, the file must exist, read-only files not offered.
constexpr uint32_t kAssetDialogFlags = 0x201004;
// Explorer style, long names, sizing, read-only files not offered (the
// view asks itself before it replaces a file).
constexpr uint32_t kObjectSaveDialogFlags = 0x80000 | 0x200000 | 0x800000 | 0x4;

} // namespace

QString CAssetFileChooser::TitleOf(Kind kind)
{
    return kind == Kind::Graphic ? QStringLiteral("Import Graphic") : QStringLiteral("Select a 3D Object");
}

QString CAssetFileChooser::FilterOf(Kind kind)
{
    if (kind == Kind::Graphic)
        return QStringLiteral("Graphic files (*.png;*.tga;*.bmp;*.tif;*.tiff;*.jpg;*.jpeg;*.psd;*.dds)|"
                              "*.png;*.tga;*.bmp;*.tif;*.tiff;*.jpg;*.jpeg;*.psd;*.dds|All files (*.*)|*.*|");
    return QStringLiteral("3D objects (*.3ds;*.obj;*.fbx;*.dae)|*.3ds;*.obj;*.fbx;*.dae|All files (*.*)|*.*|");
}

QString CAssetFileChooser::ChooseAssetFile(Kind kind, QWidget* parent)
{
    CMyFileDialog dialog(true, QString(), QString(), kAssetDialogFlags, QString(), parent);
    const bool graphic = kind == Kind::Graphic;
    dialog.SetFileKind(graphic ? CMyFileDialog::kKindGraphic : CMyFileDialog::kKind3DObject, true);
    dialog.SetFilter(FilterOf(kind), 1);
    dialog.setWindowTitle(TitleOf(kind));
    // Pictures start where the dialog's own memory says; 3D objects in the
    // folder the last one came from, else in the asset folder.
    QString& objectFolder = m_folders[1];
    if (!graphic) {
        const CPreferences* preferences = Service<CPreferences>();
        const bool alwaysAssetFolder = preferences && preferences->PathLoadOption() != 0;
        QString start = objectFolder;
        if ((alwaysAssetFolder || start.isEmpty()) && preferences)
            start = preferences->GetAssetPath(AssetKind::Objects3D);
        if (!start.isEmpty())
            dialog.setDirectory(start);
    }
    if (dialog.DoModal() != IDOK)
        return {};
    const QString file = dialog.GetSelectedPath();
    if (!graphic) {
        objectFolder = QFileInfo(file).absolutePath();
        m_triangleStrips = dialog.TriangleStrips();
    }
    return file;
}

QString CAssetFileChooser::ChooseObjectSaveFile(const QString& name, QWidget* parent)
{
    // A plain save dialog: no preview, and no check box.
    CGenericFileDialog dialog(false, QStringLiteral("3do"), name, kObjectSaveDialogFlags,
                              QStringLiteral("3D Object files (*.3do)|*.3do|"), parent, false, QString());
    dialog.setWindowTitle(QStringLiteral("Save Pelmar 3DObject"));
    if (const CPreferences* preferences = Service<CPreferences>()) {
        const QString folder = preferences->GetAssetPath(AssetKind::Objects3D);
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
    }
    return dialog.DoModal() == IDOK ? dialog.GetPathNameWide() : QString();
}

QString CAssetFileChooser::ChooseBackgroundFile(QWidget* parent, bool* centred, const QString& start)
{
    *centred = false;
    CMyFileDialog dialog(true, QString(), start, kAssetDialogFlags, QString(), parent);
    dialog.SetFileKind(CMyFileDialog::kKindGraphic, true);
    dialog.SetBackgroundMode();
    if (dialog.DoModal() != IDOK)
        return {};
    *centred = dialog.Centre();
    return dialog.GetSelectedPath();
}

} // namespace orvia::ui
