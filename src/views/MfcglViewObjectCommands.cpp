// The canvas view's commands on the selected object as a whole: its masks
// (mask object, soft mask, mask inside, mask layers 1 to 6, given to every
// child of a group), the edited text's character as a matte, a spline
// window's path, alpha trim, bounding box, centre of rotation, template
// lock and text-window frames, the plug-in commands on objects, renaming it,
// colour-coding the scene graph's entries and selecting the next object;
// and the one update handler that enables and ticks these items in the
// menus. A command does nothing without a selected object, for an object of
// the wrong kind, and (the text-window commands) while text editing is locked.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/PluginCommands.h"
#include "effects/paths/SplineWindow.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/SdBoardFamily.h"
#include "core/preferences/PreferenceTable.h"
#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"

#include <QColorDialog>
#include <QInputDialog>

namespace {

using namespace orvia::cmd;

// The capability bits a primitive answers HasFlags for: it can be a mask
// object; it can be alpha-trimmed.
constexpr uint32_t kObjectCanMask = 0x1;
constexpr uint32_t kObjectCanAlphaTrim = 0x4;
// A node's name holds at most this many characters.
constexpr int kObjectNameLimit = 128;
// The primitive property the scene graph's views read an entry's colour from.
const QString kObjectColorCodeProperty = QStringLiteral("Color Code");

// Mask layer n is the layer bit 2 to the power n.
uint8_t MaskLayerBits(int32_t layer)
{
    return static_cast<uint8_t>(1u << layer);
}

// The primitive and, for a group, every primitive below it take the layer.
void SetMaskLayerOfTree(CNode& node, int32_t layer)
{
    if (CPrimitive* primitive = node.GetPrimitive())
        primitive->SetRenderLayerBits(MaskLayerBits(layer));
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child))
        SetMaskLayerOfTree(*child, layer);
}

CNode* ObjectCommandsTopLevel(CNode* node)
{
    while (node && node->GetParent())
        node = node->GetParent();
    return node;
}

// The character "Mask Character" works on: the current element of the
// active text window (the character before its caret), or of the template
// the caret is in; null when that is no character.
CMyCharObj* MaskCharacterOf(CMfcglView& view)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    CMyElementObj* element = window ? window->LegacyWindow().DLObject().CurrentElement() : nullptr;
    if (auto* placed = dynamic_cast<CLegacy2DElement*>(element))
        return placed->RowBased() ? placed->RowBased()->CurrentElement() : nullptr;
    return dynamic_cast<CMyCharObj*>(element);
}

bool IsTextWindowFamily(const CPrimitive* primitive)
{
    return primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

} // namespace

// ---- colour codes ----

uint32_t CMfcglView::GetColorCode(const CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    orvia::Variant value;
    int32_t rgb = 0;
    if (!primitive || !primitive->GetInternalProperty(kObjectColorCodeProperty, &value, -1) ||
        value.ChangeTypeToI4(&rgb) < 0)
        return 0;
    return static_cast<uint32_t>(rgb);
}

namespace {

// Every top-level node of the current scene takes the colour code.
void SetSceneColorCode(CSceneGraph& scene, uint32_t rgb)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (CPrimitive* primitive = node->GetPrimitive(); primitive && !node->GetParent())
            primitive->SetInternalProperty(kObjectColorCodeProperty, orvia::Variant::FromI4(static_cast<int32_t>(rgb)), -1);
    }
}

} // namespace

// "Color-code Object": the colour dialog starts at the selected object's
// code; OK gives the colour to every top-level entry of the scene.
void CMfcglViewCommands::OnColorCodeObject(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    if (!node)
        return;
    const uint32_t code = view.GetColorCode(*node);
    const QColor chosen = QColorDialog::getColor(QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF), &view,
                                                 QStringLiteral("Color-code Object"));
    if (!chosen.isValid())
        return;
    // Stored as the scene graph's colours are: red in the low byte.
    const uint32_t rgb = static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8) |
                         (static_cast<uint32_t>(chosen.blue()) << 16);
    SetSceneColorCode(*scene, rgb);
    view.m_state->document->UpdateAllViews(&view, orvia::hint::kRefresh, nullptr);
}

