#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/AutoSpacingPropPage.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/eventdialogs/LoopPropPage.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/CameraPropPage.h"
#include "ui/properties/LightsPropPage.h"
#include "ui/properties/AnimationDlg.h"
#include "ui/properties/MasksPropPage.h"
#include "ui/properties/RenderPropPage.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/PlayoutPageStyle.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/properties/XYZParamPage.h"
#include "ui/ports/PluginPropertyPages.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "gl/math/Quaternion.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderTypes.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The lights page's light colour code and the surface page's whole-surface
// colour word, and the last-change-source words they leave in the canvas
// document.
constexpr int32_t kStyleViewLightColourCode = 8;
constexpr int32_t kStyleViewLightsSource = 2;
constexpr int32_t kStyleViewSurfaceColourWord = -99;
constexpr int32_t kStyleViewSurfaceSource = 3;

// The 3D font properties of a template (surface 0, channel 0), in the
// order of the bevel change record's mask bits.
constexpr int32_t kStyleViewCharacterDepth = 3;
constexpr int32_t kStyleViewBevelDepth = 1;
constexpr int32_t kStyleViewSmoothness = 28;
constexpr int32_t kStyleViewBevelType = 2;
constexpr int32_t kStyleViewBevelMode = 0;
constexpr int32_t kStyleViewBevelProperties[] = {kStyleViewCharacterDepth, kStyleViewBevelDepth,
                                                 kStyleViewSmoothness, kStyleViewBevelType, kStyleViewBevelMode};
// The hint the views hear after a bevel change.
constexpr uint32_t kStyleViewBevelHint = 10;
// The XYZ page's two switches (primitive flags) and the report code that
// carries them.
constexpr int32_t kStyleViewSwitchCode = 54;
constexpr int32_t kStyleViewFirstSwitch = 30;
constexpr int32_t kStyleViewSecondSwitch = 31;
constexpr int32_t kStyleViewLastTransformCode = 11;
constexpr int32_t kStyleViewQuaternionCode = 48;
constexpr int32_t kStyleViewSpinsCode = 53;
// The hint arguments that say why a style is loaded.
constexpr uint32_t kStyleViewSyncReasons[] = {2, 6, 8};
// Notification codes handled at all.
constexpr uint32_t kStyleViewLastCode = 25;
// Render-pass categories whose nodes the XYZ page does not edit.
constexpr double kStyleViewRadiansToDegrees = 180.0 * 0.3183098861837907;
// Bit 1 of QuaternionRotation: the shortest path.
constexpr uint32_t kStyleViewShortPathBit = 0x2;

bool StyleViewButtonHeld()
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

bool StyleViewIsTemplate(const CPrimitive* primitive)
{
    return primitive && primitive->GetTypeId() == orvia::ptype::Template3D;
}

// Sets and clears the view's current-hint member around one notification.
class StyleViewHintScope
{
public:
    StyleViewHintScope(uint32_t& member, uint32_t code) : m_member(member) { m_member = code; }
    ~StyleViewHintScope() { m_member = 0; }
    StyleViewHintScope(const StyleViewHintScope&) = delete;
    StyleViewHintScope& operator=(const StyleViewHintScope&) = delete;

private:
    uint32_t& m_member;
};

} // namespace

