#include "macros/site/MacroEscapeKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace orvia::macros {

CMacroEscapeKey::CMacroEscapeKey(std::function<void()> onEscape) : m_onEscape(std::move(onEscape)) {}

CMacroEscapeKey::~CMacroEscapeKey()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CMacroEscapeKey::Register()
{
    if (m_count++ > 0)
        return false;
    // Without a Qt application no key arrives; the count still nests.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        m_installed = true;
    }
    return true;
}

void CMacroEscapeKey::Unregister()
{
    if (m_count <= 0 || --m_count > 0)
        return;
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool CMacroEscapeKey::eventFilter(QObject* watched, QEvent* event)
{
    if (m_count > 0 && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // The shortcut check before the press is taken too, so that
            // no shortcut of a window acts on it; the press asks to stop.
            if (event->type() == QEvent::KeyPress && m_onEscape)
                m_onEscape();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia::macros
