#pragma once

// CMacroHotKeyCtrl: the hot-key control of the macro short-cuts dialog: it
// shows the key pressed in it with its modifiers (Ctrl, Shift, Alt) as the
// shot box's list shows keys, and Backspace or Delete without modifiers
// clears it. Releasing a key tells the owning shot box that its selected
// macro changed.

#include <QLineEdit>

#include <cstdint>

class QKeyEvent;

namespace orvia::macros {

class CMacroShotBox;

class CMacroHotKeyCtrl : public QLineEdit
{
public:
    // The control's modifier flags.
    static constexpr uint16_t kShiftFlag = 0x1;
    static constexpr uint16_t kControlFlag = 0x2;
    static constexpr uint16_t kAltFlag = 0x4;

    explicit CMacroHotKeyCtrl(QWidget* parent = nullptr);

    void SetShotBox(CMacroShotBox* shotBox) { m_shotBox = shotBox; }
    void SetHotKey(uint16_t virtualKey, uint16_t modifiers);
    void GetHotKey(uint16_t* virtualKey, uint16_t* modifiers) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowKey();

    CMacroShotBox* m_shotBox = nullptr;
    uint16_t m_virtualKey = 0;
    uint16_t m_modifiers = 0;
};

// The hot-key value of a key press (0 for a modifier or a key without a
// virtual key).
uint32_t MacroHotKeyOfPress(const QKeyEvent& event);
// The shot box's hot-key value of a control key, and back.
uint32_t MacroHotKeyValue(uint16_t virtualKey, uint16_t modifiers);
void SplitMacroHotKey(uint32_t hotKey, uint16_t* virtualKey, uint16_t* modifiers);

} // namespace orvia::macros