CStyleView::CStyleView(CStyleDoc& document, CTimelineDoc* canvas, QWidget* parent)
    : QScrollArea(parent), m_document(document), m_canvas(canvas), m_buttonHeld(&StyleViewButtonHeld)
{
    setWindowTitle(QStringLiteral("Properties"));
    setWidgetResizable(true);
    m_pages = new CPropertiesWindow(canvas);
    setWidget(m_pages);
    verticalScrollBar()->setSingleStep(kScrollLine);
    horizontalScrollBar()->setSingleStep(kScrollLine);
    Sheet()->SetReporter([this](QWidget* page, const orvia::ui::PageReport& report) { OnPageNotify(page, report); });
    Sheet()->SetOnLeavingPage([this](QWidget* page) {
        if (page == m_pages->BevelPage())
            m_pages->BevelPage()->ClearPending();
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    });
    Sheet()->SetOnPageChanged([this](QWidget*) { SizeToActivePage(); });
    if (CXYZParamPage* xyz = m_pages->XYZPage()) {
        xyz->SetFrameQuery([this] { return m_currentFrame; });
        xyz->SetEditObserver([this](bool editing) {
            m_deferRefresh = editing;
            if (!editing && m_refreshDeferred) {
                m_refreshDeferred = false;
                UpdatePages(false, nullptr);
            }
        });
    }
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        float rate = 0.0f;
        time->AddViewTimer(this, &m_currentFrame, &rate);
        m_timeViewRegistered = true;
    }
    ConnectFontStylePage();
    ConnectBevelPage();
    InstallPageKeys();
    if (CPlayoutPropPg* playout = m_pages->PlayoutPage())
        m_currentStyle = std::make_unique<CPlayoutPageStyle>(*playout, canvas);
    m_document.SetView(this);
    m_document.SetCanvasDoc(canvas);
    UpdatePages(true, nullptr);
    ReloadLights(nullptr);
}

CStyleView::~CStyleView()
{
    if (m_timeViewRegistered) {
        if (CCurrentTime* time = orvia::Service<CCurrentTime>())
            time->RemoveViewTimer(this);
    }
    m_document.OnCloseDocument();
    m_document.SetView(nullptr);
}

CStylePropSheet* CStyleView::Sheet() const
{
    return m_pages->Sheet();
}

CTimelineDoc* CStyleView::CanvasDoc() const
{
    return m_document.GetCanvasDoc();
}

// ---- pages ----

QWidget* CStyleView::GetPage(int id) const
{
    return m_pages->GetPage(id);
}

void CStyleView::ActivatePage(int id)
{
    QWidget* page = GetPage(id);
    if (!page || page == Sheet()->currentWidget())
        return;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (Sheet()->SetActivePage(page))
        SizeToActivePage();
}

bool CStyleView::IsPageActive(int id) const
{
    QWidget* page = GetPage(id);
    return page && page == Sheet()->currentWidget();
}

void CStyleView::SizeToActivePage()
{
    QWidget* page = Sheet()->currentWidget();
    if (!page)
        return;
    const int tabHeight = Sheet()->tabBar()->sizeHint().height();
    m_pages->setMinimumHeight(page->sizeHint().height() + tabHeight);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void CStyleView::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const int position = std::clamp(bar->value() - event->angleDelta().y() / kWheelDivisor, 0, bar->maximum());
    bar->setValue(position);
    event->accept();
}

void CStyleView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (width() > 0 && height() > 0)
        SizeToActivePage();
}

void CStyleView::RepaintNow()
{
    update();
    if (m_pages)
        m_pages->repaint();
}

// ---- the refresh protocol ----

void CStyleView::OnCanvasUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object)
{
    OnUpdate(sender, hint, object);
}

void CStyleView::ReapplyOwnStyle()
{
    DropPendingUndo();
    m_document.OnCloseDocument();
    UpdatePages(false, nullptr);
}

void CStyleView::OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object)
{
    const uint32_t code = orvia::hint::Code(hint);
    if (code == 0 || code > kStyleViewLastCode)
        return;
    StyleViewHintScope scope(m_currentHint, code);
    switch (code) {
    case 1:
        verticalScrollBar()->setValue(0);
        UpdatePages(true, nullptr);
        break;
    case 2:
    case 3:
    case 4:
    case 11:
    case 19:
        UpdatePages(false, nullptr);
        break;
    case 5:
        if (!object)
            break;
        UpdatePages(false, nullptr);
        // The node is still in the scene while it is announced: its slot is
        // cleared after the refresh.
        if (orvia::hint::Argument(hint) == 0)
            OnLightNodeRemoved(static_cast<CNode*>(object));
        break;
    case 6:
        m_currentFrame = static_cast<int32_t>(orvia::hint::Argument(hint));
        UpdatePages(false, nullptr);
        break;
    case 9:
    case 12:
        OnStyleHint(orvia::hint::Argument(hint));
        break;
    case 17:
        DropPendingUndo();
        UpdatePages(false, nullptr);
        break;
    case 18:
        UpdatePages(true, nullptr);
        break;
    default:
        break;
    }
}

