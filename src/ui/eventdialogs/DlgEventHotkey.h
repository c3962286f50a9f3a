#pragma once

// CDlgEventHotkey: the hot key and GPI of a transition (10012, "Transition
// '%s' Hotkey Configuration"). The key field captures the shortcut: while
// it has the focus an application event filter sees every key event of the
// user-interface thread first; releases and auto-repeats are swallowed,
// Tab, the modifiers, Caps Lock, Escape, the Windows and application keys,
// Num Lock and Scroll Lock pass on, any other press becomes the shortcut
// with the modifiers held at that moment. "Clea&r" forgets the key. The
// "Event GPI" list offers the GPI manager's pins by number, except pins
// assigned to a global file, after "None".
//
// The key travels as one packed value: the key word (the set-1 scan code
// that the transition hot keys match) in the high 16 bits, Ctrl in bit 0,
// Alt in bit 1, Shift in bit 2. User-interface thread only.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class CSceneGraph;
class CTransformEvent;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgEventHotkey : public QDialog
{
public:
    static constexpr int32_t kNoGpi = -1;
    static constexpr uint32_t kCtrlBit = 0x1;
    static constexpr uint32_t kAltBit = 0x2;
    static constexpr uint32_t kShiftBit = 0x4;
    static constexpr int kKeyWordShift = 16;

    CDlgEventHotkey(int32_t gpi, uint32_t packedKey, const QString& transition, QWidget* parent = nullptr);
    ~CDlgEventHotkey() override;

    // The values after OK.
    int32_t GetGpi() const { return m_gpi; }
    uint16_t GetKeyWord() const { return m_keyWord; }
    bool GetCtrl() const { return m_ctrl; }
    bool GetAlt() const { return m_alt; }
    bool GetShift() const { return m_shift; }
    uint32_t GetPackedKey() const;

    // The chosen values into the scene's transition: a changed key and a
    // changed GPI (the old input released, the new one assigned), each
    // recorded while a macro records (".HotKey %d", ".SetGPI %d").
    void ApplyTo(CSceneGraph* scene, CTransformEvent& transition) const;

    // A key event the capture sees while the key field has the focus; true
    // when it is swallowed.
    bool OnKeyEvent(const QKeyEvent& event);

    void accept() override;

    // The controls, for the operator's input in tests.
    QLineEdit* KeyField() const { return m_keyField; }
    QPushButton* ClearButton() const { return m_clear; }
    QCheckBox* CtrlBox() const { return m_ctrlBox; }
    QCheckBox* AltBox() const { return m_altBox; }
    QCheckBox* ShiftBox() const { return m_shiftBox; }
    QComboBox* GpiCombo() const { return m_gpiCombo; }
    QLabel* GpiDescription() const { return m_gpiDescription; }

private:
    class KeyCapture;

    void FillGpis();
    void OnGpiChosen(int index);
    void ShowKey();

    int32_t m_gpi;
    uint16_t m_keyWord;
    bool m_ctrl;
    bool m_alt;
    bool m_shift;
    QString m_transition;
    std::unique_ptr<KeyCapture> m_capture;

    QLineEdit* m_keyField = nullptr;
    QPushButton* m_clear = nullptr;
    QCheckBox* m_ctrlBox = nullptr;
    QCheckBox* m_altBox = nullptr;
    QCheckBox* m_shiftBox = nullptr;
    QComboBox* m_gpiCombo = nullptr;
    QLabel* m_gpiDescription = nullptr;
};
