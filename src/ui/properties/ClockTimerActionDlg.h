#pragma once

// CClockTimerActionDlg: "Timer Key/GPI Assignment", opened from the
// clock/timer page's "Set Key/GPI". For one clock/timer of the page's list,
// or for the global "All Timers" bindings, it binds each action to a key
// with modifiers (typed into the Key edit), to a free GPI input and to one
// of the page's three operate buttons. Every change goes to the binding at
// once; Cancel undoes nothing.
//
// Key capture: while the Key edit has the focus the dialog filters the
// application's key presses (this program's keys only, never a global
// grab). Modifiers, Tab, Caps Lock, Num Lock, Scroll Lock, the Windows and
// menu keys and repeats pass on; any other press is swallowed and assigned
// as its scan code with the modifiers held. A key another action of the
// same timer has is offered for clearing ("%s is already assigned to %s.
// Clear?"); No assigns nothing.
//
// User-interface thread only.

#include <QDialog>

#include <array>
#include <cstdint>

class CClockTimer;
class CClockTimerDlg;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace orvia {
class CClockTimerAction;
}

class CClockTimerActionDlg : public QDialog
{
public:
    static constexpr int kButtonCount = 3;

    explicit CClockTimerActionDlg(CClockTimerDlg* page);
    ~CClockTimerActionDlg() override;

    // The binding of the chosen timer and action; null when none.
    orvia::CClockTimerAction* SelectedBinding() const { return m_binding; }
    // The binding on button 0..2; null for none.
    orvia::CClockTimerAction* ButtonBinding(int button) const { return m_onButton[static_cast<size_t>(button)]; }
    // Whether the key capture is installed (the Key edit has the focus).
    bool IsCapturing() const { return m_capturing; }

    // ---- handlers (also the operator's input in tests) ----
    void OnTimerChosen();
    void OnActionChosen();
    void OnGpiChosen();
    void OnGpiTyped(const QString& text);
    void OnAssignButton(int button);
    void OnClear();
    // A captured press; true when it was swallowed.
    bool CaptureKey(const QKeyEvent& event);

    QComboBox* TimerBox() const { return m_timers; }
    QComboBox* ActionBox() const { return m_actions; }
    QLineEdit* KeyEdit() const { return m_key; }
    QCheckBox* CtrlBox() const { return m_ctrl; }
    QCheckBox* AltBox() const { return m_alt; }
    QCheckBox* ShiftBox() const { return m_shift; }
    QComboBox* GpiBox() const { return m_gpi; }
    QPushButton* AssignButton(int button) const { return m_assign[static_cast<size_t>(button)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void SetCapture(bool on);
    // The binding `action` of the chosen timer (the global ones for "All Timers").
    orvia::CClockTimerAction* BindingOf(int32_t action) const;
    void ShowBinding();
    void FillGpis();
    void AddManagerGpis();
    void AddBoardGpis();
    void PutOnButton(int button, orvia::CClockTimerAction* binding);

    CClockTimerDlg* m_page = nullptr;
    bool m_global = false;                // the chosen timer is "All Timers"
    CClockTimer* m_clock = nullptr;       // the chosen clock/timer
    orvia::CClockTimerAction* m_binding = nullptr;
    std::array<orvia::CClockTimerAction*, kButtonCount> m_onButton{};
    bool m_capturing = false;
    QComboBox* m_timers = nullptr;
    QComboBox* m_actions = nullptr;
    QLineEdit* m_key = nullptr;
    QCheckBox* m_ctrl = nullptr;
    QCheckBox* m_alt = nullptr;
    QCheckBox* m_shift = nullptr;
    QPushButton* m_clear = nullptr;
    QComboBox* m_gpi = nullptr;
    std::array<QPushButton*, kButtonCount> m_assign{};
};