// ---- naming ----

// The name is set even when it is the same, and always recorded.
void CMfcglView::RenameSelectedObject(const QString& name)
{
    CSceneGraph* scene = GetCurrentScene();
    CNode* node = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    if (!node)
        return;
    const QString cut = name.left(kObjectNameLimit);
    node->SetName(cut);
    m_state->document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, node);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name %1\r\n").arg(orvia::VBScriptString(cut)));
}

void CMfcglViewCommands::OnRenameObject(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    if (!node)
        return;
    QInputDialog dialog(&view);
    dialog.setWindowTitle(QStringLiteral("Rename"));
    dialog.setLabelText(QStringLiteral("New name for selected object:"));
    dialog.setTextValue(QString::fromStdString(node->GetName()));
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(kObjectNameLimit);
    if (dialog.exec() == QDialog::Accepted)
        view.RenameSelectedObject(dialog.textValue());
}

// ---- the next object ----

// Ctrl+Alt+S: the node after the first top-level one in id order that is
// not a member of a group (a template's characters count while the template
// lets them be picked), from the start again at the end.
void CMfcglViewCommands::OnSelectNextObject(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.m_state->document || !scene)
        return;
    view.m_state->document->ReselectCurrentNode();
    const auto skipped = [](const CNode* candidate) {
        const CNode* parent = candidate->GetParent();
        if (!parent)
            return false;
        const CPrimitive* primitive = parent->GetPrimitive();
        return !primitive || primitive->GetTypeId() != orvia::ptype::Template3D;
    };
    CNode* selected = view.m_state->document->GetSelectedNode(scene);
    CNode* start = selected ? selected : scene->GetNextTimelineNode(nullptr);
    CNode* found = nullptr;
    for (CNode* node = scene->GetNextNode(start); node; node = scene->GetNextNode(node)) {
        if (!skipped(node)) {
            found = node;
            break;
        }
    }
    for (CNode* node = scene->GetNextNode(nullptr); !found && node; node = scene->GetNextNode(node)) {
        if (!skipped(node))
            found = node;
    }
    if (!found)
        return;
    view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, found);
    orvia::cmd::RecordCommand(ID_SELECT_NEXT_OBJECT);
}

// ---- the commands on the selected object ----

