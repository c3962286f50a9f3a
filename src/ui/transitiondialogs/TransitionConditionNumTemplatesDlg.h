#pragma once

// CTransitionConditionNumTemplatesDlg: the panel of a number-of-templates
// condition: the counts of filled templates looked for in the internal and
// the external scene, the part of the names that picks the templates
// counted (chosen from the canvas scene's templates), and how it compares.

#include "ui/transitiondialogs/TransitionConditionDlg.h"

#include <cstdint>

class CTransitionConditionNumTemplates;
class QListWidget;

namespace orvia::ui {

class CTransitionConditionNumTemplatesDlg : public CTransitionConditionDlg
{
public:
    static constexpr int32_t kResourceId = 10126;

    explicit CTransitionConditionNumTemplatesDlg(QWidget* editor);

    void FillComboBoxes() override;
    void LoadPage() override;
    void StorePage() override;

    // A count edit's text as a count: as far as it forms a decimal number,
    // 0 for an empty or non-numeric text.
    static int32_t CountOf(const QString& text);

protected:
    const ControlTip* Tips(int32_t* count) const override;

private:
    CTransitionConditionNumTemplates* Counts() const;

    QLineEdit* m_internalCount = nullptr;
    QLineEdit* m_externalCount = nullptr;
    QComboBox* m_compare = nullptr;
    QListWidget* m_templates = nullptr;
    QLineEdit* m_matchTo = nullptr;
    QLineEdit* m_host = nullptr;
    QLabel* m_hostLabel = nullptr;
};

} // namespace orvia::ui
