// The message page's edits: each goes to the live scene at once and, while a
// macro records, adds its statement.

#include "ui/properties/MessagePropPage.h"

#include "ui/dialogs/DlgTransitionList.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "ui/properties/InheritStateDlg.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/SceneTransitionTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <unordered_set>

namespace {

constexpr int kMessageEditsPriorityBase = 6;
const char* const kMessageEditsSourceTransition = "Default";

QString MessageEditsBool(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString MessageEditsTransitionLine(const QString& transition, const QString& tail)
{
    return QStringLiteral("ActiveCanvas.Scene.Transition(%1).%2\r\n").arg(orvia::VBScriptString(transition), tail);
}

QString MessageEditsElementLine(const CNode& node, const char* property, bool on)
{
    return QStringLiteral("ActiveCanvas.Scene.Element(%1).%2 %3\r\n")
        .arg(orvia::VBScriptString(QString::fromStdString(node.GetName())), QString::fromLatin1(property),
             MessageEditsBool(on));
}

CNode* MessageEditsNodeOf(const QListWidgetItem* item)
{
    return static_cast<CNode*>(item->data(Qt::UserRole).value<void*>());
}

} // namespace

// ---- scene ----

void CMessagePropPage::OnNameEdited()
{
    CSceneGraph* scene = Scene();
    if (!scene || m_showing) {
        return;
    }
    scene->SetName(m_name->text());
    m_document->RefreshSceneEntry(*scene);
    m_document->SetModified(true, scene);
    Announce(kHintSceneText);
}

void CMessagePropPage::OnNameDone()
{
    if (!m_name->isModified() || !Scene()) {
        return;
    }
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Name %1").arg(orvia::VBScriptString(m_name->text())));
    m_name->setModified(false);
}

void CMessagePropPage::OnDescriptionEdited()
{
    CSceneGraph* scene = Scene();
    if (!scene || m_showing) {
        return;
    }
    scene->SetMessageDescription(m_description->text());
    m_document->SetModified(true, scene);
    Announce(kHintSceneText);
}

void CMessagePropPage::OnDescriptionDone()
{
    if (!m_description->isModified() || !Scene()) {
        return;
    }
    orvia::RecordMacroLine(
        QStringLiteral("ActiveCanvas.Scene.Description %1").arg(orvia::VBScriptString(m_description->text())));
    m_description->setModified(false);
}

void CMessagePropPage::OnPersistent()
{
    CSceneGraph* scene = Scene();
    if (!scene) {
        return;
    }
    const bool on = m_persistent->isChecked();
    scene->SetPersistent(on);
    m_document->SetModified(true, scene);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Persistent \"%1\"").arg(MessageEditsBool(on)));
}

void CMessagePropPage::OnQuaternions()
{
    if (CSceneGraph* scene = Scene()) {
        scene->SetUseQuaternions(m_quaternions->isChecked());
        m_document->SetModified(true, scene);
    }
}

void CMessagePropPage::OnSwapUpdate()
{
    CSceneGraph* scene = Scene();
    orvia::IScenePlayEntry* entry = scene ? scene->GetPlayEntry() : nullptr;
    if (entry) {
        entry->SetSwapUpdatePriority(m_swapUpdate->isChecked());
    }
}

void CMessagePropPage::OnPriorityMoved(int position)
{
    CSceneGraph* scene = Scene();
    if (!scene) {
        return;
    }
    scene->SetPriority(kMessageEditsPriorityBase - position);
    m_priorityNumber->setNum(position);
    m_document->SetModified(true, scene);
    // A step by key or click ends at once; a drag ends on release.
    if (!m_priority->isSliderDown()) {
        OnPriorityReleased();
    }
}

void CMessagePropPage::OnPriorityReleased()
{
    if (Scene()) {
        orvia::RecordMacroLine(
            QStringLiteral("ActiveCanvas.Scene.Priority %1").arg(kMessageEditsPriorityBase - m_priority->value()));
    }
}

// The rules editor shows the canvas scene's rules and records the opening
// "With ActiveCanvas.Scene.RulesManager" itself while a macro records.
void CMessagePropPage::OnConditional()
{
    orvia::ui::IConditionalTransitions* rules = orvia::Service<orvia::ui::IConditionalTransitions>();
    if (Scene() && rules) {
        rules->ShowTransitionDialog();
    }
}

