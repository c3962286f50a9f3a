#pragma once

// CKeyboardEdit: the field of the shortcut editor that captures a key
// combination. It shows, and never types, what is pressed: Ctrl, Alt and
// Shift count while they are held, the first other key pressed completes
// the combination ("Ctrl+Alt+K"). A press after a completed combination
// starts afresh, with the modifiers cleared; releases after a capture
// change nothing. A key without a name is captured but shows only its
// modifiers.
//
// User-interface thread only.

#include <QLineEdit>

#include <cstdint>

class CKeyboardEdit : public QLineEdit
{
public:
    explicit CKeyboardEdit(QWidget* parent = nullptr);

    // False until a key was captured.
    bool GetAccelerator(uint16_t& key, bool& ctrl, bool& alt, bool& shift) const;
    // Clears the state and the text.
    void Reset();

    // A press or release of the virtual key `key` (auto-repeats ignored).
    void OnKey(uint16_t key, bool press, bool autoRepeat);

protected:
    bool event(QEvent* event) override;

private:
    void RebuildText();

    uint16_t m_key = 0;
    bool m_ctrl = false;
    bool m_alt = false;
    bool m_shift = false;
    bool m_captured = false;
};
