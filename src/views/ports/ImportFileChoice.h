#pragma once

// IAssetFileChooser: the file the operator picks for an import of the
// canvas view: a graphic file ("Import Graphic") or a 3D object file
// ("Select a 3D Object"), and the ".3do" file a 3D object is saved as.
// Empty when the choice was cancelled.
//
// Implemented by: the user-interface layer (ui/AssetFileChooser), installed
// by the application; without it nothing is chosen and nothing imported.

#include <QString>

class QWidget;

namespace orvia::views {

class IAssetFileChooser
{
public:
    enum class Kind
    {
        Graphic,
        Object3D,
    };
    virtual ~IAssetFileChooser() = default;
    virtual QString ChooseAssetFile(Kind kind, QWidget* parent) = 0;
    // Whether the last 3D object file chosen is to be imported as triangle
    // strips (the dialog's "Import as Triangle Strips" check box).
    virtual bool ChoseTriangleStrips() const { return false; }
    // The file a 3D object is saved as (".3do"), the dialog starting with
    // `name` in the "3D Objects" asset folder; empty when cancelled.
    virtual QString ChooseObjectSaveFile(const QString& name, QWidget* parent)
    {
        (void)name;
        (void)parent;
        return {};
    }
    // The picture a background is made of, in the file dialog's background
    // mode, starting at `start` (a file or folder; empty: the dialog's own
    // folder); `centred` comes back with the operator's placement (false:
    // size to fit). Empty when cancelled.
    virtual QString ChooseBackgroundFile(QWidget* parent, bool* centred, const QString& start)
    {
        (void)start;
        *centred = false;
        return ChooseAssetFile(Kind::Graphic, parent);
    }
};

} // namespace orvia::views
