// The canvas document's key commands: a group made from a description,
// keys reversed or added for the scene's nodes, one attribute keyed on a
// node or the selection, and the keys of the selected text windows that the
// canvas view's alignment commands set. Each command files its undo event.

#include "document/TimelineDoc.h"
#include "document/TimelineDocCommands.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/DocumentView.h"
#include "document/ports/StyleViewLink.h"
#include "document/ports/WindowEdges.h"
#include "document/ports/WindowPlacement.h"
#include "document/undo/UndoAddKF.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoReverseKF.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <memory>
#include <vector>

namespace {

// Attributes below this are the named ones every node has.
constexpr int32_t kKeyCommandNamedAttributes = 54;
// The attributes the add-keyframe commands' event covers: position,
// rotation and scale.
constexpr int32_t kKeyCommandLastKeyed = 8;

uint32_t KeyCommandAttributeHint(int32_t attribute)
{
    return orvia::hint::Pack(orvia::hint::kAttributeChanged, static_cast<uint32_t>(attribute));
}

bool KeyCommandIsTextWindow(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

std::vector<CNode*> KeyCommandSelection(const CSceneGraph& scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node))
        nodes.push_back(node);
    return nodes;
}

} // namespace

CNode* CTimelineDoc::CreateGroupFromRecord(GroupDescription description)
{
    if (!description.nodes)
        return nullptr;
    return CreateGroup(QString::fromStdString(description.name), *description.nodes, description.start,
                       description.end, description.scene);
}

bool CTimelineDoc::RecordUndoEvent(std::unique_ptr<CUndoEvent> event)
{
    if (!event || !event->Finish())
        return false;
    m_state->m_undo->Add(event.release());
    return true;
}

// One attribute keyed at the frame: with global keyframes on, all keys of
// the attribute move by the change instead; a rotation of a scene that
// keeps quaternions goes through its quaternion keys. True when a key was
// set (or the keys moved).
bool CTimelineDoc::SetAttributeKey(CNode* node, int32_t attribute, int32_t frame, double value,
                                   orvia::IDocumentView* sender)
{
    if (!node)
        return false;
    bool result = false;
    if (attribute < kKeyCommandNamedAttributes) {
        if (m_state->m_globalKeyframes)
            result = node->OffsetAttributeKeys(attribute, frame, value, false, false);
        else if (!SetQuaternionKey(node, attribute, frame, value))
            result = node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
    }
    const CSceneGraph* scene = node->GetScene();
    const bool rotation = attribute == orvia::attr::XRotation || attribute == orvia::attr::YRotation ||
                          attribute == orvia::attr::ZRotation;
    if (scene && scene->UsesQuaternions() && rotation) {
        for (int32_t quaternion = orvia::attr::QuaternionRotation; quaternion <= orvia::attr::QuaternionSpins;
             ++quaternion)
            UpdateAllViews(sender, KeyCommandAttributeHint(quaternion), node);
    } else {
        UpdateAllViews(sender, KeyCommandAttributeHint(attribute), node);
    }
    return result;
}

void CTimelineDoc::SetAttributeKeyForSelection(int32_t attribute, int32_t frame, double value,
                                               orvia::IDocumentView* sender)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    if (!sender)
        sender = dynamic_cast<orvia::IDocumentView*>(m_state->m_styleView);
    for (CNode* node : KeyCommandSelection(*scene))
        SetAttributeKey(node, attribute, frame, value, sender);
}

// ---- the selected text windows (the canvas view's alignments) ----

void CTimelineDoc::SetSelectedWindowsKey(int32_t attribute, int32_t frame, double value, orvia::IDocumentView* sender)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    for (CNode* node : KeyCommandSelection(*scene)) {
        if (attribute < kKeyCommandNamedAttributes && KeyCommandIsTextWindow(*node))
            node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
        UpdateAllViews(sender, KeyCommandAttributeHint(attribute), node);
    }
}

namespace {

// The key that puts a window's far edge (e: the edge's distance from the
// window's position) at the reference, given the reference's distance d
// from the value: value + (d - e), formed so that equal distances give the
// value exactly.
double KeyCommandAlignedValue(double value, double d, double e)
{
    if (d < e)
        return value - (e - d);
    if (d > e)
        return value + (d - e);
    return value;
}

} // namespace

