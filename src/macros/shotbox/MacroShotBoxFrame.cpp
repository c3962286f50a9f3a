#include "macros/shotbox/MacroShotBoxFrame.h"

#include "macros/shotbox/MacroShotBox.h"

#include <QCloseEvent>

namespace orvia::macros {

CMacroShotBoxFrame::CMacroShotBoxFrame()
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QStringLiteral("MacroShotBoxFrame"));
}

void CMacroShotBoxFrame::closeEvent(QCloseEvent* event)
{
    if (auto* shotBox = dynamic_cast<CMacroShotBox*>(widget())) {
        event->ignore();
        shotBox->ActivateShotBoxFrame(false);
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace orvia::macros
