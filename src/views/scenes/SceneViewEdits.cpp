// The scene graph's edits by click and box: selection (plain, Ctrl adds,
// Shift takes the range in tree order), visibility by an item's box (the
// selection follows it, one undo step for all), and renaming by a label
// edit. Each selection and visibility change records its macro line.

#include "views/scenes/SceneView.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoList.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "views/scenes/SceneWindowKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace orvia::scenes {

namespace {

// SetVisible's flag that passes the change on to the children's primitives.
constexpr int32_t kSceneVisibleWithChildren = 0x1;

QString SceneShiftStateName(bool shift, bool ctrl)
{
    if (ctrl && shift)
        return QStringLiteral("scCtrlShift");
    return ctrl ? QStringLiteral("scCtrl") : QStringLiteral("scShift");
}

QString SceneSelectLine(const CNode& node, bool shift, bool ctrl)
{
    const QString name = VBScriptString(node.GetNodeName());
    if (!shift && !ctrl)
        return QStringLiteral("ActiveCanvas.Scene.Select %1\r\n").arg(name);
    return QStringLiteral("ActiveCanvas.Scene.Select %1, %2\r\n").arg(name, SceneShiftStateName(shift, ctrl));
}

} // namespace

std::vector<CNode*> CSceneView::SelectionSet() const
{
    std::vector<CNode*> nodes;
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node))
        nodes.push_back(node);
    return nodes;
}

// ---- selection ----

void CSceneView::mousePressEvent(QMouseEvent* event)
{
    m_inputModifiers = event->modifiers();
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Ctrl on the caret: the control would only toggle its mark.
    if (item && item == currentItem() && event->button() == Qt::LeftButton &&
        (event->modifiers() & Qt::ControlModifier)) {
        if (CNode* node = NodeOf(item)) {
            if (!m_document.IsTimelineNode(node)) {
                m_document.SetSelectedNode(node);
                SetCaret(item);
            } else {
                m_document.UpdateViews(nullptr, node, hint::kSelectNode, 0);
            }
            RefreshSelectionStates();
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressItem = item;
        m_pressPoint = event->position().toPoint();
    }
    m_userInput = true;
    QTreeWidget::mousePressEvent(event);
    m_userInput = false;
    RefreshSelectionStates();
}

void CSceneView::keyPressEvent(QKeyEvent* event)
{
    if (StepChildWindowByKey(*this, *event))
        return;
    m_inputModifiers = event->modifiers();
    m_userInput = true;
    QTreeWidget::keyPressEvent(event);
    m_userInput = false;
}

void CSceneView::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    if (m_settingUp > 0 || m_clearing || !m_userInput)
        return;
    if (CNode* node = NodeOf(current)) {
        m_userInput = false;
        SelectNode(node, (m_inputModifiers & Qt::ShiftModifier) != 0, (m_inputModifiers & Qt::ControlModifier) != 0);
    }
}

int CSceneView::SelectNode(CNode* node, bool shift, bool ctrl)
{
    if (!node)
        return 1;
    if (IsMacroRecording())
        RecordMacroLine(SceneSelectLine(*node, shift, ctrl));
    CNode* selected = m_document.GetSelectedNode();
    QTreeWidgetItem* item = FindItem(node);
    if ((!shift && !ctrl) || !selected || selected == node) {
        m_collected.clear();
        m_anchor = item;
        m_clicked = item;
        SetCaret(item);
        m_collected.push_back(node);
        m_document.SelectNodes(m_collected);
        m_document.SetCurrentNode(node);
    } else if (shift) {
        m_anchor = FindItem(selected);
        m_clicked = item;
        m_collected.clear();
        CollectRange(topLevelItem(0));
        m_document.SelectNodes(m_collected);
        m_document.SetCurrentNode(selected);
    } else {
        m_anchor = FindItem(selected);
        m_clicked = item;
        m_collected = SelectionSet();
        if (std::find(m_collected.begin(), m_collected.end(), node) == m_collected.end())
            m_collected.push_back(node);
        m_document.SelectNodes(m_collected);
        m_document.SetCurrentNode(node);
    }
    m_document.UpdateAllViews(this, hint::Pack(hint::kSelectNode, 1), node);
    RefreshSelectionStates();
    return 1;
}

// Every item from the anchor to the clicked one (either first) in tree
// order, children of collapsed items too.
void CSceneView::CollectRange(QTreeWidgetItem* first)
{
    if (!first || !m_anchor || !m_clicked)
        return;
    bool inside = false;
    QTreeWidgetItem* end = nullptr;
    QTreeWidgetItem* root = first->parent() ? first->parent() : invisibleRootItem();
    for (int at = root->indexOfChild(first); at >= 0 && at < root->childCount(); ++at)
        CollectFrom(root->child(at), inside, end);
}

void CSceneView::CollectFrom(QTreeWidgetItem* item, bool& inside, QTreeWidgetItem*& end)
{
    if (!inside && (item == m_anchor || item == m_clicked)) {
        inside = true;
        end = item == m_anchor ? m_clicked : m_anchor;
    }
    if (inside) {
        if (CNode* node = NodeOf(item))
            m_collected.push_back(node);
        if (item == end)
            inside = false;
    }
    for (int child = 0; child < item->childCount(); ++child)
        CollectFrom(item->child(child), inside, end);
}

