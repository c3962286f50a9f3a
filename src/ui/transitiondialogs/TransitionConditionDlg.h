#pragma once

// CTransitionConditionDlg: the base of the rules editor's condition panels,
// child widgets of the editor that edit the selected condition of the
// selected rule. A panel writes every change straight into its condition:
// clicks and selections at once, edits when they lose the focus; there is
// no OK or Cancel. A panel never owns its condition (the rule does).
//
// Controls are named by their control ID (objectName "5530"); each one with
// a tip in the panel's table gets it as its tooltip.
//
// Keys: Enter and Escape pressed in a panel go to the editor (its key
// handler), except in panels that swallow them.

#include <QWidget>

#include <cstdint>
#include <functional>

class CTransitionCondition;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvia::ui {

class CTransitionConditionDlg : public QWidget
{
public:
    // A tooltip of a control, by its ID.
    struct ControlTip
    {
        int32_t id;
        const char* text;
    };
    using KeyHandler = std::function<void(int key)>;

    CTransitionConditionDlg(int32_t resourceId, QWidget* editor);
    ~CTransitionConditionDlg() override;

    int32_t ResourceId() const { return m_resourceId; }
    CTransitionCondition* Condition() const { return m_condition; }
    void SetCondition(CTransitionCondition* condition) { m_condition = condition; }
    void SetKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // The combo boxes' fixed items.
    virtual void FillComboBoxes() = 0;
    // Shows or hides the network controls.
    virtual void UpdateNetworkControls() {}
    // The controls from the condition; nothing without one.
    virtual void LoadPage() = 0;
    // The controls into the condition; nothing without one.
    virtual void StorePage() = 0;
    // The controls shown anew from the condition.
    virtual void Refresh();
    // Commits the panel and gives the focus back to where it was.
    void OnPageChanged();
    // The tips of the table on the controls; true when every control of
    // the table was found.
    bool CreatePageToolTips();

    // The control of an ID; null when the panel has none.
    QWidget* Control(int32_t id) const;

protected:
    // Names a control by its ID.
    static void Name(QWidget* control, int32_t id);
    virtual const ControlTip* Tips(int32_t* count) const = 0;
    virtual bool SwallowsEnterAndEscape() const { return false; }
    // Edits whose losing the focus commits the panel.
    void CommitOnFocusLoss(QWidget* edit);
    // Watches Enter and Escape on every control made so far.
    void WatchKeys();
    bool eventFilter(QObject* watched, QEvent* event) override;

    static void SetShown(QWidget* control, bool shown);
    static void SetCheck(QCheckBox* box, bool checked);
    static void SelectComboIndex(QComboBox* combo, int32_t index);

private:
    int32_t m_resourceId;
    CTransitionCondition* m_condition = nullptr;
    KeyHandler m_keyHandler;
};

} // namespace orvia::ui