// The canvas document's default style becomes the current style.
void CStyleView::OnStyleHint(uint32_t argument)
{
    CTimelineDoc* canvas = CanvasDoc();
    if (!canvas)
        return;
    m_document.CurrentFont() = canvas->GetCurrentTextFont();
    m_document.CurrentEffects() = canvas->GetCurrentTextEffects();
    if (CFontStylePage* font = m_pages->FontStylePage())
        font->Refresh(true);
    m_styleSyncPending = true;
    m_styleSyncReason = 0;
    for (uint32_t reason : kStyleViewSyncReasons) {
        if (argument == reason)
            m_styleSyncReason = argument;
    }
    CSceneGraph* scene = canvas->GetCurrentScene();
    CNode* selected = scene ? canvas->GetSelectedNode(scene) : nullptr;
    LoadStyleFromPrimitive(selected ? selected->GetPrimitive() : nullptr);
    m_styleSyncReason = 0;
}

void CStyleView::EnableObjectPages(bool enable)
{
    for (QWidget* page : {static_cast<QWidget*>(m_pages->BevelPage()), static_cast<QWidget*>(m_pages->EventsPage()),
                          static_cast<QWidget*>(m_pages->EffectsPage()), static_cast<QWidget*>(m_pages->RenderPage()),
                          static_cast<QWidget*>(m_pages->AutoSpacingPage())}) {
        if (!m_playoutMode || !enable)
            Sheet()->EnablePage(page, enable);
    }
}

void CStyleView::UpdatePages(bool lightsFromSelection, CSceneGraph* scene)
{
    if (m_deferRefresh) {
        m_refreshDeferred = true;
        return;
    }
    m_stylePagesPendingCount = 0;
    CTimelineDoc* canvas = CanvasDoc();
    CPrimitive* selectedPrimitive = nullptr;
    bool hadState = false;
    if (!canvas) {
        EnableObjectPages(false);
    } else {
        if (!scene)
            scene = canvas->GetCurrentScene();
        if (scene) {
            EnableObjectPages(true);
            CNode* selected = canvas->GetSelectedNode(scene);
            if (CLightsPropPage* lights = m_pages->LightsPage())
                lights->SetScene(scene);
            for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
                 node = scene->GetNextNodeInTransform(node, nullptr)) {
                LoadLightOfNode(node, node == selected, lightsFromSelection);
                if (node == selected && LoadSelection(node, *scene))
                    hadState = true;
            }
            selectedPrimitive = selected ? selected->GetPrimitive() : nullptr;
        }
    }
    if (!selectedPrimitive) {
        if (CSurfacePropPage* surface = m_pages->SurfacePage())
            surface->SetPrimitive(nullptr);
    }
    if (orvia::ui::IPluginPropertyPage* plugin = m_pages->PluginPage())
        plugin->SetObject(selectedPrimitive);
    // Outside the selected node's time (or with nothing selected) the XYZ
    // values cannot be edited.
    CXYZParamPage* xyz = m_pages->XYZPage();
    if (xyz && !hadState)
        xyz->EnableControls(false);
    if (CLightsPropPage* lights = m_pages->LightsPage()) {
        if (scene)
            lights->SetScene(scene);
        lights->ShowMembers();
    }
    if (CCameraPropPage* camera = m_pages->CameraPage())
        camera->Load();
    if (CMasksPropPage* masks = m_pages->MasksPage())
        masks->OnDocumentUpdate();
    if (CAnimationDlg* animation = m_pages->AnimationPage())
        animation->SelectNode(scene);
    if (CAutoSpacingPropPage* spacing = m_pages->AutoSpacingPage())
        spacing->LoadFrom(scene, canvas && scene ? canvas->GetSelectedNode(scene) : nullptr);
    // The bevel applies to 3D text templates only; a text window has no
    // text for the text edit page, a 3D template has.
    Sheet()->EnablePage(m_pages->BevelPage(), StyleViewIsTemplate(selectedPrimitive) && !m_playoutMode);
    if (selectedPrimitive && !m_playoutMode) {
        if (selectedPrimitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow)
            Sheet()->EnablePage(m_pages->TextEditPage(), false);
        else if (StyleViewIsTemplate(selectedPrimitive))
            Sheet()->EnablePage(m_pages->TextEditPage(), true);
    }
}

