#pragma once

// CQtInputState: the keyboard and mouse state as the window system reports
// it, for the canvas document's selection (Ctrl toggles, Shift extends) and
// the main frame's reads (Shift held appends): the modifier keys and the
// primary mouse button are asked at once; the arrow keys and Escape, which
// the window system does not report that way, are followed through the
// application's key presses and releases. The application installs it as
// the document's orvia::IInputState while the main window lives, and as the
// animation model's orvia::IModifierKeys (Ctrl held while a transformation
// is resized) for the whole run, and as the Undo and Redo commands'
// orvia::IUndoCommandInput (which of their keys is held, whether the user
// interface is hidden for automation) while the main window lives.
// Keys held are followed through the key events the application sees (the
// shortcut check included, which comes before an accelerator runs); Ctrl
// counts as held when the window system or the last key event says so.
// User-interface thread only.

#include "document/ports/InputState.h"
#include "document/ports/UndoCommandInput.h"
#include "scene/ports/ModifierKeys.h"

#include <QObject>
#include <Qt>

#include <functional>
#include <set>
#include <utility>

class CQtInputState : public QObject,
                      public orvia::IInputState,
                      public orvia::IModifierKeys,
                      public orvia::IUndoCommandInput
{
public:
    // Follows the arrow keys through `application`'s events.
    explicit CQtInputState(QObject* application);
    ~CQtInputState() override;

    bool ControlDown() const override;
    bool IsCtrlHeld() const override { return ControlDown(); }
    bool IsShiftHeld() const override { return ShiftDown(); }
    bool ShiftDown() const override;
    bool PrimaryButtonDown() const override;
    bool ArrowKeyDown() const override { return m_arrowsHeld != 0; }
    void ResetEscape() override { m_escapePressed = false; }
    // Delivers the events waiting (the caller runs on the user-interface
    // thread, whose loop does not turn meanwhile); the other input of the
    // windows is held back while it does, so that nothing else starts
    // inside the caller's operation.
    bool EscapePressed() override;
    // ---- orvia::IModifierKeys: an Escape pressed since the last ask, then forgotten ----
    bool TakeEscapePress() override;

    // ---- orvia::IUndoCommandInput ----
    // Letters and digits by their character, F1 to F24 as 0x70 to 0x87.
    bool IsKeyDown(uint32_t virtualKey) const override;
    bool IsUserInterfaceHidden() const override { return m_hidden && m_hidden(); }
    // Asked by IsUserInterfaceHidden (the application's automation mode).
    void SetUserInterfaceHiddenQuery(std::function<bool()> hidden) { m_hidden = std::move(hidden); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* m_application;
    // One bit per arrow key held down.
    unsigned m_arrowsHeld = 0;
    bool m_escapePressed = false;
    // EscapePressed is delivering events.
    bool m_polling = false;
    // The keys held down (Qt key codes) and the modifiers of the last key event.
    std::set<int> m_keysHeld;
    Qt::KeyboardModifiers m_keyModifiers;
    std::function<bool()> m_hidden;
};
