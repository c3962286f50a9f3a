#pragma once

// CGlow2DWndDlg: the settings of a text window's edge glow: the "Edge
// Color" swatch (which opens the edge colour picker: one colour or a
// gradient over the four corners), the "Face Color" swatch, "Blurring
// Steps" (0..100), "Strength" (0..100 in tenths; the effect's strength is a
// fifth of it) and "Offset X" / "Offset Y" (-100..100 in tenths). Every change
// is written into the effect at once; nothing is keyed.

#include "ui/colour/ColorDlg.h"
#include "ui/effectdialogs/EffectDialog.h"

#include <array>
#include <cstdint>
#include <functional>

class CColourSwatch;
class CFillButton;
class CGlow2DWnd;
class QDoubleSpinBox;

class CGlow2DWndDlg : public CEffectDialog
{
public:
    static constexpr int kEdgeColourId = 5176;
    static constexpr int kFaceColourId = 5181;
    static constexpr int kBlurStepsId = 5177;
    static constexpr int kStrengthId = 5178;
    static constexpr int kOffsetXId = 5179;
    static constexpr int kOffsetYId = 5180;
    static constexpr double kStrengthScale = 0.2;

    // What the edge colour picker works on: one colour or four gradient
    // colours (0x00BBGGRR, in the picker's order top-left, bottom-left,
    // bottom-right, top-right, each with its alpha 0..255); the picker sets
    // `single` for one colour, given with its transparency 0..255.
    using EdgeColours = CColorDlg::Colours;
    // Runs the picker on the colours (modal); whatever it leaves is taken.
    using EdgeColourPicker = std::function<void(EdgeColours&)>;

    explicit CGlow2DWndDlg(QWidget* parent = nullptr);

    // How "Edge Color" picks (the colour picker, CColorDlg, unless given).
    void SetEdgeColourPicker(EdgeColourPicker picker) { m_picker = std::move(picker); }

    CFillButton* EdgeSwatch() const { return m_edge; }
    CColourSwatch* FaceSwatch() const { return m_face; }
    QDoubleSpinBox* BlurStepsField() const { return m_blurSteps; }
    QDoubleSpinBox* StrengthField() const { return m_strength; }
    QDoubleSpinBox* OffsetXField() const { return m_offsetX; }
    QDoubleSpinBox* OffsetYField() const { return m_offsetY; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    CGlow2DWnd* Glow() const;
    void OnEdgeColour();
    // The edge swatch shows the single colour, or the four corners as a ramp.
    void ShowEdgeColours();

    CFillButton* m_edge = nullptr;
    CColourSwatch* m_face = nullptr;
    QDoubleSpinBox* m_blurSteps = nullptr;
    QDoubleSpinBox* m_strength = nullptr;
    QDoubleSpinBox* m_offsetX = nullptr;
    QDoubleSpinBox* m_offsetY = nullptr;
    EdgeColourPicker m_picker;
};
