#pragma once

// CClockTimerDlg: the "Clock/Timer" page of the properties window (its last
// tab). It lists the clocks and timers of the canvas document's current
// scene with "All Timers" last, creates and deletes them, sets their kind
// ("Clock", "Timer Up", "Timer Down"), display format, reset time, the
// "Maintain Baseline on Font Changes" flag and a down timer's expiry action
// ("Modify..." opens CClockTimerDownDlg), runs their actions from the three
// operate buttons and "E&xecute" ("Set Key/GPI" opens CClockTimerActionDlg),
// and saves and recalls clock/timer messages. The bindings, the selection
// and the actions are those of the clock/timer control (CClockTimerControl),
// which also runs the keys bound to them.
//
// Without a document, a scene or the control the handlers do nothing.
// User-interface thread only.

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class CClockTimer;
class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvia {
class CClockTimerControl;
}

class CClockTimerDlg : public QWidget
{
public:
    // Kind indexes of the controls' enabling (the Type list's index, else
    // these).
    static constexpr int32_t kKindNothing = -1;
    static constexpr int32_t kKindAllTimers = 3;
    // The Execute list's entry that opens the assignment dialog.
    static constexpr int32_t kSetKeyGpiEntry = 12;
    static constexpr int32_t kButtonCount = 3;

    CClockTimerDlg(CTimelineDoc* document, orvia::CClockTimerControl* control, QWidget* parent = nullptr);
    ~CClockTimerDlg() override;

    // Lists the scene's clocks and timers again and shows the selection.
    void Refill();
    // The selected node; null for "All Timers" or nothing (see Control()).
    CNode* SelectedNode() const;
    orvia::CClockTimerControl* Control() const { return m_control; }

    // ---- handlers (also the operator's input in tests) ----
    void OnNameEdited(const QString& text);
    void OnNameChosen(int index);
    void OnTypeChosen(int index);
    bool ApplyFormat();
    void ApplyReset();
    void ApplyBaseline();
    void OnAdd();
    void OnDelete();
    void OnExecute();
    void OnModify();
    void OnOperate(int button);
    // "Save..." and "Recall...": the listed clocks and timers to and from a
    // clock/timer message file, chosen in a file dialog.
    void OnSave();
    void OnRecall();
    // Chooses the file instead of the dialog (true: to save); an empty
    // answer is a cancelled dialog.
    using FileChooser = std::function<QString(bool saving)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // ---- the controls, for the dialogs and the operator's input in tests ----
    QComboBox* NameBox() const { return m_name; }
    QComboBox* TypeBox() const { return m_type; }
    QComboBox* FormatBox() const { return m_format; }
    QLineEdit* ResetEdit() const { return m_reset; }
    QCheckBox* BaselineBox() const { return m_baseline; }
    QLineEdit* ExpiryEdit() const { return m_expiry; }
    QGroupBox* ExpiryGroup() const { return m_expiryGroup; }
    QPushButton* ModifyButton() const { return m_modify; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* OperateButton(int button) const { return m_buttons[static_cast<size_t>(button)]; }
    QLabel* KeyLabel(int button) const { return m_keyLabels[static_cast<size_t>(button)]; }
    QComboBox* ActionBox() const { return m_actions; }
    QPushButton* ExecuteButton() const { return m_execute; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* RecallButton() const { return m_recall; }
    // Shows the selection (after a refill, a kind change or a dialog).
    void ShowSelection();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    CSceneGraph* Scene() const;
    CClockTimer* SelectedClock() const;
    void SelectionChanged();
    void EnableControls(int32_t kind);
    void FillFormats(bool clock);
    void FillButtons();
    QString ChooseFile(bool saving);

    CTimelineDoc* m_document = nullptr;
    orvia::CClockTimerControl* m_control = nullptr;
    bool m_formatDirty = false;
    std::array<int32_t, kButtonCount> m_buttonActions{-1, -1, -1};
    QComboBox* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_reset = nullptr;
    QCheckBox* m_baseline = nullptr;
    QGroupBox* m_expiryGroup = nullptr;
    QLineEdit* m_expiry = nullptr;
    QPushButton* m_modify = nullptr;
    std::array<QLabel*, kButtonCount> m_keyLabels{};
    std::array<QPushButton*, kButtonCount> m_buttons{};
    QComboBox* m_actions = nullptr;
    QPushButton* m_execute = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_recall = nullptr;
    FileChooser m_chooseFile;
};