void CMfcglViewCommands::OnObjectCommand(CMfcglView& view, uint32_t command)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return;
    if (command >= ID_MASK_LAYER_FIRST && command <= ID_MASK_LAYER_LAST) {
        SetMaskLayerOfTree(*node, static_cast<int32_t>(command - ID_MASK_LAYER_FIRST) + 1);
        view.m_state->InvalidateWhole();
        return;
    }
    if (command >= ID_PLUGIN_OBJECT_FIRST && command <= ID_PLUGIN_OBJECT_LAST) {
        // The plug-in host runs its command on the object it targets; the
        // object then brings itself up to date.
        orvia::IPluginCommands* plugins = orvia::Service<orvia::IPluginCommands>();
        if (plugins && plugins->OfferCommand(command, nullptr))
            primitive->Refresh();
        view.m_state->InvalidateWhole();
        return;
    }
    switch (command) {
    case ID_SHOW_2D_OBJECT_PROPERTIES:
        Toggle2DObjectDialog(view, primitive);
        return;
    case ID_SHOW_3D_OBJECT_PROPERTIES:
        ToggleObjectDialog(view, primitive, orvia::views::EditingBar::Object3DDialog, orvia::PrefInt::Show3DObjectDialog);
        return;
    case ID_MASK_OBJECT:
        if (primitive->HasFlags(kObjectCanMask)) {
            const bool made = view.MakeCurrent();
            primitive->ToggleMaskObject();
            if (made)
                view.ReleaseContext(false);
        }
        break;
    case ID_SOFT_MASK:
        primitive->SetSecondMask(!primitive->IsSecondMask());
        break;
    case ID_MASK_INSIDE:
        primitive->SetMaskInverted(!primitive->IsMaskInverted());
        break;
    case ID_ALPHA_TRIM_OBJECT:
        if (primitive->HasFlags(kObjectCanAlphaTrim))
            primitive->SetAlphaTrimOn(!primitive->IsAlphaTrimOn());
        break;
    case ID_TOGGLE_BOUNDING_BOX: {
        const bool shown = !primitive->GetShowBoundingBox();
        primitive->SetShowBoundingBox(shown);
        orvia::cmd::RecordToggle(ID_TOGGLE_BOUNDING_BOX, shown);
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
        break;
    }
    case ID_DISPLAY_CENTER_OF_ROTATION:
        if (CPrimitive* top = ObjectCommandsTopLevel(node)->GetPrimitive())
            top->SetShowRotationCentre(!top->GetShowRotationCentre());
        break;
    case ID_TOGGLE_MOTION_PATH_DISPLAY:
        primitive->SetShowMotionPath(!primitive->GetShowMotionPath());
        break;
    case ID_CONTINUOUS_UPDATE:
        primitive->SetContinuous(!primitive->GetContinuous());
        break;
    case ID_TEMPLATE_LOCK:
        if (primitive->GetTypeId() == orvia::ptype::TextWindow) {
            orvia::Variant value;
            int32_t locked = 0;
            if (primitive->GetInternalProperty(QString::fromLatin1(CWindow2D::kTemplateLockProperty), &value, -1))
                value.ChangeTypeToI4(&locked);
            primitive->SetInternalProperty(QString::fromLatin1(CWindow2D::kTemplateLockProperty),
                                           orvia::Variant::FromI4(locked ? 0 : 1), -1);
        }
        return;
    case ID_NEXT_WORD:
    case ID_PREV_WORD:
        // The word moves belong to the text window under edit; locked
        // editing leaves the caret where it is.
        if (view.m_state->textEditLocked || !IsTextWindowFamily(primitive))
            return;
        if (auto* window = dynamic_cast<CWindow2D*>(primitive))
            window->LegacyWindow().DLObject().MoveCaretByWord(command == ID_NEXT_WORD);
        // The caret moves; nothing is erased.
        view.update();
        return;
    case ID_TEXT_WINDOW_FRAMES:
        // The text windows' frames are drawn by the view's overlay switch.
        OnToggleWindowFrames(view);
        return;
    case ID_MODIFY_SPLINE:
        // The spline window's path, text and timing in the "Spline Editor";
        // not while the frame buffer plays.
        if (view.IsFrameBufferPlaying())
            return;
        if (auto* spline = dynamic_cast<CSplineWindow*>(primitive)) {
            if (spline->EditSpline())
                view.m_state->document->SetModified(true);
            view.DrawNow();
        }
        return;
    case ID_MASK_CHARACTER: {
        // The character becomes a matte of the window's text, or stops being one.
        CMyCharObj* character = MaskCharacterOf(view);
        if (!character || !character->CanMask())
            return;
        character->Mask(!character->IsMask());
        RecordToggle(ID_MASK_CHARACTER, character->IsMask());
        if (auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false)))
            window->MarkContentChanged();
        break;
    }
    default:
        return;
    }
    view.m_state->InvalidateWhole();
}

