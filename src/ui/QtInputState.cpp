#include "ui/QtInputState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The bit of an arrow key, 0 for any other key.
unsigned ArrowBit(int key)
{
    switch (key) {
    case Qt::Key_Left: return 1u;
    case Qt::Key_Right: return 2u;
    case Qt::Key_Up: return 4u;
    case Qt::Key_Down: return 8u;
    default: return 0u;
    }
}

// Input that would start something in the windows.
bool IsWindowInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

CQtInputState::CQtInputState(QObject* application) : m_application(application)
{
    if (m_application)
        m_application->installEventFilter(this);
}

CQtInputState::~CQtInputState()
{
    if (m_application)
        m_application->removeEventFilter(this);
}

bool CQtInputState::ControlDown() const
{
    return ((QGuiApplication::queryKeyboardModifiers() | m_keyModifiers) & Qt::ControlModifier) != 0;
}

bool CQtInputState::IsKeyDown(uint32_t virtualKey) const
{
    constexpr uint32_t kVirtualF1 = 0x70;
    constexpr uint32_t kVirtualF24 = 0x87;
    int key = 0;
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        key = static_cast<int>(virtualKey); // Qt's codes of letters and digits are their characters
    else if (virtualKey >= kVirtualF1 && virtualKey <= kVirtualF24)
        key = Qt::Key_F1 + static_cast<int>(virtualKey - kVirtualF1);
    return key != 0 && m_keysHeld.count(key) != 0;
}

bool CQtInputState::ShiftDown() const
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool CQtInputState::PrimaryButtonDown() const
{
    // The window system has already swapped the buttons for a left-handed user.
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

bool CQtInputState::EscapePressed()
{
    if (!m_polling) {
        m_polling = true;
        QCoreApplication::processEvents();
        m_polling = false;
    }
    return m_escapePressed;
}

bool CQtInputState::TakeEscapePress()
{
    // The caller has just delivered the waiting events itself: nothing is
    // held back here, so no click meant for a window is lost.
    const bool pressed = m_escapePressed;
    m_escapePressed = false;
    return pressed;
}

bool CQtInputState::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escapePressed = true;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        // The application sees a key for every receiver on its way: a set
        // of held keys counts each once. An accelerator runs between the
        // shortcut check and the press, which it takes.
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyModifiers = key->modifiers();
        if (!key->isAutoRepeat()) {
            if (type == QEvent::KeyRelease)
                m_keysHeld.erase(key->key());
            else
                m_keysHeld.insert(key->key());
        }
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const unsigned bit = ArrowBit(key->key()); bit != 0 && !key->isAutoRepeat()) {
            if (type == QEvent::KeyPress)
                m_arrowsHeld |= bit;
            else
                m_arrowsHeld &= ~bit;
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        // Releases while another application has the keyboard never come.
        m_arrowsHeld = 0;
        m_keysHeld.clear();
        m_keyModifiers = {};
    }
    return m_polling && IsWindowInput(type);
}
