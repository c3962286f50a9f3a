#pragma once

// CMacroComboBox: a combo box that lists the macros of the shot box (the
// names of its list, in list order) when it is made; empty while no shot
// box exists. The code of the chosen macro is the shot box's code of that
// entry.

#include <QComboBox>

namespace orvia::macros {

class CMacroComboBox : public QComboBox
{
public:
    explicit CMacroComboBox(QWidget* parent = nullptr);

    // Selects the entry of that name (any case, whole name); otherwise,
    // with `setTextWhenMissing`, puts the name into the edit field. Whether
    // an entry was found.
    bool SelectMacro(const QString& name, bool setTextWhenMissing);
    // The code of the selected macro; without a selection or without a shot
    // box, the combo's own text.
    QString GetSelectedMacroCode() const;
};

} // namespace orvia::macros
