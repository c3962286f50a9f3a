#pragma once

// CAssetFileChooser: the canvas view's import files, picked in the file
// dialog with preview (CMyFileDialog): pictures start where that dialog's
// memory says; 3D objects in the folder the last one came from, or in the
// "3D Objects" asset folder before the first or while "Always Browse To
// Specified Path" is on. A 3D object may be chosen for import as triangle
// strips.
// User-interface thread only.

#include "views/ports/ImportFileChoice.h"

#include <QString>

#include <array>

namespace orvia::ui {

class CAssetFileChooser : public views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind kind, QWidget* parent) override;
    bool ChoseTriangleStrips() const override { return m_triangleStrips; }
    QString ChooseObjectSaveFile(const QString& name, QWidget* parent) override;
    QString ChooseBackgroundFile(QWidget* parent, bool* centred, const QString& start) override;
    // The dialog's title and name filter of a kind.
    static QString TitleOf(Kind kind);
    static QString FilterOf(Kind kind);

private:
    std::array<QString, 2> m_folders; // the last folder of each kind (pictures: the dialog's memory)
    bool m_triangleStrips = false;     // the last 3D object's check box
};

} // namespace orvia::ui
