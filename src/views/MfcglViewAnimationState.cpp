// Commands of the canvas view on whole animations: copying the selected
// object's evaluated state at the current frame and pasting it as keys onto
// the selected objects, mirroring every animation of the scene in time, the
// scene's interactive-TV event object, and the object menu of images, 3D
// objects and templates.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/menus/CanvasMenus.h"
#include "views/ports/PropertyBar.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>

namespace {

using namespace orvia::cmd;
namespace menus = orvia::views::menus;

// A pasted key: the interpolation the attribute already has, as a key of its own.
constexpr int32_t kPastedKeyInterpolation = -1;
constexpr uint32_t kPastedKeyFlags = 1;
// The object menu's insertion point for added items, after the property items.
constexpr int32_t kObjectMenuInsertAt = 3;

// The wait cursor while a long edit runs.
class AnimationStateWaitCursor
{
public:
    AnimationStateWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AnimationStateWaitCursor() { QApplication::restoreOverrideCursor(); }
    AnimationStateWaitCursor(const AnimationStateWaitCursor&) = delete;
    AnimationStateWaitCursor& operator=(const AnimationStateWaitCursor&) = delete;
};

CPrimitive* ParentPrimitiveOf(const CPrimitive& primitive)
{
    const CNode* node = primitive.GetOwnerNode();
    const CNode* parent = node ? node->GetParent() : nullptr;
    return parent ? parent->GetPrimitive() : nullptr;
}

} // namespace

bool CMfcglView::HasCopiedAnimationState() const
{
    return m_state->animationStateCopied;
}

// The selected node's state at the current frame is kept (nothing without one).
void CMfcglViewCommands::OnCopyAnimationState(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    const CAnimationState* state = node ? node->GetAnimationState(view.GetCurrentFrame(), 0) : nullptr;
    if (!state)
        return;
    view.m_state->copiedAnimationState.clear();
    for (int32_t id = state->GetNextAttribute(-1); id >= 0; id = state->GetNextAttribute(id))
        view.m_state->copiedAnimationState[id] = state->GetAttribute(id, false);
    view.m_state->animationStateCopied = true;
    orvia::cmd::RecordCommand(ID_COPY_ANIMATION_STATE);
}

// Every selected node gets a key of each copied attribute at the current
// frame: not the playback events, and a colour only where the object takes
// one. The command is recorded once, not each key.
void CMfcglViewCommands::OnPasteAnimationState(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.m_state->animationStateCopied || !view.m_state->document || !scene)
        return;
    CTimelineDoc& document = *view.m_state->document;
    const bool recording = document.GetNextTimelineNode(nullptr, scene) && orvia::IsMacroRecording();
    if (recording) {
        scene->SetMacroRecording(false);
        orvia::cmd::RecordCommand(ID_PASTE_ANIMATION_STATE);
    }
    const int32_t frame = view.GetCurrentFrame();
    for (CNode* node = document.GetNextTimelineNode(nullptr, scene); node; node = document.GetNextTimelineNode(node, scene)) {
        const CPrimitive* primitive = node->GetPrimitive();
        for (const auto& [id, value] : view.m_state->copiedAnimationState) {
            if (id == orvia::attr::PlaybackEvent)
                continue;
            if (id == orvia::attr::RGBADiffuse && !(primitive && primitive->IsAttributeAvailable(id, nullptr)))
                continue;
            node->SetKeyFrame(id, frame, value, kPastedKeyInterpolation, kPastedKeyFlags, nullptr, false);
        }
        document.UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
    }
    if (recording)
        scene->SetMacroRecording(true);
    view.m_state->InvalidateWhole();
}

