#pragma once

// CAssetFileChooser: the canvas view's import files, picked in a file
// dialog of its own (not the desktop's) that starts in the folder the last
// file of the same kind came from. User-interface thread only.

#include "views/ports/AssetFileChooser.h"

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
    std::array<QString, 2> m_folders; // the last folder of each kind
};

} // namespace orvia::ui
