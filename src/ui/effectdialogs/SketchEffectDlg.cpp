#include "ui/effectdialogs/SketchEffectDlg.h"

#include "effects/EffectValues.h"
#include "effects/rays/SketchEffect.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/effectdialogs/ColourSwatch.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr double kSketchWidthMinimum = 1.0;
constexpr double kSketchWidthMaximum = 10.0;
constexpr double kSketchDetailStep = 0.001;
constexpr double kSketchDetailCoarseStep = 1.0;
constexpr int kSketchDetailDecimals = 3;
constexpr float kSketchDetailTolerance = 0.0001f;

} // namespace

CSketchEffectDlg::CSketchEffectDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr("Properties"), this);
    auto* form = new QFormLayout(properties);
    m_lineWidth = MakeSpinEdit(kLineWidthId, 0);
    SetParameters(*m_lineWidth, kSketchWidthMinimum, kSketchWidthMaximum, kSketchWidthMinimum, 1.0, 1.0);
    form->addRow(tr("Line Width"), m_lineWidth);
    m_detail = MakeSpinEdit(kDetailId, kSketchDetailDecimals);
    SetParameters(*m_detail, 0.0, 1.0, 0.96, kSketchDetailStep, kSketchDetailCoarseStep);
    form->addRow(tr("Detail"), m_detail);
    m_colour = new CColourSwatch(properties);
    m_colour->setObjectName(QString::number(kColourId));
    m_colour->SetColourMode(true);
    m_colour->SetOnChanged([this] { OnControlChanged(); });
    form->addRow(tr("Color"), m_colour);
    layout->addWidget(properties);
}

CSketchEffect* CSketchEffectDlg::Sketch() const
{
    return dynamic_cast<CSketchEffect*>(GetEffect());
}

bool CSketchEffectDlg::EditableNow(const CSketchEffect& sketch) const
{
    CPrimitive* owner = sketch.GetOwner();
    CNode* node = sketch.GetOwnerNode();
    // The start frame is a timeline frame, as the effect's keys are.
    return owner && node && (sketch.GetStartFrame() < 0 || owner->GetCurrentFrame() >= sketch.GetStartFrame());
}

void CSketchEffectDlg::FillFromEffect()
{
    CSketchEffect* sketch = Sketch();
    if (!sketch) {
        return;
    }
    const bool editable = EditableNow(*sketch);
    m_lineWidth->setEnabled(editable);
    m_detail->setEnabled(editable);
    m_colour->setEnabled(true);
    sketch->EvaluateKeys();
    SetParameters(*m_detail, 0.0, 1.0, sketch->GetDetail(), kSketchDetailStep, kSketchDetailCoarseStep);
    SetParameters(*m_lineWidth, kSketchWidthMinimum, kSketchWidthMaximum, sketch->GetLineWidth(), 1.0, 1.0);
    const auto colour = sketch->GetColour();
    m_colour->SetColour(CColourSwatch::FromComponents(colour[0], colour[1], colour[2]));
}

void CSketchEffectDlg::WriteToEffect()
{
    CSketchEffect* sketch = Sketch();
    if (!sketch || !EditableNow(*sketch)) {
        return;
    }
    sketch->EvaluateKeys();
    const auto current = sketch->GetColour();
    const uint32_t colour = m_colour->EffectiveColour();
    int32_t group = 0;
    if (colour != CColourSwatch::FromComponents(current[0], current[1], current[2])) {
        group = CSketchEffect::kColourGroup;
    } else if (orvia::effects::EffectValuesDiffer(static_cast<float>(m_detail->value()), sketch->GetDetail(),
                                                  kSketchDetailDecimals, kSketchDetailTolerance)) {
        group = CSketchEffect::kDetailGroup;
    }
    sketch->SetDetail(static_cast<float>(m_detail->value()));
    sketch->SetLineWidth(static_cast<int32_t>(m_lineWidth->value()));
    sketch->SetColour(CColourSwatch::Red(colour), CColourSwatch::Green(colour), CColourSwatch::Blue(colour));
    if (group != 0) {
        m_changedGroup = group;
        sketch->SetKey(group);
    }
}