// Every node of the active transform plays backwards: its keys are mirrored,
// and a node that does not span the whole animation (length L) moves from
// start S and end E to L - E and L - S.
void CMfcglViewCommands::OnReverseAnimation(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.m_state->document || !scene)
        return;
    AnimationStateWaitCursor wait;
    const int32_t length = scene->GetMaxEndFrame();
    const QString transform = scene->GetActiveTransformName();
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, &transform); node;
         node = scene->GetNextNodeInTransform(node, &transform)) {
        node->ReverseKeyFrames();
        const int32_t start = node->GetStartFrame();
        const int32_t end = node->GetEndFrame();
        if (end - start != length) {
            if (start != length - end)
                node->SetStartFrame(length - end, false);
            if (node->GetEndFrame() != length - start)
                node->SetEndFrame(length - start, true, false);
        }
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kTransformChanged, node);
    }
    orvia::cmd::RecordCommand(ID_REVERSE_ANIMATION);
    view.m_state->UpdateEndFrame();
    view.DrawNow();
}

// Copy wants a state of the selected node at the current frame, Paste a copied one.
void CMfcglViewCommands::OnUpdateAnimationState(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    if (command == ID_PASTE_ANIMATION_STATE) {
        state.enabled = view.HasCopiedAnimationState();
        return;
    }
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    state.enabled = node && node->GetAnimationState(view.GetCurrentFrame(), 0);
}

// The scene's interactive-TV event object across the whole animation, one
// step of the history.
CNode* CMfcglView::InsertITVEvent()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!m_state->document || !scene)
        return nullptr;
    auto* node = new CNode(new CITVEventPrimitive(), scene, true);
    node->SetName(QStringLiteral("ITVEvent"));
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        node->SetStartFrame(0, false);
        node->SetEndFrame(scene->GetMaxEndFrame(), false, false);
        m_state->document->RecordNodeAdded(node);
    }
    // Added, the scene holds it; else this last reference ends it.
    node->Release();
    m_state->UpdateEndFrame();
    m_state->InvalidateWhole();
    return added ? node : nullptr;
}

