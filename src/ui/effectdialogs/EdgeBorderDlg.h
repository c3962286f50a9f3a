#pragma once

// C3DEdgeBorderDlg: the child panel (resource 10104, no frame of its own)
// that edits a 3D edge and border effect. The 3D font effects page, the
// effects page and the style documents host it; the host hands it the
// effect (or none: the panel shows the defaults) and asks it to refresh.
// Every change is written at once into the effect and into every edge
// effect at the same place of the effect list on the scene's other
// timeline nodes, keyed at the current frame where the parameter animates,
// and announced to the document's views. Enter and Escape never close it.
//
// Groups: "3D Edge" with its "Enabled at Frame" check; "Properties"
// (Steps, Strength shown ×10, Softness, Taps, Size, "Apply Texture", "Fix
// Obtuse Angle", Threshold); "Offset" (Position and Scale X, Y, Z, each with
// a reset button); "Color" (the swatch, "Blend Parent Alpha"); "Image" (its
// "Enable" check and swatch).
//
// User-interface thread only; the effect is not owned.

#include "templates3d/edge/EdgeBorderTypes.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <map>

class C3DEdgeBorder;
class CEdgeFillSwatch;
class CFillButton;
class EFFPAR;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

class C3DEdgeBorderDlg : public QDialog
{
public:
    static constexpr int kResourceId = 10104;
    // Control ids.
    static constexpr int kEnabledAtFrameId = 4284;
    static constexpr int kStepsId = 5418;
    static constexpr int kStrengthId = 5419;
    static constexpr int kColourSwatchId = 5420;
    static constexpr int kPositionXId = 5421;
    static constexpr int kPositionYId = 5422;
    static constexpr int kResetPositionXId = 5423;
    static constexpr int kResetPositionYId = 5424;
    static constexpr int kPositionZId = 5425;
    static constexpr int kResetPositionZId = 5426;
    static constexpr int kImageSwatchId = 5427;
    static constexpr int kSoftnessId = 5428;
    static constexpr int kScaleXId = 5429;
    static constexpr int kScaleYId = 5430;
    static constexpr int kResetScaleXId = 5431;
    static constexpr int kResetScaleYId = 5432;
    static constexpr int kScaleZId = 5433;
    static constexpr int kResetScaleZId = 5434;
    static constexpr int kImageEnableId = 5459;
    static constexpr int kFixObtuseId = 5473;
    static constexpr int kThresholdId = 5474;
    static constexpr int kBlendAlphaId = 5475;
    static constexpr int kApplyTextureId = 5476;
    static constexpr int kTapsId = 5686;
    static constexpr int kSizeId = 5687;
    // The edge of a 2D effect-parameter record the panel copies colours from.
    static constexpr int32_t kTemplateEdge = 5;

    explicit C3DEdgeBorderDlg(QWidget* parent = nullptr);

    void SetEffect(C3DEdgeBorder* effect);
    C3DEdgeBorder* GetEffect() const { return m_effect; }
    // Shows the effect's values at its owner's current frame.
    void Refresh();
    // Unchecks "Enable", empties the image swatch and clears the image of
    // every same-slot effect.
    void ClearImage();
    // The colours of edge `index` of a 2D effect-parameter record.
    void LoadFromEffectPar(EFFPAR& record, int32_t index);
    // Writes the controls into the effects for a change code.
    void Apply(uint32_t code);
    // The colour picker set the four corner colours.
    void SetCornerColours(const std::array<orvia::edge::CornerColour, 4>& corners);
    // The colour swatch's corners (after the picker's OK) become the
    // panel's and the effect's.
    void TakeCornersFromSwatch();
    // The image swatch took a file: offered to the same-slot effects.
    void ChooseImage(const QString& name);
    // Whether changes are announced to the document's views.
    void SetRecordChanges(bool on) { m_recordChanges = on; }

    // Controls by id (tests and hosts).
    QDoubleSpinBox* Spin(int id) const;
    QAbstractButton* Button(int id) const;
    QComboBox* Combo(int id) const;
    // The colour swatch opens the colour picker on the corners; the
    // picker's edits go to the effect, its OK back to the panel.
    CFillButton* ColourSwatch() const { return m_colourSwatch; }
    CEdgeFillSwatch* ImageSwatch() const { return m_imageSwatch; }
    const std::array<orvia::edge::CornerColour, 4>& GetCornerColours() const { return m_corners; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDoubleSpinBox* MakeSpin(int id, int decimals, uint32_t code);
    QCheckBox* MakeCheck(int id, const QString& text);
    QPushButton* MakeReset(int id, const QString& text, QDoubleSpinBox* spin, double value, uint32_t code);
    void BuildLayout();
    void SetRanges();
    void ApplyStepsMinimum();
    void UpdateEnabling(bool active);
    void ShowCorners();
    bool IsActive() const;
    int32_t RelativeFrame() const;
    orvia::edge::EdgeParamRecord RecordFromControls() const;
    void Announce(C3DEdgeBorder& effect, int32_t group, uint32_t code);
    void OnFlagClicked(int id);

    C3DEdgeBorder* m_effect = nullptr; // not owned
    std::array<orvia::edge::CornerColour, 4> m_corners{};
    bool m_recordChanges = true;
    bool m_filling = false;
    std::map<int, QDoubleSpinBox*> m_spins;
    std::map<int, QAbstractButton*> m_buttons;
    QComboBox* m_taps = nullptr;
    QComboBox* m_size = nullptr;
    CFillButton* m_colourSwatch = nullptr;
    CEdgeFillSwatch* m_imageSwatch = nullptr;
};
