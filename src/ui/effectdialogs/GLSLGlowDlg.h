#pragma once

// CGLSLGlowDlg: the glow's settings: "Softness" (0..20, never keyed, as the
// note beside it says), "Strength" (0..100; the effect's strength is a fifth
// of it), the hidden gleam bias (0..100 in tenths) and gleam boxes, and the
// "Color" swatch. Before the glow's first key the controls are disabled.
// A change writes every control into the glow and keys the group it changed
// (colour, bias or strength) at the owner's current frame, so that the
// other groups keep following their own keys.

#include "ui/effectdialogs/EffectDialog.h"

#include <cstdint>

class CColourSwatch;
class CGLGlowShader;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;

class CGLSLGlowDlg : public CEffectDialog
{
public:
    static constexpr int kSoftnessId = 4930;
    static constexpr int kStrengthId = 4931;
    static constexpr int kBiasId = 4932;
    static constexpr int kColourId = 4888;
    static constexpr int kGleamId = 4889;
    static constexpr int kGleamShownId = 4922;
    // The strength field shows five times the effect's strength.
    static constexpr double kStrengthScale = 0.2;

    explicit CGLSLGlowDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* SoftnessField() const { return m_softness; }
    QDoubleSpinBox* StrengthField() const { return m_strength; }
    QDoubleSpinBox* BiasField() const { return m_bias; }
    CColourSwatch* ColourSwatch() const { return m_colour; }
    QCheckBox* GleamBox() const { return m_gleam; }
    // The group the last change was found in (CGLGlowShader's key groups; 0 before any).
    int32_t GetChangedGroup() const { return m_changedGroup; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    CGLGlowShader* Glow() const;
    // Whether the glow may be edited at the owner's current frame.
    bool EditableNow(const CGLGlowShader& glow) const;
    // Finds the changed group against the glow's values at the current frame.
    bool DetectChange(CGLGlowShader& glow);
    void EnableControls(bool enabled);

    QDoubleSpinBox* m_softness = nullptr;
    QDoubleSpinBox* m_strength = nullptr;
    QDoubleSpinBox* m_bias = nullptr;
    CColourSwatch* m_colour = nullptr;
    QCheckBox* m_gleam = nullptr;
    QCheckBox* m_gleamShown = nullptr;
    QLabel* m_softnessNote = nullptr;
    int32_t m_changedGroup = 0;
};
