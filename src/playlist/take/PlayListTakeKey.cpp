#include "playlist/take/PlayListTakeKey.h"

#include "playlist/panel/PlayListDialog.h"
#include "playlist/settings/PlayListConfig.h"
#include "ui/accel/ScanCodes.h"

#include <QApplication>
#include <QKeyEvent>

namespace orvia::playlist {

CPlayListTakeKey::CPlayListTakeKey(CPlayListDialog& panel) : m_panel(panel)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

CPlayListTakeKey::~CPlayListTakeKey()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool CPlayListTakeKey::IsTakePress(const CPlayListDialog& panel, const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return false;
    const int key = event.key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return panel.IsTakeKey(ui::ScanCodeOfPress(event), (modifiers & Qt::ControlModifier) != 0,
                           (modifiers & Qt::AltModifier) != 0, (modifiers & Qt::ShiftModifier) != 0);
}

bool CPlayListTakeKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (dynamic_cast<CPlayListConfig*>(QApplication::activeModalWidget()))
        return false;
    if (!IsTakePress(m_panel, *static_cast<QKeyEvent*>(event)))
        return false;
    QMetaObject::invokeMethod(&m_panel, [panel = QPointer<CPlayListDialog>(&m_panel)] {
        if (panel)
            panel->OnTake();
    }, Qt::QueuedConnection);
    return true;
}

} // namespace orvia::playlist