// ---- visibility and names, from the item's changes ----

void CSceneView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_settingUp > 0 || m_clearing || column != 0)
        return;
    CNode* node = NodeOf(item);
    if (!node)
        return;
    CPrimitive* primitive = node->GetPrimitive();
    const bool boxShown = primitive && !IsFixed(*node);
    if (boxShown) {
        const bool checked = item->checkState(0) == Qt::Checked;
        if (checked != primitive->IsVisible()) {
            ToggleVisibility(item, node);
            return;
        }
    }
    if (item->text(0) != node->GetNodeName().left(kNameShown))
        RenameNode(node, item->text(0));
}

bool CSceneView::ToggleVisibility(QTreeWidgetItem* item, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!item || !primitive || IsFixed(*node)) {
        if (item && node)
            RefreshItemCheck(node);
        return true;
    }
    // The node and the selection that follows it come back in one step.
    std::vector<std::unique_ptr<CUndoEvent>> steps;
    steps.push_back(std::make_unique<CUndoAttributeChange>(CUndoAttributeChange::kVisibility, 0, node));
    if (m_document.IsTimelineNode(node)) {
        for (CNode* other : SelectionSet()) {
            if (other != node && other->GetPrimitive() && !IsFixed(*other))
                steps.push_back(std::make_unique<CUndoAttributeChange>(CUndoAttributeChange::kVisibility, 0, other));
        }
    }
    const bool checked = item->checkState(0) == Qt::Checked;
    primitive->SetVisible(checked, kSceneVisibleWithChildren);
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene(%1).Visible = %2\r\n")
                        .arg(VBScriptString(node->GetNodeName()),
                             checked ? QStringLiteral("True") : QStringLiteral("False")));
    CSceneGraph* scene = node->GetScene();
    if (scene && !scene->IsRunning()) {
        bool changed = false;
        scene->BuildAutoFollowList(&changed, nullptr);
        const CCurrentTime* time = Service<CCurrentTime>();
        scene->ApplyAutoFollow(time ? time->GetCurrentFrame() : 0, nullptr, false);
        if (primitive->IsVisible() != checked)
            RefreshItemCheck(node);
    }
    RefreshItemCheck(node->GetLinkedNode());
    PropagateVisibility(node);
    std::vector<std::unique_ptr<CUndoEvent>> changed;
    for (std::unique_ptr<CUndoEvent>& step : steps) {
        if (step->Finish())
            changed.push_back(std::move(step));
    }
    if (changed.size() == 1) {
        m_document.GetUndoList().Add(changed.front().release());
    } else if (!changed.empty()) {
        auto compound = std::make_unique<CUndoList>();
        for (std::unique_ptr<CUndoEvent>& step : changed)
            compound->Add(step.release());
        compound->UpdateName();
        m_document.GetUndoList().Add(compound.release());
    }
    m_document.UpdateAllViews(this, hint::Pack(hint::kSelectNode, 1), node);
    return true;
}

void CSceneView::PropagateVisibility(CNode* node)
{
    if (!node)
        return;
    SubtreeChecks(node);
    CPrimitive* primitive = node->GetPrimitive();
    if (primitive && m_document.IsTimelineNode(node)) {
        const bool visible = primitive->IsVisible();
        for (CNode* other : SelectionSet()) {
            CPrimitive* follower = other->GetPrimitive();
            if (other == node || !follower || IsFixed(*other))
                continue;
            if (follower->IsVisible() != visible)
                follower->SetVisible(visible, kSceneVisibleWithChildren);
            RefreshItemCheck(other);
            SubtreeChecks(other);
            RefreshParentCheck(other);
        }
    }
    RefreshParentCheck(node);
}

// A group's box is checked while one of its children shows.
void CSceneView::RefreshParentCheck(CNode* node)
{
    CNode* parent = node ? node->GetParent() : nullptr;
    QTreeWidgetItem* item = FindItem(parent);
    if (!item || parent->GetChildCount() == 0 || !parent->GetPrimitive())
        return;
    bool anyShown = false;
    for (CNode* child = parent->GetNextChild(nullptr); child && !anyShown; child = parent->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        anyShown = primitive && primitive->IsVisible();
    }
    ++m_settingUp;
    item->setCheckState(0, anyShown ? Qt::Checked : Qt::Unchecked);
    --m_settingUp;
    RefreshParentCheck(parent);
}

// An empty text keeps the name. No undo step and no macro line.
bool CSceneView::RenameNode(CNode* node, const QString& text)
{
    QTreeWidgetItem* item = FindItem(node);
    if (!node || !IsRenamable(*node))
        return false;
    const bool renamed = !text.isEmpty();
    if (renamed)
        node->SetName(text.left(kLabelLimit));
    if (item) {
        ++m_settingUp;
        item->setText(0, node->GetNodeName().left(kNameShown));
        --m_settingUp;
    }
    if (renamed)
        m_document.UpdateAllViews(this, hint::kContentReplaced, node);
    return renamed;
}

} // namespace orvia::scenes
