#pragma once

// CTransitionConditionNameDlg: the panel of a by-name condition: what is
// compared (scene name, active transition, node, template, description),
// the names to look for with the canvas scene's candidates of that kind,
// how they compare, and which scenes are checked.

#include "ui/transitiondialogs/TransitionConditionDlg.h"

#include <cstdint>

class CTransitionConditionName;
class QListWidget;
class QPlainTextEdit;

namespace orvia::ui {

class CTransitionConditionNameDlg : public CTransitionConditionDlg
{
public:
    static constexpr int32_t kResourceId = 10124;

    explicit CTransitionConditionNameDlg(QWidget* editor);

    void FillComboBoxes() override;
    void UpdateNetworkControls() override;
    void LoadPage() override;
    void StorePage() override;

protected:
    const ControlTip* Tips(int32_t* count) const override;

private:
    CTransitionConditionName* NameCondition() const;
    void FillCandidates(int32_t checkType);
    void OnCandidatesSelected();
    void OnCheckTypeChanged();

    QLabel* m_namesLabel = nullptr;
    QPlainTextEdit* m_names = nullptr;
    QListWidget* m_candidates = nullptr;
    QLabel* m_listLabel = nullptr;
    QComboBox* m_compare = nullptr;
    QComboBox* m_checkType = nullptr;
    QCheckBox* m_internal = nullptr;
    QCheckBox* m_external = nullptr;
    QCheckBox* m_anything = nullptr;
    QCheckBox* m_nothing = nullptr;
    QLineEdit* m_host = nullptr;
    QLabel* m_hostLabel = nullptr;
    QWidget* m_scenesGroup = nullptr;
};

} // namespace orvia::ui
