#pragma once

// CAssetFileChooser: the canvas view's import files, picked in the file
// dialog with preview (CMyFileDialog): pictures start where that dialog's
// memory says, 3D objects in the folder the last one came from.
// User-interface thread only.

#include "views/ports/ImportFileChoice.h"

#include <QString>

#include <array>

namespace orvia::ui {

class CAssetFileChooser : public views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind kind, QWidget* parent) override;
    // The dialog's title and name filter of a kind.
    static QString TitleOf(Kind kind);
    static QString FilterOf(Kind kind);

private:
    std::array<QString, 2> m_folders; // the last folder of each kind (pictures: the dialog's memory)
};

} // namespace orvia::ui