// Menu 328 with its items set for the primitive: what it shows and masks
// ticked, the property items of its kind, template items only for a 3D
// template, and the mask items only where the scene masks.
QMenu* CMfcglView::BuildObjectMenu(CPrimitive& primitive, QMenu& menu)
{
    if (!menus::LoadMenu(menus::kObjectMenu, menu))
        return nullptr;
    QMenu* popup = menus::FirstSubmenu(menu);
    if (!popup)
        return nullptr;
    CPrimitive* parent = ParentPrimitiveOf(primitive);
    const int32_t type = primitive.GetTypeId();
    menus::Check(*popup, ID_TOGGLE_MOTION_PATH_DISPLAY,
                 primitive.GetShowMotionPath() || (parent && parent->GetShowMotionPath()));
    menus::Check(*popup, ID_DISPLAY_CENTER_OF_ROTATION,
                 primitive.GetShowRotationCentre() || (parent && parent->GetShowRotationCentre()));
    m_state->FillObjectNameItems(*popup, &primitive);
    int32_t insertAt = menus::FindItem(*popup, ID_OBJECT_INFORMATION) ? kObjectMenuInsertAt : kObjectMenuInsertAt - 1;

    // Mask layers tick by equality: an object on two layers ticks none.
    const uint32_t layers = primitive.GetRenderLayerBits();
    for (uint32_t id = ID_MASK_LAYER_FIRST; id <= ID_MASK_LAYER_LAST; ++id)
        menus::Check(*popup, id, layers == (1u << (id - ID_MASK_LAYER_FIRST + 1)));
    menus::Check(*popup, ID_MASK_INSIDE, primitive.IsMaskInverted());

    const bool image = type == orvia::ptype::Image2D;
    const bool movie = type == orvia::ptype::Media;
    const bool flipbook = type == orvia::ptype::Flipbook;
    menus::Enable(*popup, ID_ALPHA_TRIM_OBJECT, image || movie || flipbook);
    menus::Check(*popup, ID_ALPHA_TRIM_OBJECT, (image || movie || flipbook) && primitive.IsAlphaTrimOn());

    const orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (orvia::ptype::IsMeshObject(type)) {
        menus::Check(*popup, ID_SHOW_3D_OBJECT_PROPERTIES,
                     bars && bars->IsBarShown(*this, orvia::views::EditingBar::Object3DDialog));
    } else {
        menus::Remove(*popup, ID_SHOW_3D_OBJECT_PROPERTIES);
        --insertAt;
    }

    if (type == orvia::ptype::Template3D) {
        menus::Check(*popup, ID_CONTINUOUS_UPDATE, primitive.GetContinuous());
    } else {
        menus::Remove(*popup, ID_3D_TEMPLATE_PROPERTIES);
        menus::Remove(*popup, ID_ADVANCED_TEXT_EFFECTS);
        // From the last item up: the template rows and their animation,
        // with the separator before the rows.
        static const QString kTemplateTexts[] = {QStringLiteral("3D Template Animation"), QStringLiteral("D&elete Row"),
                                                 QStringLiteral("Row Swap &Up"), QStringLiteral("Row Swap Do&wn")};
        for (int32_t position = menus::ItemCount(*popup) - 1; position >= 0; --position) {
            const QAction* item = menus::ItemAt(*popup, position);
            const QString text = item->menu() ? item->menu()->title() : item->text();
            if (text == QStringLiteral("&Insert Row")) {
                menus::RemoveAt(*popup, position);
                if (position > 0)
                    menus::RemoveAt(*popup, position - 1);
                break;
            }
            if (std::find(std::begin(kTemplateTexts), std::end(kTemplateTexts), text) != std::end(kTemplateTexts))
                menus::RemoveAt(*popup, position);
        }
        menus::Remove(*popup, ID_CONTINUOUS_UPDATE);
    }

    if (image) {
        menus::Check(*popup, ID_SHOW_2D_OBJECT_PROPERTIES,
                     bars && bars->IsBarShown(*this, orvia::views::EditingBar::Object2DDialog));
        menus::Check(*popup, ID_TOGGLE_BOUNDING_BOX, primitive.GetShowBoundingBox());
        menus::Check(*popup, ID_MASK_OBJECT, primitive.IsMaskObject());
        menus::Check(*popup, ID_SOFT_MASK, primitive.IsSecondMask());
        menus::Enable(*popup, ID_SOFT_MASK, false);
    } else {
        menus::Enable(*popup, ID_TOGGLE_BOUNDING_BOX, false);
        const bool maskable = primitive.HasFlags(1);
        menus::Check(*popup, ID_MASK_OBJECT, maskable && primitive.IsMaskObject());
        menus::Enable(*popup, ID_MASK_OBJECT, maskable);
        const bool soft = primitive.HasFlags(2);
        menus::Check(*popup, ID_SOFT_MASK, soft && primitive.IsSecondMask());
        menus::Enable(*popup, ID_SOFT_MASK, soft);
        menus::Enable(*popup, ID_TURN_OFF_ALPHA_BORDER, movie || flipbook);
        menus::Remove(*popup, ID_SHOW_2D_OBJECT_PROPERTIES);
        if (movie) {
            menus::InsertItem(*popup, insertAt, ID_SHOW_MEDIA_PROPERTIES, QStringLiteral("Show Media Properties"));
        } else if (flipbook) {
            menus::InsertItem(*popup, insertAt, ID_SHOW_FLIPBOOK_PROPERTIES, QStringLiteral("Show Flipbook Properties"));
            menus::Check(*popup, ID_MASK_OBJECT, primitive.IsMaskObject());
        }
    }

    if (type != orvia::ptype::SqueezebackRegion) {
        menus::Enable(*popup, ID_POSITION_LOCK_ALT, true);
        menus::Check(*popup, ID_POSITION_LOCK_ALT, primitive.IsPositionLocked());
    }

    // Copy takes one object's state: greyed while more are selected.
    CSceneGraph* scene = GetCurrentScene();
    const CNode* node = primitive.GetOwnerNode();
    const bool moreSelected = m_state->document && scene && node &&
                              m_state->document->GetNextTimelineNode(node, scene) != nullptr;
    menus::Enable(*popup, ID_COPY_ANIMATION_STATE, !moreSelected);
    menus::Enable(*popup, ID_PASTE_ANIMATION_STATE, HasCopiedAnimationState());

    return popup;
}
