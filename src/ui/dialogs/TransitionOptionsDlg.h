#pragma once

// TransitionOptionsDlg: "Transition Options": the program's fallback
// transition, the one that takes every node outside a newly activated
// transition (when it holds the node), on the canvas only. An editable,
// sorted list offers "Default" and "<None>" and takes any transition's name;
// OK stores the text (FallbackTransition.h). User-interface thread only.

#include <QDialog>

class QComboBox;
class QLabel;

namespace orvia::ui {

class TransitionOptionsDlg : public QDialog
{
public:
    // The label's tooltip stays this long.
    static constexpr int kHelpShownMs = 15000;
    static constexpr int kHelpWidth = 400;

    explicit TransitionOptionsDlg(QWidget* parent = nullptr);

    QComboBox* NameList() const { return m_names; }
    QLabel* Label() const { return m_label; }
    // OK: the text becomes the fallback transition.
    void accept() override;

private:
    QComboBox* m_names = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace orvia::ui