bool CStyleView::LoadSelection(CNode* selected, CSceneGraph&)
{
    CPrimitive* primitive = selected->GetPrimitive();
    if (!primitive)
        return false;
    if (CEffectsPropPage* effects = m_pages->EffectsPage())
        effects->SetSelectedObject(primitive);
    // One surface: its style is the primitive's; with more the bevel page
    // is loaded first (and loads the style).
    if (primitive->GetSurfaceCount() > 1)
        LoadBevelPage(primitive);
    else if (primitive->GetSurfaceCount() == 1)
        LoadStyleFromPrimitive(primitive);
    // Outside the node's time its values are its first or last frame's.
    CAnimationState* state = selected->GetAnimationState(m_currentFrame, 0);
    const bool hadState = state != nullptr;
    if (!state && m_currentFrame > selected->GetEndFrame())
        state = selected->GetAnimationState(selected->GetEndFrame(), 0);
    else if (!state && m_currentFrame < selected->GetStartFrame())
        state = selected->GetAnimationState(selected->GetStartFrame(), 0);
    LoadXYZPage(primitive, selected, state);
    LoadSurfaceRecords(primitive, state, false);
    if (CRenderPropPage* render = m_pages->RenderPage())
        render->SetObject(primitive);
    return hadState;
}

void CStyleView::LoadXYZPage(CPrimitive* primitive, CNode* node, CAnimationState* state)
{
    CXYZParamPage* page = m_pages->XYZPage();
    if (!page)
        return;
    page->SetPrimitive(primitive, node);
    CXYZParamPage::Values& values = page->GetValues();
    if (state) {
        for (int axis = 0; axis < 3; ++axis) {
            values.position[axis] = state->GetAttribute(orvia::attr::XPosition + axis, true);
            values.rotation[axis] = state->GetAttribute(orvia::attr::XRotation + axis, true);
            values.scale[axis] = state->GetAttribute(orvia::attr::XScale + axis, true);
            values.centre[axis] = state->GetAttribute(orvia::attr::XCenter + axis, true);
        }
        const CSceneGraph* scene = node ? node->GetScene() : nullptr;
        if (scene && scene->UsesQuaternions()) {
            const CQuaternion q(static_cast<float>(state->GetAttribute(orvia::attr::QuaternionRotationX, true)),
                                static_cast<float>(state->GetAttribute(orvia::attr::QuaternionRotationY, true)),
                                static_cast<float>(state->GetAttribute(orvia::attr::QuaternionRotationZ, true)),
                                static_cast<float>(state->GetAttribute(orvia::attr::QuaternionRotationW, true)));
            float angles[3] = {};
            q.GetEulerAngles(angles[0], angles[1], angles[2]);
            for (int axis = 0; axis < 3; ++axis)
                values.rotation[axis] = angles[axis] * kStyleViewRadiansToDegrees;
        }
        values.spins = static_cast<int32_t>(state->GetAttribute(orvia::attr::QuaternionSpins, true));
        const auto flags = static_cast<uint32_t>(state->GetAttribute(orvia::attr::QuaternionRotation, true));
        values.shortPath = (flags & kStyleViewShortPathBit) != 0;
    }
    if (primitive) {
        values.lockAspect = primitive->GetBoolProperty30();
        values.relative = primitive->GetCentreRelative();
    }
    page->ShowValues();
    // The render-pass category is a value: a 3D template's (51) shares the
    // timeline controls' bit without being one.
    const int32_t category = primitive ? primitive->GetRenderPassMask() : 0;
    const bool editable = category != orvia::ptype::kMaskTimelineControl && category != orvia::ptype::kMaskClip;
    Sheet()->EnablePage(page, editable && !m_playoutMode);
}

