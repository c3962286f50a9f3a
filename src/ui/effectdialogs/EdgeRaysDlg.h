#pragma once

// CEdgeRaysDlg: the edge rays' settings: "Intensity" (0.001 to 1.0) and
// the ray "Color" swatch, with the note that the rays respond to the
// scene's first light. Before the effect's first key every control but the
// swatch is disabled. A change writes both into the effect and keys the
// group it changed (colour first, else intensity) at the owner's current
// frame.

#include "ui/effectdialogs/EffectDialog.h"

#include <cstdint>

class CColourSwatch;
class CEdgeRays;
class QDoubleSpinBox;
class QLabel;

class CEdgeRaysDlg : public CEffectDialog
{
public:
    static constexpr int kIntensityId = 4931;
    static constexpr int kColourId = 4888;
    static constexpr const char* kLightNote = "Edge Rays respond to the first light in the scene (Light1 by default)";

    explicit CEdgeRaysDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* IntensityField() const { return m_intensity; }
    CColourSwatch* ColourSwatch() const { return m_colour; }
    QLabel* LightNote() const { return m_note; }
    // The group the last change keyed (CEdgeRays' key groups; 0 before any).
    int32_t GetChangedGroup() const { return m_changedGroup; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    CEdgeRays* Rays() const;
    bool EditableNow(const CEdgeRays& rays) const;

    QDoubleSpinBox* m_intensity = nullptr;
    CColourSwatch* m_colour = nullptr;
    QLabel* m_note = nullptr;
    int32_t m_changedGroup = 0;
};
