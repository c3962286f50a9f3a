#pragma once

// CClockTimerDownDlg: "Timer Down Options", what a count-down timer does
// when it expires: nothing ("No &Action"), play a sound file ("Sound
// Effect", "..." browses, "Test" plays it through the alarm sound service)
// or drive an output GPI ("&GPI", the output pins of the GPI manager). OK
// gives the timer the choice; Cancel changes nothing.
//
// User-interface thread only.

#include <QDialog>

#include <cstdint>

class CClockTimer;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CClockTimerDownDlg : public QDialog
{
public:
    enum Choice : int32_t
    {
        kNoAction = 0,
        kSound = 1,
        kGpi = 2,
    };

    CClockTimerDownDlg(CClockTimer* clock, QWidget* parent = nullptr);
    ~CClockTimerDownDlg() override;

    int32_t GetChoice() const { return m_choice; }
    int32_t GetGpi() const { return m_gpiNumber; }

    // ---- handlers (also the operator's input in tests) ----
    void OnBrowse();
    // Plays the edit's sound file; whether it started.
    bool OnTest();
    void OnGpiChosen(int index);
    void accept() override;

    QRadioButton* ChoiceButton(int32_t choice) const;
    QLineEdit* PathEdit() const { return m_path; }
    QComboBox* GpiBox() const { return m_gpi; }
    QPushButton* TestButton() const { return m_test; }

private:
    void BuildControls();
    void FillGpis();
    void ShowChoice();
    void ReadChoice();

    CClockTimer* m_clock = nullptr;
    int32_t m_choice = kNoAction;
    int32_t m_gpiNumber = -1;
    QRadioButton* m_none = nullptr;
    QRadioButton* m_sound = nullptr;
    QRadioButton* m_gpiChoice = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_test = nullptr;
    QComboBox* m_gpi = nullptr;
};
