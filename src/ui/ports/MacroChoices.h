#pragma once

// IMacroChoices: the macros of the macro shot box as other dialogs offer
// them (the record dialog's embedded macro): a combo box listing them in
// the shot box's order, and the code of the one chosen there.
//
// A service of the macro subsystem while its shot box exists; without it
// the dialogs offer no macros.
//
// Implemented by: src/macros/controls/ShotBoxMacroChoices.h (CShotBoxMacroChoices).

#include <QString>

class QComboBox;
class QWidget;

namespace orvia::ui {

class IMacroChoices
{
public:
    virtual ~IMacroChoices() = default;
    // A combo box (owned by `parent`) listing the shot box's macros.
    virtual QComboBox* MakeMacroComboBox(QWidget* parent) = 0;
    // The chosen macro's code; without a choice, the combo's own text.
    virtual QString SelectedMacroCode(const QComboBox& combo) const = 0;
};

} // namespace orvia::ui
