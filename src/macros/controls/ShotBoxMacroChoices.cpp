#include "macros/controls/ShotBoxMacroChoices.h"

#include "macros/controls/MacroComboBox.h"

namespace orvia::macros {

QComboBox* CShotBoxMacroChoices::MakeMacroComboBox(QWidget* parent)
{
    return new CMacroComboBox(parent);
}

QString CShotBoxMacroChoices::SelectedMacroCode(const QComboBox& combo) const
{
    const auto* macros = dynamic_cast<const CMacroComboBox*>(&combo);
    return macros ? macros->GetSelectedMacroCode() : combo.currentText();
}

} // namespace orvia::macros
