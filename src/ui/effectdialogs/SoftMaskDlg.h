#pragma once

// CSoftMaskDlg: the soft mask's settings ("Soft Mask Controls"): six numeric
// fields (Progress, Width, Blank, X Center, Y Center, Direction), each with a
// button that puts its default back, the "Mirror", "Invert" and "Enabled"
// switches, the options (Force Optimal Depth, Post Render, Composite Scene
// Depth, Average Scene Color with its Cardinal / Ordinal / Compass choice).
// A parameter changed becomes a key of the effect at the owner's current
// frame (only the parameter that differs from its value there); an option
// is stored in the effect at once. The parameters and the mirror and invert
// switches are enabled only while the mask is; the colour choice only with
// Average Scene Color.

#include "ui/effectdialogs/EffectDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

class CSoftMaskDlg : public CEffectDialog
{
public:
    // The fields in the order above.
    enum Field
    {
        kProgressField,
        kWidthField,
        kBlankField,
        kCentreXField,
        kCentreYField,
        kDirectionField,
        kFieldCount,
    };

    explicit CSoftMaskDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* FieldAt(Field field) const { return m_fields[field]; }
    QPushButton* ResetButton(Field field) const { return m_resets[field]; }
    QCheckBox* MirrorBox() const { return m_mirror; }
    QCheckBox* InvertBox() const { return m_invert; }
    QCheckBox* EnabledBox() const { return m_enabled; }
    QCheckBox* OptimalDepthBox() const { return m_optimalDepth; }
    QCheckBox* PostRenderBox() const { return m_postRender; }
    QCheckBox* SceneDepthBox() const { return m_sceneDepth; }
    QCheckBox* AverageColourBox() const { return m_averageColour; }
    QComboBox* ColourModeCombo() const { return m_colourMode; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    QCheckBox* MakeBox(const QString& text);
    void UpdateEnabling();

    std::array<QDoubleSpinBox*, kFieldCount> m_fields{};
    std::array<QPushButton*, kFieldCount> m_resets{};
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_invert = nullptr;
    QCheckBox* m_enabled = nullptr;
    QCheckBox* m_optimalDepth = nullptr;
    QCheckBox* m_postRender = nullptr;
    QCheckBox* m_sceneDepth = nullptr;
    QCheckBox* m_averageColour = nullptr;
    QComboBox* m_colourMode = nullptr;
};