// The items of the object menus: enabled (and ticked) by the selected
// object; without a document, a selected node or its primitive the state
// is left as it is.
void CMfcglViewCommands::OnUpdateObjectCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return;
    const int32_t type = primitive->GetTypeId();
    const int32_t category = primitive->GetRenderPassMask();
    if (command >= ID_MASK_LAYER_FIRST && command <= ID_MASK_LAYER_LAST) {
        bool enabled = category != orvia::ptype::kMaskCamera &&
                       (!scene->IsPlayableFlagClear() || !primitive->IsMaskObject());
        if (command == ID_MASK_LAYER_LAST)
            enabled = enabled && (scene->GetMaskingMode() == 1 || scene->GetMaskingMode() == 2);
        state.enabled = enabled;
        state.checked = primitive->GetRenderLayerBits() ==
                        MaskLayerBits(static_cast<int32_t>(command - ID_MASK_LAYER_FIRST) + 1);
        return;
    }
    switch (command) {
    case ID_INSERT_ROW_TAB:
    case ID_SELECT_ROW_TAB:
    case ID_NEXT_ROW_TAB:
    case ID_PREV_ROW_TAB:
        state.enabled = type == orvia::ptype::TextWindow;
        break;
    case ID_NEXT_WORD:
    case ID_PREV_WORD:
        state.enabled = IsTextWindowFamily(primitive) && !view.m_state->textEditLocked;
        break;
    case ID_TOGGLE_BOUNDING_BOX: {
        const std::array<float, 6>& box = primitive->GetExtents();
        state.enabled = box[1] - box[0] > 0.0f && box[3] - box[2] > 0.0f;
        state.checked = primitive->GetShowBoundingBox();
        break;
    }
    case ID_MASK_OBJECT:
        state.enabled = primitive->HasFlags(kObjectCanMask);
        state.checked = primitive->IsMaskObject();
        break;
    case ID_MASK_INSIDE:
        state.enabled = primitive->GetSurfaceCount() != 0;
        state.checked = primitive->IsMaskInverted();
        break;
    case ID_ALPHA_TRIM_OBJECT:
        state.enabled = primitive->HasFlags(kObjectCanAlphaTrim);
        state.checked = primitive->IsAlphaTrimOn();
        break;
    case ID_SOFT_MASK:
        state.enabled = true;
        state.checked = primitive->IsSecondMask();
        break;
    case ID_TURN_OFF_ALPHA_BORDER:
        state.enabled = type == orvia::ptype::Image2D;
        break;
    case ID_SAVE_3D_OBJECT_AS:
        state.enabled = orvia::ptype::IsMeshObject(type);
        break;
    case ID_MODIFY_SPLINE:
        state.enabled = dynamic_cast<const CSplineWindow*>(primitive) && !view.IsFrameBufferPlaying();
        break;
    case ID_MASK_CHARACTER: {
        const CMyCharObj* character = MaskCharacterOf(view);
        state.enabled = character && character->CanMask();
        state.checked = character && character->IsMask();
        break;
    }
    default:
        break;
    }
}

// "&Show 2D Object Properties": the 2D object dialog of this view shows the
// image (and the setting "SHOW 2DOBJECT DLG" keeps it shown at the next
// click) or goes.
void CMfcglViewCommands::Toggle2DObjectDialog(CMfcglView& view, CPrimitive* primitive)
{
    ToggleObjectDialog(view, primitive, orvia::views::EditingBar::Object2DDialog, orvia::PrefInt::Show2DObjectDialog);
}

// The object dialog shown on the primitive, or hidden when it shows; the
// main window's setting for it follows.
void CMfcglViewCommands::ToggleObjectDialog(CMfcglView& view, CPrimitive* primitive, orvia::views::EditingBar dialog,
                                            orvia::PrefInt shownSetting)
{
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (!bars)
        return;
    const bool shown = bars->IsBarShown(view, dialog);
    if (shown) {
        bars->HideBar(view, dialog);
    } else {
        bars->SetDialogTarget(view, dialog, primitive);
        bars->ShowBar(view, dialog);
    }
    if (auto* frame = orvia::Service<orvia::CMainFrame>())
        frame->Preferences().Set(shownSetting, shown ? 0 : 1);
}
