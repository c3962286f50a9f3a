#pragma once

// CConditionalTransitionDlg: "Conditional Transition", the editor of one
// rules manager: its rules in priority order (checked when enabled), the
// selected rule's triggers, responses and network settings, its conditions
// with the panel of the selected one, tests against the output, and Save
// and Load of ".ctm" rule files.
//
// Modeless, the main frame's editor of the canvas scene's rules: made
// hidden at the main window's creation, shown by its command (which gives it
// the canvas scene's manager and opens the script's With block), refreshed
// when the canvas document or its scene changes. "Close" records the rules
// as script and closes the With block; Enter and Escape hide it without.
// Modal, the editor of a hot spot's rules reaction: trigger editing off,
// both script lines suppressed.
//
// Controls are named by their control ID (objectName "5492").

#include "platform/messaging/MessageReceiver.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class CTransitionRule;
class CTransitionRulesMgr;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace orvia::ui {

class CTransitionConditionDlg;
class CTransitionConditionContentDlg;
class CTransitionConditionNameDlg;
class CTransitionConditionNumTemplatesDlg;

class CConditionalTransitionDlg : public QDialog
{
public:
    static constexpr int32_t kResourceId = 10122;
    static constexpr int kResponseCount = 10;
    static constexpr std::size_t kFileBuffer = 4096;

    explicit CConditionalTransitionDlg(QWidget* owner);
    ~CConditionalTransitionDlg() override;

    CTransitionRulesMgr* Manager() const { return m_manager; }
    void SetManager(CTransitionRulesMgr* manager) { m_manager = manager; }
    void SetTriggerEditing(bool allowed) { m_triggerEditing = allowed; }
    void SetOpeningLineWritten(bool written) { m_openingWritten = written; }
    void SetClosingLineSuppressed(bool suppressed) { m_closingSuppressed = suppressed; }
    bool OpeningLineWritten() const { return m_openingWritten; }

    // The placement stored as "Conditional Transition" (left, top and width;
    // the height stays), kept on its screen; (35, 450) without one.
    void RestorePlacement();
    // Where the main window sends "layout restored" (UWM_LAYOUT_RESTORED:
    // either parameter non-zero takes the saved placement again).
    orvia::ReceiverRef Receiver() const { return m_receiver.Ref(); }
    // The canvas document or its scene changed.
    void Refresh();
    // The main window closes: the editor lets go of the document's rules
    // (its condition panel hidden, both lists emptied, no manager held).
    void Detach();
    // The controls shown for the selection.
    void ShowControls();

    int32_t SelectedRule() const { return m_selectedRule; }
    int32_t SelectedCondition() const { return m_selectedCondition; }
    QWidget* Control(int32_t id) const;
    CTransitionConditionDlg* ShownPanel() const { return m_shownPanel; }
    CTransitionConditionContentDlg* ContentPanel() const { return m_contentPanel; }

    // ---- the rules and conditions ----
    void OnAddRule();
    void OnDuplicateRule();
    void OnRemoveRule();
    void OnMoveRule(int32_t step);
    void OnTestRule();
    void OnTestAllRules();
    void OnAddCondition();
    void OnDuplicateCondition();
    void OnRemoveCondition();
    void OnMoveCondition(int32_t step);
    // The controls into the selected rule.
    void Commit();

    // ---- files and closing ----
    void OnSave();
    void OnLoad();
    // Writes the edited manager's stream; false (with the error) when it
    // cannot be written.
    bool SaveRulesFile(const QString& path, QString* error) const;
    // Reads the file into a new manager; on success the canvas scene's
    // manager takes its rules and is edited. A file that is not one changes
    // nothing; false with the error.
    bool LoadRulesFile(const QString& path, QString* error);
    // "Close": the rules recorded as script, the manager forgotten.
    void OnCloseButton();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildRuleControls();
    void BuildResponseControls();
    void Connect();
    bool TakeManager();
    CTransitionRule* Rule() const;
    void FillRuleList();
    void FillConditionList();
    void FillResponseCombos();
    void OnRuleSelectionChanged();
    void OnRuleChecked(QListWidgetItem* item);
    void OnConditionSelectionChanged();
    void ShowRuleControls(const CTransitionRule& rule);
    void ClearRuleControls();
    void SetTrigger(int32_t id, bool on);
    void RunTestReport(const std::string& report);
    void EndWithKey();

    QListWidget* m_rules = nullptr;
    QListWidget* m_conditions = nullptr;
    QComboBox* m_conditionType = nullptr;
    std::array<QComboBox*, kResponseCount> m_responses{};
    QLineEdit* m_ruleName = nullptr;
    QLineEdit* m_host = nullptr;
    QGroupBox* m_conditionArea = nullptr;
    CTransitionConditionDlg* m_shownPanel = nullptr;
    CTransitionConditionContentDlg* m_contentPanel = nullptr;
    CTransitionConditionNameDlg* m_namePanel = nullptr;
    CTransitionConditionNumTemplatesDlg* m_countPanel = nullptr;
    int32_t m_selectedRule = -1;
    int32_t m_selectedCondition = -1;
    CTransitionRulesMgr* m_manager = nullptr;
    bool m_triggerEditing = true;
    bool m_openingWritten = false;
    bool m_closingSuppressed = false;
    // Last: it goes first, so no message reaches a half-destroyed editor.
    orvia::MessageReceiver m_receiver;
};

} // namespace orvia::ui
