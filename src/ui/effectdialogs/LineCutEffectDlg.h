#pragma once

// CLineCutEffectDlg: "Line Effects": the two cut effects of one playlist
// line, on copies of their parameters. Each direction has its list of
// kinds ("None", "Static", "Dissolve", "Push", "Wipe", "Hinge", "Page
// Turn"), its "Configure" button (the kind's own dialog; not for "None")
// and its "Render Last" box (the two boxes are exclusive). A new kind takes
// that kind's default parameters with the length the direction had. OK
// writes the boxes into the copies; the line takes them from the dialog.

#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace orvia {
class CCutEffectParams;
}

namespace orvia::ui {

class CLineCutEffectDlg : public QDialog
{
public:
    static constexpr int kIn = 0;
    static constexpr int kOut = 1;

    // `in` and `out` may be null ("None").
    CLineCutEffectDlg(const CCutEffectParams* in, const CCutEffectParams* out, float framesPerSecond,
                      DialogRunner runner, QWidget* parent);
    ~CLineCutEffectDlg() override;

    // A direction's parameters as the dialog holds them (null: "None");
    // TakeParams hands them over.
    const CCutEffectParams* GetParams(int direction) const { return m_params[direction].get(); }
    std::unique_ptr<CCutEffectParams> TakeParams(int direction);
    // The direction's kind name, "None" without an effect.
    QString KindName(int direction) const;

    QComboBox* KindList(int direction) const { return m_kinds[direction]; }
    QPushButton* ConfigureButton(int direction) const { return m_configure[direction]; }
    QCheckBox* RenderLastBox(int direction) const { return m_renderLast[direction]; }

    void accept() override;

private:
    void OnKindChosen(int direction);
    void OnConfigure(int direction);
    void OnRenderLast(int direction);
    void ShowKindState(int direction);

    float m_framesPerSecond;
    DialogRunner m_runner;
    std::array<std::unique_ptr<CCutEffectParams>, 2> m_params;
    std::array<QComboBox*, 2> m_kinds{};
    std::array<QPushButton*, 2> m_configure{};
    std::array<QCheckBox*, 2> m_renderLast{};
};

} // namespace orvia::ui
