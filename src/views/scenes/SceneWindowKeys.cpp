#include "views/scenes/SceneWindowKeys.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QWidget>

namespace orvia::scenes {

bool StepChildWindowByKey(QWidget& from, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_F6 || !(event.modifiers() & Qt::ControlModifier))
        return false;
    for (QWidget* parent = from.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(parent)) {
            if (event.modifiers() & Qt::ShiftModifier)
                area->activatePreviousSubWindow();
            else
                area->activateNextSubWindow();
            break;
        }
    }
    return true;
}

} // namespace orvia::scenes
