#pragma once

// CBevelPropPage: the page "3D Font FX" of the properties window, for 3D
// text templates: the characters' depth ("Character Depth") and smoothness,
// the bevel's type (six buttons, 0 no bevel), faces ("Mode": "Front",
// "Back", "Both") and depth ("Depth"), and the embedded 3D edge and border
// editor. The page changes nothing itself: each change goes to the sheet as
// a change record with only its own field's bit in the mask (the
// properties view applies it to the selected nodes), then the mask clears.
//
// Sliders run 0 to 40: the bevel depth is position × 0.025 (0 to 1), the
// character depth position × 0.05 (0 to 2); smoothness runs 1 to 10.
//
// "Enable" switches the template's 3D edge and border effect on or off and
// "<< Text" goes to the text edit page: both are the view's to carry out
// (SetEdgeSwitchHandler, SetTextPageHandler).
//
// User-interface thread only.

#include "ui/properties/PageReport.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class C3DEdgeBorderDlg;
class QAbstractButton;
class QCheckBox;
class QPushButton;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSlider;
class QSpinBox;

class CBevelPropPage : public QWidget
{
public:
    static constexpr int kBevelTypes = 6;
    static constexpr int kSliderSteps = 40;
    static constexpr int32_t kDefaultSmoothness = 5;

    explicit CBevelPropPage(QWidget* parent = nullptr);

    // The selected template's values (the view loads them), shown at once.
    void Load(double characterDepth, double bevelDepth, int32_t mode, int32_t type, int32_t smoothness);
    // A change whose mask is still set is not sent on leaving the page.
    void ClearPending() { m_change.mask = 0; }

    const orvia::ui::BevelChange& Values() const { return m_change; }

    // "Enable" shows whether the template has its edge and border effect
    // (no handler runs).
    void ShowEdgeEnabled(bool on);
    // The operator's "Enable" (checked or not) and "<< Text".
    void SetEdgeSwitchHandler(std::function<void(bool)> handler) { m_onEdgeSwitch = std::move(handler); }
    void SetTextPageHandler(std::function<void()> handler) { m_onTextPage = std::move(handler); }

    // Controls (tests and the sheet's hosts).
    QSlider* BevelDepthSlider() const { return m_bevelDepthSlider; }
    QSlider* CharacterDepthSlider() const { return m_characterDepthSlider; }
    QSlider* SmoothnessSlider() const { return m_smoothnessSlider; }
    QDoubleSpinBox* BevelDepthSpin() const { return m_bevelDepthSpin; }
    QDoubleSpinBox* CharacterDepthSpin() const { return m_characterDepthSpin; }
    QAbstractButton* TypeButton(int type) const { return m_typeButtons.at(static_cast<size_t>(type)); }
    QRadioButton* ModeButton(int mode) const { return m_modeButtons.at(static_cast<size_t>(mode)); }
    QGroupBox* ModeBox() const { return m_modeBox; }
    QGroupBox* DepthBox() const { return m_depthBox; }
    C3DEdgeBorderDlg* EdgeEditor() const { return m_edgeEditor; }
    QCheckBox* EdgeEnableBox() const { return m_edgeEnable; }
    QPushButton* TextPageButton() const { return m_textPage; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Build();
    void ShowValues();
    void ApplyEnableRules();
    void Change(uint32_t bit);
    void Send();

    orvia::ui::BevelChange m_change;
    bool m_showing = false;
    QDoubleSpinBox* m_characterDepthSpin = nullptr;
    QSlider* m_characterDepthSlider = nullptr;
    QSpinBox* m_smoothnessSpin = nullptr;
    QSlider* m_smoothnessSlider = nullptr;
    QGroupBox* m_modeBox = nullptr;
    std::array<QRadioButton*, 3> m_modeButtons{};
    std::array<QAbstractButton*, kBevelTypes> m_typeButtons{};
    QGroupBox* m_depthBox = nullptr;
    QDoubleSpinBox* m_bevelDepthSpin = nullptr;
    QSlider* m_bevelDepthSlider = nullptr;
    C3DEdgeBorderDlg* m_edgeEditor = nullptr;
    QCheckBox* m_edgeEnable = nullptr;
    QPushButton* m_textPage = nullptr;
    std::function<void(bool)> m_onEdgeSwitch;
    std::function<void()> m_onTextPage;
};
