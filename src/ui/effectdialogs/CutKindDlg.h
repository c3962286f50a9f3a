#pragma once

// CCutKindDlg: the configuration dialog of one cut kind, on a copy of its
// parameters: "Dissolve Configuration", "Static Configuration" (only its
// length), "Push Configuration", "Wipe Configuration", "Hinge
// Configuration" and "Page Turn Configuration". Every kind has its
// duration field (frames shown as a time code at the output's rate); all
// but Static have "Ease" and "Options"; the kinds with a direction have
// "Fade" and one radio button per direction, in the order of the kind's
// direction words (the button's position is the direction); Hinge adds
// "Inward" and "Outward", Wipe its edge size in percent (0 to 100). OK
// writes the controls into the copy.

#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace orvia {
class CCutEffectParams;
class CCutDirectedParams;
class CCutHingeParams;
class CCutWipeParams;
}

namespace orvia::ui {

class CEaseControls;
class CTimeCode;

class CCutKindDlg : public QDialog
{
public:
    CCutKindDlg(const CCutEffectParams& params, float framesPerSecond, DialogRunner runner, QWidget* parent);
    ~CCutKindDlg() override;

    // The copy as OK left it (as given until then).
    const CCutEffectParams& GetParams() const { return *m_params; }

    CTimeCode* DurationField() const { return m_duration; }
    QCheckBox* FadeBox() const { return m_fade; }
    QCheckBox* EaseBox() const { return m_easeBox; }
    QPushButton* OptionsButton() const { return m_options; }
    QButtonGroup* Directions() const { return m_directions; }
    QButtonGroup* Orientations() const { return m_orientations; }
    QSpinBox* EdgeSize() const { return m_edgeSize; }

    void accept() override;

private:
    void AddDirections(QVBoxLayout& layout, const CCutDirectedParams& directed);
    void AddOrientations(QVBoxLayout& layout, const CCutHingeParams& hinge);
    void AddEdgeSize(QVBoxLayout& layout, const CCutWipeParams& wipe);

    std::unique_ptr<CCutEffectParams> m_params;
    CTimeCode* m_duration = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_easeBox = nullptr;
    QPushButton* m_options = nullptr;
    CEaseControls* m_ease = nullptr;
    QButtonGroup* m_directions = nullptr;
    QButtonGroup* m_orientations = nullptr;
    QSpinBox* m_edgeSize = nullptr;
};

} // namespace orvia::ui
