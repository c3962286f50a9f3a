#include "ui/effectdialogs/EffectDialogHost.h"

#include "effects/ObjectEffect.h"
#include "templates3d/edge/EdgeBorder.h"
#include "ui/effectdialogs/ColorShiftDlg.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/effectdialogs/EdgeRaysDlg.h"
#include "ui/effectdialogs/GLSLGlowDlg.h"
#include "ui/effectdialogs/Glow2DWndDlg.h"
#include "ui/effectdialogs/MetallicPaintDlg.h"
#include "ui/effectdialogs/ParticleSystemConfigDlg.h"
#include "ui/effectdialogs/RefractDlg.h"
#include "ui/effectdialogs/SketchEffectDlg.h"
#include "ui/effectdialogs/SoftMaskDlg.h"
#include "ui/effectdialogs/StencilShadowCastDlg.h"
#include "ui/effectdialogs/ToonDlg.h"

namespace orvia::ui {

namespace {

QWidget* MakeDialog(int32_t kind, QWidget* parent)
{
    using namespace orvia::effects;
    switch (kind) {
    case kGlow: return new CGLSLGlowDlg(parent);
    case kParticleSystem: return new CParticleSystemConfigDlg(parent);
    case kEdgeRays: return new CEdgeRaysDlg(parent);
    case kSketch: return new CSketchEffectDlg(parent);
    case kShadowCaster: return new CStencilShadowCastDlg(parent);
    case kTextWindowGlow: return new CGlow2DWndDlg(parent);
    case kMetallicPaint: return new CMetallicPaintDlg(parent);
    case kToon: return new CToonDlg(parent);
    case kRefraction: return new CRefractDlg(parent);
    case kColorShift: return new CColorShiftDlg(parent);
    case kEdgeBorder3D: return new C3DEdgeBorderDlg(parent);
    case kSoftMask: return new CSoftMaskDlg(parent);
    default: return nullptr;
    }
}

} // namespace

QWidget* CreateEffectDialog(int32_t kind, QWidget* parent)
{
    QWidget* dialog = MakeDialog(kind, parent);
    if (dialog) {
        // A child of the page, not a window of its own.
        dialog->setWindowFlags(Qt::Widget);
        dialog->hide();
    }
    return dialog;
}

void SetDialogEffect(QWidget& dialog, IObjectEffect* effect)
{
    if (auto* border = dynamic_cast<C3DEdgeBorderDlg*>(&dialog)) {
        border->SetEffect(dynamic_cast<C3DEdgeBorder*>(effect));
        return;
    }
    if (auto* base = dynamic_cast<CEffectDialog*>(&dialog)) {
        base->SetEffect(dynamic_cast<CObjectEffect*>(effect));
    }
}

} // namespace orvia::ui