namespace {

// Keys each selected text window so that its far edge meets the reference;
// `extentOf` gives a window's far edge as a distance from its position
// (false: the view cannot measure the window, which keeps its key).
template <typename ExtentOf>
void KeyCommandAlignWindows(CTimelineDoc& doc, int32_t attribute, int32_t frame, double value, double reference,
                            orvia::IDocumentView* sender, ExtentOf extentOf)
{
    CSceneGraph* scene = doc.GetCurrentScene();
    if (!scene)
        return;
    const double d = reference - value;
    for (CNode* node : KeyCommandSelection(*scene)) {
        double extent = 0.0;
        if (attribute < kKeyCommandNamedAttributes && KeyCommandIsTextWindow(*node) && extentOf(node, &extent))
            node->SetKeyFrame(attribute, frame, KeyCommandAlignedValue(value, d, extent), -1, 1, nullptr, false);
        doc.UpdateAllViews(sender, KeyCommandAttributeHint(attribute), node);
    }
}

} // namespace

void CTimelineDoc::AlignSelectedWindowsVertically(int32_t attribute, int32_t frame, double value, double reference,
                                                  orvia::IWindowEdges& edges, orvia::IDocumentView* sender)
{
    KeyCommandAlignWindows(*this, attribute, frame, value, reference, sender, [&edges](CNode* node, double* extent) {
        double far = 0.0;
        double current = 0.0;
        if (!edges.GetWindowVerticalEdges(node, &far, &current))
            return false;
        *extent = far - current;
        return true;
    });
}

void CTimelineDoc::AlignSelectedWindowsHorizontally(int32_t attribute, int32_t frame, double value, double reference,
                                                    orvia::IWindowEdges& edges, orvia::IDocumentView* sender)
{
    KeyCommandAlignWindows(*this, attribute, frame, value, reference, sender, [&edges](CNode* node, double* extent) {
        double far = 0.0;
        double current = 0.0;
        if (!edges.GetWindowHorizontalEdges(node, &far, &current))
            return false;
        *extent = current - far;
        return true;
    });
}

// The view places each selected window itself (Make Same Width sizes them
// to the reference's); the windows keep their keys.
int32_t CTimelineDoc::PlaceSelectedWindows(int32_t attribute, int32_t /*frame*/, double first, double second,
                                           orvia::IWindowPlacement& view, orvia::IDocumentView* sender)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return 0;
    int32_t placed = 0;
    for (CNode* node : KeyCommandSelection(*scene)) {
        if (attribute < kKeyCommandNamedAttributes && dynamic_cast<CWindow2D*>(node->GetPrimitive()) &&
            view.PlaceWindow(node, first, second))
            ++placed;
        UpdateAllViews(sender, KeyCommandAttributeHint(attribute), node);
    }
    return placed;
}

// ---- Reverse Keyframes, Keyframe All, Keyframe Selected ----

// Every selected node's keys played backwards, as one undo step.
void CTimelineDoc::OnReverseKeyFrames()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    std::unique_ptr<CUndoReverseKF> event;
    for (CNode* node : KeyCommandSelection(*scene)) {
        if (!event)
            event = std::make_unique<CUndoReverseKF>(node);
        event->AddNode(node);
        node->ReverseKeyFrames();
        UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
    }
    if (event)
        m_state->m_undo->Add(event.release());
}

void CTimelineDoc::OnAddKeysAll()
{
    CTimelineDocCommands::AddKeysAtCurrentFrame(*this, false);
}

void CTimelineDoc::OnAddKeysSelected()
{
    CTimelineDocCommands::AddKeysAtCurrentFrame(*this, true);
}

// Keys of every attribute at the program's current frame for the nodes of
// the scene's active transform (or the selected ones), as one undo step
// over position, rotation and scale.
void CTimelineDocCommands::AddKeysAtCurrentFrame(CTimelineDoc& doc, bool selectedOnly)
{
    CSceneGraph* scene = doc.GetCurrentScene();
    if (!scene)
        return;
    scene->SetMacroRecording(false);
    CNode* current = doc.GetSelectedNode(scene);
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    const int32_t frame = time ? time->GetCurrentFrame() : 0;
    std::vector<CNode*> nodes;
    if (selectedOnly) {
        nodes = KeyCommandSelection(*scene);
    } else {
        for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene->GetNextNodeInTransform(node, nullptr))
            nodes.push_back(node);
    }
    std::unique_ptr<CUndoAddKF> event;
    for (CNode* node : nodes) {
        doc.AddKeysAtFrame(node, -1);
        if (!event) {
            event = std::make_unique<CUndoAddKF>(node, frame);
            event->Finish();
        } else {
            event->AddNode(node);
        }
    }
    if (event) {
        event->SetAttributeRange(0, kKeyCommandLastKeyed);
        doc.m_state->m_undo->Add(event.release());
    }
    doc.UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
    doc.UpdateAllViews(nullptr, orvia::hint::kSelectNode, current);
    orvia::cmd::RecordCommand(selectedOnly ? orvia::cmd::ID_KEYFRAME_SELECTED : orvia::cmd::ID_KEYFRAME_ALL);
    scene->SetMacroRecording(true);
}
