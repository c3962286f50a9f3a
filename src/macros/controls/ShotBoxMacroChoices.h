#pragma once

// CShotBoxMacroChoices: the shot box's macros offered to the program's dialogs
// (ui::IMacroChoices) as CMacroComboBox controls.

#include "ui/ports/MacroChoices.h"

namespace orvia::macros {

class CShotBoxMacroChoices : public ui::IMacroChoices
{
public:
    QComboBox* MakeMacroComboBox(QWidget* parent) override;
    QString SelectedMacroCode(const QComboBox& combo) const override;
};

} // namespace orvia::macros
