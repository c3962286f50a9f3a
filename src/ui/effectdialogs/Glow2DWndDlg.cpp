#include "ui/effectdialogs/Glow2DWndDlg.h"

#include "effects/glow/Glow2DWnd.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/controls/FillButton.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr double kEdgeGlowBlurStepsMaximum = 100.0;
constexpr double kEdgeGlowStrengthMaximum = 100.0;
constexpr double kEdgeGlowOffsetLimit = 100.0;
constexpr double kEdgeGlowTenth = 0.1;
constexpr float kEdgeGlowByteScale = 255.0f;
constexpr int32_t kEdgeGlowOpaque = 255;

// The picker's order of the corners: top-left, bottom-left, bottom-right, top-right.
constexpr std::array<CGlow2DWnd::Corner, 4> kEdgeGlowPickerOrder = {CGlow2DWnd::kTopLeft, CGlow2DWnd::kBottomLeft,
                                                            CGlow2DWnd::kBottomRight, CGlow2DWnd::kTopRight};

uint32_t ToBgr(const CGlow2DWnd::Colour& colour)
{
    return CColourSwatch::FromComponents(colour[0], colour[1], colour[2]);
}

} // namespace

CGlow2DWndDlg::CGlow2DWndDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr("Properties"), this);
    auto* form = new QFormLayout(properties);
    // The edge's click opens the colour picker of one colour or four corners.
    m_edge = new CFillButton(properties);
    m_edge->setObjectName(QString::number(kEdgeColourId));
    m_edge->SetOwnerData(CFillButton::kOwnerGlowColour);
    m_edge->SetOnClickPassed([this](CFillButton*) { OnEdgeColour(); });
    m_face = new CColourSwatch(properties);
    m_face->setObjectName(QString::number(kFaceColourId));
    m_face->SetColourMode(true);
    m_face->SetOnChanged([this] { OnControlChanged(); });
    m_blurSteps = MakeSpinEdit(kBlurStepsId, 0);
    m_strength = MakeSpinEdit(kStrengthId, 1);
    m_offsetX = MakeSpinEdit(kOffsetXId, 1);
    m_offsetY = MakeSpinEdit(kOffsetYId, 1);
    form->addRow(tr("Edge Color"), m_edge);
    form->addRow(tr("Face Color"), m_face);
    form->addRow(tr("Blurring Steps"), m_blurSteps);
    form->addRow(tr("Strength"), m_strength);
    form->addRow(tr("Offset X"), m_offsetX);
    form->addRow(tr("Offset Y"), m_offsetY);
    layout->addWidget(properties);
}

CGlow2DWnd* CGlow2DWndDlg::Glow() const
{
    return dynamic_cast<CGlow2DWnd*>(GetEffect());
}

void CGlow2DWndDlg::FillFromEffect()
{
    const CGlow2DWnd* glow = Glow();
    if (!glow) {
        return;
    }
    ShowEdgeColours();
    m_face->SetColour(ToBgr(glow->GetFaceColour()));
    SetParameters(*m_blurSteps, 0.0, kEdgeGlowBlurStepsMaximum, glow->GetBlurSteps(), 1.0, 2.0);
    SetParameters(*m_strength, 0.0, kEdgeGlowStrengthMaximum, glow->GetStrength() / kStrengthScale, kEdgeGlowTenth, 1.0);
    SetParameters(*m_offsetX, -kEdgeGlowOffsetLimit, kEdgeGlowOffsetLimit, glow->GetOffsetX(), kEdgeGlowTenth, 1.0);
    SetParameters(*m_offsetY, -kEdgeGlowOffsetLimit, kEdgeGlowOffsetLimit, glow->GetOffsetY(), kEdgeGlowTenth, 1.0);
}

void CGlow2DWndDlg::WriteToEffect()
{
    CGlow2DWnd* glow = Glow();
    if (!glow) {
        return;
    }
    glow->SetBlurSteps(static_cast<int32_t>(m_blurSteps->value()));
    glow->SetStrength(static_cast<float>(m_strength->value() * kStrengthScale));
    glow->SetOffset(static_cast<float>(m_offsetX->value()), static_cast<float>(m_offsetY->value()));
    CGlow2DWnd::Colour face = glow->GetFaceColour();
    const uint32_t colour = m_face->EffectiveColour();
    face[0] = CColourSwatch::Red(colour);
    face[1] = CColourSwatch::Green(colour);
    face[2] = CColourSwatch::Blue(colour);
    glow->SetFaceColour(face);
}

void CGlow2DWndDlg::OnEdgeColour()
{
    CGlow2DWnd* glow = Glow();
    if (!glow || !glow->GetOwner()) {
        return;
    }
    EdgeColours colours;
    colours.single = glow->GetSingleEdgeColour();
    for (size_t i = 0; i < kEdgeGlowPickerOrder.size(); ++i) {
        const CGlow2DWnd::Colour& corner = glow->GetCornerColours()[kEdgeGlowPickerOrder[i]];
        colours.gradient[i] = ToBgr(corner);
        colours.alphas[i] = i == 0 ? static_cast<int32_t>(corner[3] * kEdgeGlowByteScale) : kEdgeGlowOpaque;
    }
    colours.singleColour = colours.gradient[0];
    if (m_picker) {
        m_picker(colours);
    } else {
        CColorDlg::Pick(this, colours);
    }

    glow->SetSingleEdgeColour(colours.single);
    for (size_t i = 0; i < kEdgeGlowPickerOrder.size(); ++i) {
        const uint32_t bgr = colours.single ? colours.singleColour : colours.gradient[i];
        const float alpha = colours.single ? 1.0f - static_cast<float>(colours.transparency) / kEdgeGlowByteScale
                                           : static_cast<float>(colours.alphas[i]) / kEdgeGlowByteScale;
        glow->SetCornerColour(kEdgeGlowPickerOrder[i],
                              {CColourSwatch::Red(bgr), CColourSwatch::Green(bgr), CColourSwatch::Blue(bgr), alpha});
    }
    SetEffect(glow);
    OnControlChanged();
}

void CGlow2DWndDlg::ShowEdgeColours()
{
    const CGlow2DWnd* glow = Glow();
    if (!glow)
        return;
    m_edge->SetColor(ToBgr(glow->GetCornerColours()[CGlow2DWnd::kTopLeft]));
    if (glow->GetSingleEdgeColour())
        return;
    // The picker's corners are the ramp's corner anchors 0, 3, 6 and 9.
    AnchorRamp ramp{};
    for (size_t i = 0; i < kEdgeGlowPickerOrder.size(); ++i) {
        const CGlow2DWnd::Colour& corner = glow->GetCornerColours()[kEdgeGlowPickerOrder[i]];
        AnchorInformation& anchor = ramp[i * 3];
        anchor.SetColor(ToBgr(corner));
        anchor.alpha = static_cast<int32_t>(corner[3] * kEdgeGlowByteScale);
        anchor.inUse = 1;
    }
    m_edge->DrawFill(ramp.data(), kDrawCorners, false);
}
