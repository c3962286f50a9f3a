#include "app/UnattendedDialogs.h"

#include "platform/log/Logger.h"

#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

namespace orvia {

namespace {

constexpr int32_t kCancelLogLevel = 3;

} // namespace

bool CUnattendedDialogs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return QObject::eventFilter(watched, event);
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isModal() || !m_unseen())
        return QObject::eventFilter(watched, event);
    // Its close must not end the program: with the main window hidden it
    // would be the last window to close.
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    ++m_cancelled;
    CLogger::Instance().Log(kCancelLogLevel, "Main", "Dialog \"%s\" cancelled: the program runs hidden for automation",
                            dialog->windowTitle().toUtf8().constData());
    // Queued: the dialog's own wait runs first and this ends it, as Cancel
    // would; a dialog shown while its wait has not started yet would
    // otherwise wait on with nothing to end it.
    QMetaObject::invokeMethod(
        dialog,
        [guard = QPointer<QDialog>(dialog)] {
            if (guard && guard->isVisible())
                guard->reject();
        },
        Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