void CMessagePropPage::OnHotSpots()
{
    CSceneGraph* scene = Scene();
    orvia::ui::ISceneTransitionTools* tools = orvia::Service<orvia::ui::ISceneTransitionTools>();
    if (scene && tools) {
        tools->ShowHotSpots(*scene);
    }
}

// ---- transition ----

void CMessagePropPage::OnVisible()
{
    CTransformEvent* transition = ActiveTransition();
    if (!transition) {
        return;
    }
    const bool on = m_visible->isChecked();
    transition->SetVisible(on);
    m_document->SetModified(true);
    orvia::RecordMacroLine(
        MessageEditsTransitionLine(transition->GetName(), QStringLiteral("Visible %1").arg(MessageEditsBool(on))));
    Announce(kHintTransitionVisible);
}

void CMessagePropPage::OnPreventReactivation()
{
    CTransformEvent* transition = ActiveTransition();
    if (!transition) {
        return;
    }
    const bool prevent = m_preventReactivation->isChecked();
    transition->SetNoReactivation(prevent);
    m_document->SetModified(true);
    orvia::RecordMacroLine(MessageEditsTransitionLine(
        transition->GetName(), QStringLiteral("AllowReactivation %1").arg(MessageEditsBool(!prevent))));
}

void CMessagePropPage::OnAddRemove()
{
    if (!Scene() || !ActiveTransition()) {
        return;
    }
    const QString text = m_addRemove->text();
    if (text == QStringLiteral("<< &Remove")) {
        m_document->DeleteSelectedNodes(false);
        Announce(kHintTransitionNodes);
        UpdatePage();
    } else if (text == QStringLiteral("&Add >>")) {
        AddToTransition();
    }
}

void CMessagePropPage::AddToTransition()
{
    CSceneGraph* scene = Scene();
    std::vector<CNode*> nodes;
    std::unordered_set<const CNode*> seen;
    for (const QListWidgetItem* item : m_available->selectedItems()) {
        CNode* node = MessageEditsNodeOf(item);
        if (seen.insert(node).second) {
            nodes.push_back(node);
        }
    }
    if (nodes.empty()) {
        Announce(kHintTransitionNodes);
        return;
    }
    QString source = QString::fromLatin1(kMessageEditsSourceTransition);
    if (nodes.front()->GetTransformationCount() >= 2) {
        // The pick list of the first node's transformations, beside the button.
        orvia::ui::CDlgTransitionList picker(m_addRemove ? static_cast<QWidget*>(m_addRemove) : this, nodes.front());
        const bool picked = picker.exec() == QDialog::Accepted;
        // The dialog ran modally: the scene may have gone meanwhile.
        if (!picked || Scene() != scene) {
            return;
        }
        source = picker.Result();
    }
    int32_t start = 0;
    if (m_addAtCurrent->isChecked()) {
        orvia::ISceneOutput* output = scene->GetFrameBuffer();
        const orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
        start = view ? view->GetCurrentFrame() : 0;
    }
    const QString transition = scene->GetActiveTransformName();
    for (CNode* node : nodes) {
        // A node without the source starts from its own transformation.
        const QString from = node->HasTransformation(source) ? source : node->GetTransformationName();
        if (!scene->ContainsNode(node) || !node->AddToTransition(transition, from, start)) {
            continue;
        }
        orvia::RecordMacroLine(MessageEditsTransitionLine(
            transition,
            QStringLiteral("AddNode %1").arg(orvia::VBScriptString(QString::fromStdString(node->GetName())))));
    }
    m_document->SetModified(true, scene);
    Announce(kHintTransitionNodes);
    UpdatePage();
}

void CMessagePropPage::OnListSelection(QListWidget* list)
{
    CSceneGraph* scene = Scene();
    if (!m_listGuard || !scene) {
        return;
    }
    m_listGuard = false;
    scene->ClearTimelineNodes();
    for (const QListWidgetItem* item : list->selectedItems()) {
        m_document->SetSelectedNode(MessageEditsNodeOf(item), scene);
    }
    if (const QListWidgetItem* changed = list->currentItem(); changed && changed->isSelected()) {
        m_document->SetCurrentNode(MessageEditsNodeOf(changed), scene);
    }
    // The selection now is this list's only.
    QListWidget* other = list == m_available ? m_active : m_available;
    {
        const QSignalBlocker block(other);
        other->clearSelection();
    }
    Announce(kHintTransitionNodes);
    m_showing = true;
    ShowAddRemove(*scene);
    ShowNodeFlags();
    ShowInheritance();
    m_showing = false;
    m_listGuard = true;
}