void CStyleView::LoadBevelPage(CPrimitive* primitive)
{
    CBevelPropPage* page = m_pages->BevelPage();
    if (!page || !primitive)
        return;
    auto read = [primitive](int32_t property) {
        double value = 0.0;
        if (!primitive->GetSurfaceDouble(property, 0, 0, &value))
            value = 0.0;
        return value;
    };
    page->Load(read(kStyleViewCharacterDepth), read(kStyleViewBevelDepth),
               static_cast<int32_t>(read(kStyleViewBevelMode)), static_cast<int32_t>(read(kStyleViewBevelType)),
               static_cast<int32_t>(read(kStyleViewSmoothness)));
    // The embedded editor shows the template's own 3D edge and border.
    C3DEdgeBorderDlg* editor = page->EdgeEditor();
    auto* edge = StyleViewIsTemplate(primitive)
                     ? dynamic_cast<C3DEdgeBorder*>(primitive->FindEffectByKind(orvia::edge::kEffectKind))
                     : nullptr;
    page->ShowEdgeEnabled(edge != nullptr);
    if (editor->GetEffect() != edge) {
        editor->SetEffect(edge);
        editor->Refresh();
    }
    LoadStyleFromPrimitive(primitive);
}

void CStyleView::OnFrameChanged(bool noRefresh, int32_t frame)
{
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    if (!noRefresh)
        UpdatePages(true, nullptr);
}

void CStyleView::OnPageNotify(QWidget* page, const orvia::ui::PageReport& report)
{
    // In playout mode only the playout page is heard (its buttons act on
    // the outputs themselves); without a canvas document only the style
    // pages are.
    if (m_playoutMode || !CanvasDoc())
        return;
    if (page == m_pages->BevelPage()) {
        if (const auto* change = std::get_if<orvia::ui::BevelChange>(&report))
            OnBevelChange(*change);
    }
    if (page == m_pages->CameraPage()) {
        if (const auto* code = std::get_if<int32_t>(&report))
            OnCameraChange(*code);
        return;
    }
    // The last change's source, which the font bar's colour picker follows:
    // 2 the lights page's colour (code 8), 3 the surface page's (-99).
    if (page == m_pages->LightsPage()) {
        if (const auto* code = std::get_if<int32_t>(&report)) {
            if (*code == kStyleViewLightColourCode)
                CanvasDoc()->SetLastChangeSource(kStyleViewLightsSource);
            OnLightChange(*code);
        }
        return;
    }
    if (page == m_pages->SurfacePage()) {
        // The surface in the low word, the field code in the high word.
        if (const auto* word = std::get_if<int32_t>(&report)) {
            if (*word == kStyleViewSurfaceColourWord)
                CanvasDoc()->SetLastChangeSource(kStyleViewSurfaceSource);
            OnSurfaceChange(static_cast<int32_t>(static_cast<uint32_t>(*word) & 0xFFFFu),
                            static_cast<int32_t>(static_cast<uint32_t>(*word) >> 16));
        }
        return;
    }
    CXYZParamPage* xyz = m_pages->XYZPage();
    if (xyz && page == xyz) {
        if (const auto* code = std::get_if<int32_t>(&report)) {
            const CXYZParamPage::Values& values = xyz->GetValues();
            m_holdUndo = xyz->IsReportBatch();
            OnXYZChange(*code, xyz->ReportedValue(*code), values.lockAspect, values.relative);
            m_holdUndo = false;
        }
    }
}

