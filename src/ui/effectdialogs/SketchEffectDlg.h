#pragma once

// CSketchEffectDlg: the sketch's settings: "Line Width" (1 to 10 pixels,
// never keyed), "Detail" (0.0 to 1.0) and the line "Color" swatch. Before
// the effect's first key every control but the swatch is disabled. A
// change writes all three into the effect and keys the group it changed
// (colour first, else the detail) at the owner's current frame.

#include "ui/effectdialogs/EffectDialog.h"

#include <cstdint>

class CColourSwatch;
class CSketchEffect;
class QDoubleSpinBox;

class CSketchEffectDlg : public CEffectDialog
{
public:
    static constexpr int kLineWidthId = 4930;
    static constexpr int kDetailId = 4931;
    static constexpr int kColourId = 4888;

    explicit CSketchEffectDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* LineWidthField() const { return m_lineWidth; }
    QDoubleSpinBox* DetailField() const { return m_detail; }
    CColourSwatch* ColourSwatch() const { return m_colour; }
    int32_t GetChangedGroup() const { return m_changedGroup; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    CSketchEffect* Sketch() const;
    bool EditableNow(const CSketchEffect& sketch) const;

    QDoubleSpinBox* m_lineWidth = nullptr;
    QDoubleSpinBox* m_detail = nullptr;
    CColourSwatch* m_colour = nullptr;
    int32_t m_changedGroup = 0;
};
