#include "macros/controls/MacroComboBox.h"

#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "platform/services/ServiceSlot.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace orvia::macros {

CMacroComboBox::CMacroComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("MacroComboBox"));
    setEditable(true);
    if (const CMacroShotBox* shotBox = Service<CMacroShotBox>()) {
        for (int index = 0; index < shotBox->EntryCount(); ++index)
            addItem(shotBox->List()->topLevelItem(index)->text(0));
    }
    setCurrentIndex(-1);
}

bool CMacroComboBox::SelectMacro(const QString& name, bool setTextWhenMissing)
{
    const int found = findText(name, Qt::MatchFixedString);
    if (found >= 0) {
        setCurrentIndex(found);
        return true;
    }
    if (setTextWhenMissing)
        setEditText(name);
    return false;
}

QString CMacroComboBox::GetSelectedMacroCode() const
{
    const CMacroShotBox* shotBox = Service<CMacroShotBox>();
    const int index = currentIndex();
    if (!shotBox || index < 0)
        return currentText();
    // The shot box's entry of the chosen name (its list may have changed).
    const CShotBoxEntry* entry = shotBox->FindEntry(itemText(index));
    return entry ? entry->code : currentText();
}

} // namespace orvia::macros
