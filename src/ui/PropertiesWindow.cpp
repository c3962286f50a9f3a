#include "ui/PropertiesWindow.h"

#include "ui/AutoSpacingPropPage.h"
#include "ui/StylePropSheet.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/eventdialogs/EventsPageKeys.h"
#include "ui/eventdialogs/LoopPropPage.h"
#include "ui/properties/AnimationDlg.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/CameraPropPage.h"
#include "ui/properties/ClockTimerDlg.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/LightsPropPage.h"
#include "ui/properties/MasksPropPage.h"
#include "ui/properties/MessagePropPage.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/RenderPropPage.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/properties/XYZParamPage.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ClockTimerControl.h"
#include "ui/ports/PluginPropertyPages.h"
#include "ui/texttools/TextEditPropPage.h"

#include <QVBoxLayout>

namespace {

// The last-change-source word of a change on the "2D Font FX" page.
constexpr int32_t kFontEffectsChangeSource = 1;

} // namespace

CPropertiesWindow::CPropertiesWindow(CTimelineDoc* document, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new CStylePropSheet(this);
    layout->addWidget(m_sheet);
    m_fontStyle = new CFontStylePage();
    m_sheet->AddPage(m_fontStyle, QStringLiteral("2D Font"));
    m_textEdit = new CTextEditPageHost(orvia::ui::CTextEditPropPage::GetActive());
    m_sheet->AddPage(m_textEdit, QStringLiteral("Text Edit"));
    AddFontEffectsPage(document);
    m_bevel = new CBevelPropPage();
    m_sheet->AddPage(m_bevel, QStringLiteral("3D Font FX"));
    m_xyz = new CXYZParamPage(document);
    m_sheet->AddPage(m_xyz, QStringLiteral("XYZ"));
    m_lights = new CLightsPropPage(document);
    m_sheet->AddPage(m_lights, QStringLiteral("Lighting"));
    // The surface page (after the lights, before the camera).
    m_surface = new CSurfacePropPage(document);
    m_sheet->AddPage(m_surface, QStringLiteral("Surface"));
    m_camera = new CCameraPropPage(document);
    m_sheet->AddPage(m_camera, QStringLiteral("Camera"));
    m_events = new CLoopPropPage(document);
    m_sheet->AddPage(m_events, QStringLiteral("Events"));
    m_eventKeys = std::make_unique<CEventsPageKeys>(m_events, document);
    // The selected object's animation timing, beside its events.
    m_animation = new CAnimationDlg(document);
    m_sheet->AddPage(m_animation, QStringLiteral("Animation"));
    m_effects = new CEffectsPropPage(document);
    m_sheet->AddPage(m_effects, QStringLiteral("Effects"));
    m_autoSpacing = new CAutoSpacingPropPage();
    // The page's changes reach the views as the document's updates.
    if (document) {
        m_autoSpacing->SetNotify([document](int32_t hint, CNode* node) {
            document->UpdateAllViews(nullptr, static_cast<uint32_t>(hint), node);
        });
    }
    m_sheet->AddPage(m_autoSpacing, QStringLiteral("Auto Spacing"));
    m_message = new CMessagePropPage(document);
    m_sheet->AddPage(m_message, QStringLiteral("Message"));
    m_render = new CRenderPropPage(document);
    m_sheet->AddPage(m_render, QStringLiteral("Rendering"));
    // Which objects of the scene mask which others.
    m_masks = new CMasksPropPage(document);
    m_sheet->AddPage(m_masks, QStringLiteral("Masking"));
    if (orvia::ui::IPluginPropertyPages* pages = orvia::Service<orvia::ui::IPluginPropertyPages>()) {
        m_plugin = pages->MakePluginPage();
        m_sheet->AddPage(m_plugin->GetPageWidget(), QStringLiteral("3D Primitive"));
    }
    m_playout = new CPlayoutPropPg(document);
    m_sheet->AddPage(m_playout, QStringLiteral("Playout"));
    // The clock/timer page, the last tab, over the program's clock/timer control.
    m_clockTimer = new CClockTimerDlg(document, dynamic_cast<orvia::CClockTimerControl*>(
                                                    orvia::Service<orvia::IClockTimerDialog>()));
    m_sheet->AddPage(m_clockTimer, QStringLiteral("Clock/Timer"));
}

CPropertiesWindow::~CPropertiesWindow() = default;

void CPropertiesWindow::AddFontEffectsPage(CTimelineDoc* document)
{
    m_fontEffects = new CEffectsStylePage();
    if (document) {
        m_styleEffects = document->GetCurrentTextEffects();
        m_fontEffects->SetOnActivate([this, document] { m_styleEffects = document->GetCurrentTextEffects(); });
        // A change on the page makes it the document's last change source
        // (1), which the font bar's colour picker follows.
        m_fontEffects->SetSampleRefresh([document](const EFFPAR&) { document->SetLastChangeSource(kFontEffectsChangeSource); });
        m_fontEffects->SetOnApply([this, document] {
            document->RestoreTextStyle(document->GetCurrentTextFont(), m_styleEffects,
                                       document->GetCurrentTextStyleNumber());
            document->UpdateFontTools(false);
        });
    }
    m_fontEffects->SetStyleRecord(&m_styleEffects);
    m_sheet->AddPage(m_fontEffects, QStringLiteral("2D Font FX"));
}

void CPropertiesWindow::ShowFontEffectsStyle(const EFFPAR& effects)
{
    if (!m_fontEffects)
        return;
    m_styleEffects = effects;
    m_fontEffects->SetStyleRecord(&m_styleEffects);
}

QWidget* CPropertiesWindow::GetPage(int id) const
{
    switch (id) {
    case kBevelPageId:
        return m_bevel;
    case kLightsPageId:
        return m_lights;
    case kSurfacePageId:
        return m_surface;
    case kXyzPageId:
        return m_xyz;
    case kCameraPageId:
        return m_camera;
    case kLoopPageId:
        return m_events;
    case kEffectsPageId:
        return m_effects;
    case kMessagePageId:
        return m_message;
    case kRenderPageId:
        return m_render;
    case kPluginPageId:
        return m_plugin ? m_plugin->GetPageWidget() : nullptr;
    case kMasksPageId:
        return m_masks;
    case kTextEditPageId:
        return m_textEdit;
    default:
        return nullptr;
    }
}