// ---- the edits ----

void CStyleView::OnBevelChange(const orvia::ui::BevelChange& change)
{
    CTimelineDoc* canvas = CanvasDoc();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    if (!m_pendingUndo) {
        m_pendingUndo = std::make_unique<CUndoList>();
        for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
            if (!node->GetPrimitive())
                continue;
            // A drag moves one control: the first change's fields are the
            // drag's.
            for (size_t bit = 0; bit < std::size(kStyleViewBevelProperties); ++bit) {
                if ((change.mask & (1u << bit)) != 0)
                    m_pendingUndo->Add(new CUndoAttributeChange(kStyleViewBevelProperties[bit], 0, node));
            }
        }
    }
    const double values[] = {change.characterDepth, change.bevelDepth, static_cast<double>(change.smoothness),
                             static_cast<double>(change.bevelType), static_cast<double>(change.bevelMode)};
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        for (size_t bit = 0; bit < std::size(kStyleViewBevelProperties); ++bit) {
            if ((change.mask & (1u << bit)) != 0)
                primitive->SetSurfaceDouble(kStyleViewBevelProperties[bit], 0, 0, values[bit]);
        }
        if (change.mask != 0)
            primitive->RequestRebuild();
    }
    canvas->UpdateAllViews(this, kStyleViewBevelHint, nullptr);
    CommitPendingUndo();
}

void CStyleView::OnXYZChange(int32_t code, double value, bool firstSwitch, bool secondSwitch)
{
    const bool known = (code >= 0 && code <= kStyleViewLastTransformCode) || code == kStyleViewQuaternionCode ||
                       code == kStyleViewSpinsCode || code == kStyleViewSwitchCode;
    CTimelineDoc* canvas = CanvasDoc();
    // A value that is not finite is never keyed.
    if (!known || !canvas || m_playoutMode || !std::isfinite(value))
        return;
    CSceneGraph* scene = canvas->GetCurrentScene();
    if (!scene || !canvas->GetSelectedNode(scene))
        return;
    if (code == kStyleViewSwitchCode) {
        canvas->SetNodesBoolProperty(kStyleViewFirstSwitch, firstSwitch);
        canvas->SetNodesBoolProperty(kStyleViewSecondSwitch, secondSwitch);
        return;
    }
    if (!m_pendingUndo) {
        m_pendingUndo = std::make_unique<CUndoList>();
        for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node))
            m_pendingUndo->Add(new CUndoModKF(node, m_currentFrame));
    }
    canvas->SetAttributeKeyForSelection(code, m_currentFrame, value, this);
    CommitPendingUndo();
}

bool CStyleView::CommitPendingUndo()
{
    if (!m_pendingUndo || m_holdUndo || (m_buttonHeld && m_buttonHeld()))
        return false;
    std::unique_ptr<CUndoList> list = std::move(m_pendingUndo);
    CTimelineDoc* canvas = CanvasDoc();
    if (!canvas || !canvas->RecordUndoEvent(std::move(list)))
        return false;
    // The scene's automation proxy hears of the committed edit: the drag's
    // key frames go to a macro being recorded, one line each.
    if (CSceneGraph* scene = canvas->GetCurrentScene()) {
        if (orvia::IAutomationProxy* kept = scene->GetKeptProxy())
            kept->FlushKeyFrames();
    }
    return true;
}

void CStyleView::DropPendingUndo()
{
    m_pendingUndo.reset();
}
