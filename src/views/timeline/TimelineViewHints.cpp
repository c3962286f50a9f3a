// The timeline view's reactions to the document's change notifications:
// one row per change code, 0 to 23 (codes without a row change nothing).

#include "views/timeline/TimelineView.h"

#include "document/CanvasHints.h"
#include "scene/animation/KeyTrack.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"

namespace orvia::timeline {

namespace {
// The attribute argument that stands for every attribute.
constexpr uint32_t kHintEveryAttribute = 54;
constexpr uint32_t kHintNodeList = 1;
constexpr uint32_t kHintFullRebuild = 1;
constexpr uint32_t kHintSliderPosition = 6;
} // namespace

const CTimelineView::HintRow CTimelineView::kHintRows[] = {
    {hint::kRefresh, &CTimelineView::HintRepaint},
    {hint::kSelectNode, &CTimelineView::HintSelectNode},
    {hint::kChannelPicked, &CTimelineView::HintChannelPicked},
    {hint::kKeysChanged, &CTimelineView::HintKeysChanged},
    {hint::kStructureChanged, &CTimelineView::HintNodeAdded},
    {hint::kNodesLeft, &CTimelineView::HintNodesLeft},
    {kHintSliderPosition, &CTimelineView::HintSliderPosition},
    {hint::kAttributeChanged, &CTimelineView::HintAttributeChanged},
    {hint::kContentReplaced, &CTimelineView::HintNameChanged},
    {hint::kUpdatesSuspended, &CTimelineView::HintSuspended},
    {hint::kUpdatesResumed, &CTimelineView::HintResumed},
    {hint::kTransformChanged, &CTimelineView::HintTransformChanged},
    {hint::kKeyTrackDeleted, &CTimelineView::HintTrackDeleted},
    {hint::kTransformActivated, &CTimelineView::HintTransformActivated},
    {hint::kSceneChanged, &CTimelineView::HintSceneChanged},
};

void CTimelineView::OnUpdate(IDocumentView* sender, uint32_t hintWord, void* object)
{
    (void)sender;
    if (!m_frame.IsAlive())
        return;
    const uint32_t code = hint::Code(hintWord);
    const HintRow* row = nullptr;
    for (const HintRow& candidate : kHintRows) {
        if (candidate.code == code)
            row = &candidate;
    }
    if (!row)
        return;
    const bool notify = m_notifySelection;
    if (code != hint::kRefresh)
        m_notifySelection = false;
    (this->*(row->run))(hint::Argument(hintWord), object);
    m_notifySelection = notify;
}

void CTimelineView::HintRepaint(uint32_t, void*)
{
    viewport()->update();
}

void CTimelineView::HintSelectNode(uint32_t, void* object)
{
    if (object)
        RefreshSelection();
}

void CTimelineView::HintChannelPicked(uint32_t argument, void* object)
{
    RefreshSelection();
    if (object)
        SelectRow(static_cast<CNode*>(object), static_cast<int32_t>(argument));
}

void CTimelineView::HintKeysChanged(uint32_t, void*)
{
    LayoutAllRows();
    viewport()->update();
}

void CTimelineView::HintNodeAdded(uint32_t, void* object)
{
    AddNodeRow(static_cast<CNode*>(object));
    LayoutAllRows();
    ZoomToAnimationLengthIfOn();
    RefreshSelection();
}

void CTimelineView::HintNodesLeft(uint32_t argument, void* object)
{
    if (argument == 0) {
        RemoveNodeRows(static_cast<CNode*>(object));
    } else if (argument == kHintNodeList && object) {
        const auto& nodes = static_cast<CNodeList*>(object)->Nodes();
        const bool hiddenChild = !nodes.empty() && !m_rows.contains(nodes.front()) && nodes.front()->GetParent() &&
                                 nodes.front()->GetParent()->GetPrimitive() &&
                                 nodes.front()->GetParent()->GetPrimitive()->GetTypeId() == ptype::Template3D &&
                                 !nodes.front()->GetParent()->GetPrimitive()->ShowsChildrenInTimeline();
        if (!hiddenChild) {
            for (CNode* node : nodes)
                RemoveNodeRows(node);
        }
    }
    RefreshSelection();
}

void CTimelineView::HintSliderPosition(uint32_t argument, void*)
{
    m_frame.SetCurrentFrameMessage(true, static_cast<int32_t>(argument));
}

// An attribute row whose node row is collapsed and whose track is gone or
// no longer changes is deleted; its node keeps its row in the map.
void CTimelineView::HintAttributeChanged(uint32_t argument, void* object)
{
    auto* node = static_cast<CNode*>(object);
    if (argument == kHintEveryAttribute || !node) {
        viewport()->update();
        for (CTimelineItem* bar : m_bars)
            bar->update();
        return;
    }
    QTreeWidgetItem* row = FindRow(node, static_cast<int32_t>(argument), true);
    QTreeWidgetItem* nodeRow = m_rows.value(node);
    if (row && row != nodeRow) {
        CTimelineItem* bar = BarOf(row);
        const CKeyTrack* track = bar ? bar->GetKeyTrack() : nullptr;
        if (nodeRow && !nodeRow->isExpanded() && (!track || track->IsConstant()))
            DeleteRow(row);
        else if (bar)
            bar->update();
    }
    if (CTimelineItem* bar = BarOf(nodeRow))
        bar->update();
}

void CTimelineView::HintNameChanged(uint32_t, void* object)
{
    auto* node = static_cast<CNode*>(object);
    CTimelineItem* bar = node ? BarOf(m_rows.value(node)) : nullptr;
    if (bar && bar->Text() != node->GetNodeName()) {
        bar->SetText(node->GetNodeName());
        bar->update();
    }
}

void CTimelineView::HintSuspended(uint32_t, void*)
{
    m_suspended = true;
    ClearRows();
    m_suspended = false;
}

void CTimelineView::HintResumed(uint32_t argument, void* object)
{
    if (argument == kHintFullRebuild)
        FullRebuild(static_cast<CSceneGraph*>(object));
    HintSceneChanged(0, object);
}

void CTimelineView::HintTransformChanged(uint32_t, void* object)
{
    auto* node = static_cast<CNode*>(object);
    RebuildNodeRow(node ? m_rows.value(node) : nullptr, node);
    RefreshSelection();
}

// The attribute's row goes (none is made); its node keeps its row.
void CTimelineView::HintTrackDeleted(uint32_t argument, void* object)
{
    auto* node = static_cast<CNode*>(object);
    if (argument != kHintEveryAttribute && node) {
        if (QTreeWidgetItem* row = FindRow(node, static_cast<int32_t>(argument), false); row && row->parent())
            DeleteRow(row);
        LayoutAllRows();
    }
    viewport()->update();
}

void CTimelineView::HintTransformActivated(uint32_t, void*)
{
    ClearRows();
    FullRebuild(CurrentScene());
    RebuildTabs(CurrentScene());
}

void CTimelineView::HintSceneChanged(uint32_t, void* object)
{
    // A scene whose play range runs is drawn by its output: the tabs stay
    // with the document's current scene.
    auto* scene = static_cast<CSceneGraph*>(object);
    const auto* entry = scene ? dynamic_cast<const CSceneElements*>(scene->GetPlayEntry()) : nullptr;
    RebuildTabs(scene && !(entry && entry->IsPlayRangeActive()) ? scene : CurrentScene());
}

void CTimelineView::RebuildTabs(CSceneGraph* scene)
{
    if (CTimelineBar* bar = m_frame.Bar())
        bar->RecreateTabList(scene);
}

void CTimelineView::ZoomToAnimationLengthIfOn()
{
    if (CTimelineBar* bar = m_frame.Bar(); bar && bar->Slider().Axis().IsZoomedToAnimationLength())
        bar->Slider().ZoomToAnimationLength();
}

} // namespace orvia::timeline