// ---- nodes ----

void CMessagePropPage::OnNodeFlag(int shift)
{
    const std::vector<CNode*> nodes = ActiveSelection();
    if (nodes.empty() || !Scene()) {
        ShowNodeFlags();
        return;
    }
    // Only an all-off selection turns the flag on; mixed counts as on.
    const bool on = Field(m_summary, shift) == kFieldOff;
    ApplyNodeFlag(shift, on);
    if (shift == kInheritStateShift) {
        ApplyNodeFlag(kInheritFrameShift, on);
    }
    m_document->SetModified(true);
    m_showing = true;
    ShowNodeFlags();
    EnableInheritance();
    m_showing = false;
}

void CMessagePropPage::ApplyNodeFlag(int shift, bool on)
{
    for (CNode* node : ActiveSelection()) {
        switch (shift) {
        case kLoopShift:
            node->SetLoop(on);
            orvia::RecordMacroLine(MessageEditsElementLine(*node, "Loop", on));
            break;
        case kHoldFirstShift:
            node->SetHoldFirstFrame(on);
            orvia::RecordMacroLine(MessageEditsElementLine(*node, "HoldFirstFrame", on));
            break;
        case kHoldLastShift:
            node->SetHoldLastFrame(on);
            orvia::RecordMacroLine(MessageEditsElementLine(*node, "HoldLastFrame", on));
            break;
        case kContinuousShift:
            if (CPrimitive* primitive = node->GetPrimitive()) {
                primitive->SetContinuous(on);
                orvia::RecordMacroLine(MessageEditsElementLine(*node, "Element(-1).Continuous", on));
            }
            break;
        case kInheritFrameShift:
            node->SetInheritTextureFrame(on);
            orvia::RecordMacroLine(MessageEditsElementLine(*node, "InheritTextureFrame", on));
            break;
        case kInheritStateShift:
            node->SetInheritState(on);
            if (on) {
                node->GetAnimatedAttributes(node->GetActiveTransformation());
            }
            orvia::RecordMacroLine(MessageEditsElementLine(*node, "InheritState", on));
            break;
        default:
            break;
        }
    }
}

void CMessagePropPage::OnAllowSmooth()
{
    for (CNode* node : ActiveSelection()) {
        if (node->GetPrimitive()) {
            node->SetAllowSmoothLoop(m_allowSmooth->isChecked());
        }
    }
    m_document->SetModified(true);
    m_showing = true;
    ShowNodeFlags();
    m_showing = false;
}

void CMessagePropPage::OnFromNode()
{
    for (CNode* node : ActiveSelection()) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->SetInheritNode(m_fromNode->text(), transformation->GetInheritNodeKind());
        }
    }
    EnableInheritance();
}

void CMessagePropPage::OnFromScene()
{
    for (CNode* node : ActiveSelection()) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->SetInheritScene(m_fromScene->text(), transformation->GetInheritSceneKind());
        }
    }
    EnableInheritance();
}

void CMessagePropPage::OnFromNodeKind(int index)
{
    for (CNode* node : ActiveSelection()) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->SetInheritNode(transformation->GetInheritNodeName(), index);
        }
    }
}

void CMessagePropPage::OnFromSceneKind(int index)
{
    for (CNode* node : ActiveSelection()) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->SetInheritScene(transformation->GetInheritSceneName(), index);
        }
    }
}

void CMessagePropPage::OnNodeDescription()
{
    const std::string tag = m_nodeDescription->text().toStdString();
    for (CNode* node : ActiveSelection()) {
        node->SetTag(tag);
    }
}

void CMessagePropPage::OnStates()
{
    const std::vector<CNode*> nodes = ActiveSelection();
    if (nodes.empty()) {
        return;
    }
    CInheritStateDlg dialog(nodes, this);
    dialog.exec();
}
