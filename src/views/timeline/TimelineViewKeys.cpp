// The timeline view's key commands: delete, align, copy, paste and add
// keys, Modify Keyframe Attributes and the multiple-keyframe dialogs, the
// bar's context menu that carries them, and the arrow keys that move the
// keys at the current frame or the selected timelines.

#include "views/timeline/TimelineView.h"

#include "document/AnimationPasteText.h"
#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentView.h"
#include "document/undo/UndoAddKF.h"
#include "document/undo/UndoDelKF.h"
#include "document/undo/UndoList.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/AnimationClipboard.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "views/ports/KeyframeDialogs.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvia::timeline {

using views::IKeyframeDialogs;

namespace {

constexpr int32_t kKeysLargeStep = 10;
constexpr int32_t kKeysLastSharedAttribute = 53;
constexpr int32_t kKeysFirstTrackOnlyAttribute = 54;
constexpr int32_t kKeysFirstTextureScale = 38;
constexpr int32_t kKeysLastTextureScale = 45;
constexpr int32_t kKeysControlObjectMask = 32;
constexpr int32_t kKeysCameraMask = 4;
constexpr int32_t kKeysGlobalLightType = 7;

uint32_t KeysAttributeHint(int32_t attribute)
{
    return hint::Pack(hint::kAttributeChanged, static_cast<uint32_t>(std::max(attribute, 0)));
}

bool KeysIsPosition(int32_t attribute)
{
    return attribute == attr::XPosition || attribute == attr::YPosition || attribute == attr::ZPosition;
}

// The commands that only say they are gone.
bool KeysIsDeprecatedInterpolation(uint32_t command)
{
    return command == cmd::ID_INTERPOLATION_LINEAR || command == cmd::ID_INTERPOLATION_SPLINE ||
           command == cmd::ID_INTERPOLATION_JUMP || command == cmd::ID_INTERPOLATION_EASE;
}

QString KeysAttributeName(CNode& node, int32_t attribute)
{
    QString name;
    node.GetAttributeName(attribute, &name);
    return name;
}

QString KeysValueText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Bad value");
    if (std::isinf(value) && value > 0)
        return QStringLiteral("Infinity");
    return QString::asprintf("%-7.3f", value);
}

QAction* KeysAddItem(QMenu& menu, const QString& text, uint32_t command)
{
    QAction* item = menu.addAction(text);
    item->setData(command);
    return item;
}

} // namespace

CNode* CTimelineView::CurrentBarNode() const
{
    return m_currentBar && IsBarAlive(m_currentBar) ? m_currentBar->GetNode() : nullptr;
}

int32_t CTimelineView::CurrentFrame() const
{
    const CCurrentTime* time = Service<CCurrentTime>();
    return time ? time->GetCurrentFrame() : 0;
}

namespace {

ICanvasCommandTarget* CanvasCommandTargetOf(CTimelineDoc& document)
{
    IDocumentView* canvas = document.GetMfcglView();
    return canvas ? canvas->CanvasCommands() : nullptr;
}

} // namespace

bool CTimelineView::OnKeyCommand(uint32_t command)
{
    switch (command) {
    case cmd::ID_EDIT_DELETE:
    case cmd::ID_DELETE_KEYFRAMES:
        DeleteSelectedKey();
        return true;
    case cmd::ID_ALIGN_LEFT:
    case cmd::ID_ALIGN_RIGHT:
    case cmd::ID_MAKE_SAME_WIDTH:
        AlignNodes(command);
        return true;
    case cmd::ID_EDIT_COPY:
    case cmd::ID_COPY_SELECTED_KEYFRAMES:
        CopySelectedKeys();
        return true;
    case cmd::ID_COPY_TIMELINE:
        CopyTimeline();
        return true;
    case cmd::ID_ADD_KEYFRAME:
        AddKeyframe();
        return true;
    case cmd::ID_COPY_NODE:
        return true;
    case cmd::ID_EDIT_PASTE:
        PasteClipboard();
        return true;
    case cmd::ID_MODIFY_KEYFRAME_ATTRIBUTES:
        ModifyKeyframeAttributes();
        return true;
    case cmd::ID_COPY_MULTIPLE_KEYFRAMES:
    case cmd::ID_PASTE_MULTIPLE_KEYFRAMES:
    case cmd::ID_MOVE_MULTIPLE_KEYFRAMES:
    case cmd::ID_DELETE_MULTIPLE_KEYFRAMES:
        RunMultipleKeyframesDialog(command);
        return true;
    case cmd::ID_SAVE_KEYFRAME_FILE:
    case cmd::ID_LOAD_KEYFRAME_FILE:
    case cmd::ID_REVERSE_KEY_FRAMES:
        return m_document.OnCommand(command);
    case cmd::ID_COPY_ANIMATION_STATE:
    case cmd::ID_PASTE_ANIMATION_STATE:
        // The canvas view copies and pastes an object's animation state.
        if (ICanvasCommandTarget* canvas = CanvasCommandTargetOf(m_document))
            canvas->HandleCommand(command);
        return true;
    default:
        break;
    }
    if (KeysIsDeprecatedInterpolation(command)) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QStringLiteral("OnChangeInterpolation has been deprecated"), MB_OK));
        return true;
    }
    return false;
}

bool CTimelineView::KeyCommandUpdate(uint32_t command, bool& enabled, QString* text)
{
    switch (command) {
    case cmd::ID_ALIGN_LEFT:
    case cmd::ID_ALIGN_RIGHT:
    case cmd::ID_MAKE_SAME_WIDTH:
        enabled = true;
        return true;
    case cmd::ID_PASTE_MULTIPLE_KEYFRAMES:
        enabled = !m_copiedKeys.empty();
        return true;
    case cmd::ID_COPY_ANIMATION_STATE:
    case cmd::ID_PASTE_ANIMATION_STATE: {
        // As the canvas view enables them; greyed without one.
        ICanvasCommandTarget* canvas = CanvasCommandTargetOf(m_document);
        if (!canvas || !canvas->CommandEnabled(command, enabled))
            enabled = false;
        return true;
    }
    case cmd::ID_EDIT_PASTE: {
        CSceneGraph* scene = CurrentScene();
        AnimationClipboardEntry entry;
        const bool held = scene && scene->GetAnimationClipboard(entry);
        AnimationClipboardSummary summary;
        summary.kind = entry.kind;
        summary.attribute = entry.attribute;
        summary.count = static_cast<int32_t>(entry.keys.size());
        const PasteCommandText paste = AnimationPasteText(held ? &summary : nullptr);
        enabled = paste.enabled;
        if (text)
            *text = paste.text;
        return true;
    }
    default:
        break;
    }
    return false;
}

// ---- delete ----

bool CTimelineView::DeleteBarKeys(CTimelineItem& bar, int32_t frame, CUndoDelKF& step)
{
    CNode* node = bar.GetNode();
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!active)
        return false;
    if (!bar.IsNodeBar()) {
        double value = 0.0;
        if (!node->GetKey(bar.GetAttribute(), frame, &value, nullptr, nullptr))
            return false;
        if (node->DeleteKey(bar.GetAttribute(), frame, nullptr))
            step.AddDeletedKey(bar.GetAttribute(), value);
    } else {
        bool deleted = false;
        for (int32_t attribute : active->GetTrackIds()) {
            double value = 0.0;
            if (!node->GetKey(attribute, frame, &value, nullptr, nullptr))
                continue;
            if (node->DeleteKey(attribute, frame, nullptr)) {
                step.AddDeletedKey(attribute, value);
                deleted = true;
            }
        }
        if (!deleted)
            return false;
        node->InvalidateStateCaches();
    }
    bar.update();
    PostBarCommand(bar, kBarKeysChanged);
    return true;
}

void CTimelineView::DeleteSelectedKey()
{
    CNode* node = CurrentBarNode();
    if (!node || m_selectedKey < 0)
        return;
    auto* step = new CUndoDelKF(node, m_selectedKey);
    if (DeleteBarKeys(*m_currentBar, m_selectedKey, *step)) {
        m_document.GetUndoList().Add(step);
        return;
    }
    delete step;
    QTreeWidgetItem* row = m_rows.value(node);
    CPrimitive* primitive = node->GetPrimitive();
    const bool inTimeline = primitive && primitive->GetRenderPassMask() != kKeysCameraMask &&
                            primitive->GetTypeId() != kKeysGlobalLightType;
    if (!row || row->parent() || !m_currentBar->IsNodeBar() || !inTimeline)
        return;
    const QString question = QStringLiteral("Delete \"%1\"?").arg(node->GetNodeName());
    if (orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(question, MB_YESNO | MB_ICONQUESTION)) != IDYES)
        return;
    CSceneGraph* scene = CurrentScene();
    if (!scene)
        return;
    m_document.UpdateAllViews(nullptr, hint::kNodesLeft, node);
    m_currentBar = nullptr;
    m_selectedKey = -1;
    scene->RemoveNode(node, true, false);
}

// ---- align ----

void CTimelineView::AlignNodes(uint32_t command)
{
    CNode* selected = m_document.GetSelectedNode();
    if (!selected)
        return;
    const int32_t start = selected->GetStartFrame();
    const int32_t end = selected->GetEndFrame();
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node)) {
        if (command == cmd::ID_ALIGN_LEFT) {
            node->SetStartFrame(start, true);
        } else if (command == cmd::ID_ALIGN_RIGHT) {
            if (node != selected && node->GetActiveTransformation())
                node->SetStartFrame(node->GetStartFrame() + (end - node->GetEndFrame()), true);
        } else {
            node->SetStartFrame(start, true);
            node->SetEndFrame(end, false, true);
        }
        if (QTreeWidgetItem* row = FindRow(node, -1, true)) {
            if (CTimelineItem* bar = BarOf(row))
                PositionBar(*bar, row);
        }
        CPrimitive* primitive = node->GetPrimitive();
        C3DMotionPath* path = primitive ? primitive->GetMotionPath(false) : nullptr;
        if (path && node->GetActiveTransformation())
            path->Build(*node->GetActiveTransformation(), path->OwnerPlaysFields());
    }
    LayoutAllRows();
    m_document.UpdateAllViews(this, hint::kRefresh, nullptr);
}

// ---- copy ----

void CTimelineView::CopySelectedKeys()
{
    CNode* node = CurrentBarNode();
    CSceneGraph* scene = CurrentScene();
    if (!node || !scene || m_selectedKey < 0)
        return;
    const QString time = m_frame.TimeCode(m_selectedKey);
    if (m_currentBar->IsNodeBar()) {
        CTransformation* active = node->GetActiveTransformation();
        const int32_t count = active ? scene->CopyKeysAtFrame(*active, m_selectedKey) : 0;
        ShowStatusText(QStringLiteral("%1 keyframe attributes copied at %2").arg(count).arg(time));
        return;
    }
    const int32_t attribute = m_currentBar->GetAttribute();
    double value = 0.0;
    if (attribute == attr::PlaybackEvent || !node->GetKey(attribute, m_selectedKey, &value, nullptr, nullptr))
        return;
    scene->CopyKeyValue(value);
    ShowStatusText(
        QString::asprintf("Copied keyframe value %-7.3f of %s", value, node->GetNodeName().toUtf8().constData()));
}

void CTimelineView::CopyTimeline()
{
    CNode* node = CurrentBarNode();
    CSceneGraph* scene = CurrentScene();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!node || !scene || !primitive)
        return;
    if (m_currentBar->IsNodeBar()) {
        CTransformation* active = node->GetActiveTransformation();
        if (primitive->GetRenderPassMask() == kKeysControlObjectMask || !active)
            return;
        scene->CopyTransformation(*active);
        ShowStatusText(QStringLiteral("Copied timeline of %1").arg(node->GetNodeName()));
        return;
    }
    const int32_t attribute = m_currentBar->GetAttribute();
    CKeyTrack* track = m_currentBar->GetKeyTrack();
    if (attribute == attr::PlaybackEvent || !track || !primitive->IsAttributeAvailable(attribute, nullptr))
        return;
    scene->CopyKeyTrack(*track);
    ShowStatusText(
        QStringLiteral("Copied %1 timeline of %2").arg(KeysAttributeName(*node, attribute), node->GetNodeName()));
}

// ---- add ----

void CTimelineView::AddKeyframe()
{
    CNode* node = CurrentBarNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!primitive || !active)
        return;
    const int32_t c = CurrentFrame();
    C3DMotionPath* path = primitive->GetMotionPath(false);
    int32_t first = m_currentBar->IsNodeBar() ? 0 : m_currentBar->GetAttribute();
    int32_t last = m_currentBar->IsNodeBar() ? active->GetLastAttributeId() : first;
    if (!m_currentBar->IsNodeBar() && node->GetKey(first, c, nullptr, nullptr, nullptr))
        return;
    auto* step = new CUndoAddKF(node, c);
    step->Finish();
    for (int32_t attribute = first; attribute <= last; ++attribute) {
        if (path && KeysIsPosition(attribute))
            continue;
        if (attribute >= kKeysFirstTextureScale && attribute <= kKeysLastTextureScale)
            continue;
        if (!primitive->IsAttributeAvailable(attribute, nullptr) || node->GetKey(attribute, c, nullptr, nullptr, nullptr))
            continue;
        if (attribute >= kKeysFirstTrackOnlyAttribute && !active->HasKeyTrack(attribute))
            continue;
        double value = 0.0;
        node->GetAttributeAt(attribute, &value, c, 0);
        if (node->SetKeyFrame(attribute, c, value, -1, CTransformation::kKeepKeyParams, nullptr, false))
            m_document.UpdateAllViews(nullptr, KeysAttributeHint(attribute), node);
    }
    if (path)
        path->Build(*active, path->OwnerPlaysFields());
    step->SetAttributeRange(first, last);
    m_document.GetUndoList().Add(step);
    LayoutAllRows();
    viewport()->update();
}

// ---- paste ----

void CTimelineView::PasteClipboard()
{
    CNode* node = CurrentBarNode();
    CSceneGraph* scene = CurrentScene();
    AnimationClipboardEntry entry;
    if (!node || !scene || !m_rows.contains(node) || !scene->GetAnimationClipboard(entry))
        return;
    CPrimitive* primitive = node->GetPrimitive();
    const int32_t c = CurrentFrame();
    switch (entry.kind) {
    case AnimationClipboardEntry::kValue: {
        const int32_t attribute = m_currentBar->GetAttribute();
        if (m_currentBar->IsNodeBar() ||
            !node->SetKeyFrame(attribute, c, entry.value, -1, CTransformation::kKeepKeyParams, nullptr, false))
            break;
        m_currentBar->update();
        m_document.UpdateAllViews(nullptr, KeysAttributeHint(attribute), node);
        ShowStatusText(
            QString::asprintf("Pasted value %-7.3f to %s", entry.value, node->GetNodeName().toUtf8().constData()));
        break;
    }
    case AnimationClipboardEntry::kKeys: {
        int32_t count = 0;
        for (KeyFrame key : entry.keys) {
            if (primitive && !primitive->IsAttributeAvailable(key.attributeId, nullptr))
                break;
            if (key.attributeId == attr::PlaybackEvent)
                continue;
            key.ShiftTime(static_cast<double>(c - node->GetStartFrame() - key.frame));
            if (node->SetKeyRecord(key, -1, nullptr)) {
                ++count;
                m_document.UpdateAllViews(nullptr, KeysAttributeHint(key.attributeId), node);
            }
        }
        ShowStatusText(
            QStringLiteral("Pasted %1 keyframe attributes at %2 of %3").arg(count).arg(m_frame.TimeCode(c), node->GetNodeName()));
        break;
    }
    case AnimationClipboardEntry::kKeyTrack: {
        if (!entry.track || (primitive && !primitive->IsAttributeAvailable(entry.attribute, nullptr)))
            break;
        if (!node->ApplyKeyTrack(*entry.track))
            break;
        if (QTreeWidgetItem* row = FindRow(node, entry.attribute, true)) {
            if (CTimelineItem* bar = BarOf(row))
                bar->update();
        }
        m_document.UpdateAllViews(nullptr, KeysAttributeHint(entry.attribute), node);
        ShowStatusText(QStringLiteral("Pasted %1 timeline to %2")
                           .arg(KeysAttributeName(*node, entry.attribute), node->GetNodeName()));
        break;
    }
    case AnimationClipboardEntry::kTimeline:
        PasteTimelineWithOffset(*scene);
        break;
    default:
        return;
    }
    LayoutAllRows();
    viewport()->update();
}

void CTimelineView::PasteTimelineWithOffset(CSceneGraph& scene)
{
    IKeyframeDialogs* dialogs = Service<IKeyframeDialogs>();
    uint32_t word = 0;
    if (!dialogs || !dialogs->PasteTimelineOffset(word))
        return;
    scene.PasteTimeline(word);
    OnUpdate(nullptr, hint::kTransformActivated, nullptr);
}

// ---- modify one key ----

void CTimelineView::ModifyKeyframeAttributes()
{
    CNode* node = CurrentBarNode();
    IKeyframeDialogs* dialogs = Service<IKeyframeDialogs>();
    if (!node || m_selectedKey < 0 || !dialogs)
        return;
    const int32_t k = m_selectedKey;
    keyframes::KeyEdit before;
    before.frame = k;
    int32_t attribute = -1;
    QString name;
    if (!m_currentBar->IsNodeBar()) {
        attribute = m_currentBar->GetAttribute();
        node->GetKey(attribute, k, &before.value, &before.kind, nullptr);
        node->GetKeyParams(k, attribute, &before.easeTime, nullptr, nullptr, nullptr);
        name = KeysAttributeName(*node, attribute);
    } else {
        for (int32_t id = 0; id <= kKeysLastSharedAttribute; ++id) {
            if (node->GetKey(id, k, nullptr, &before.kind, nullptr)) {
                node->GetKeyParams(k, id, &before.easeTime, nullptr, nullptr, nullptr);
                break;
            }
        }
    }
    keyframes::KeyEdit after = before;
    if (dialogs->ModifyKeyframeAttributes(*node, attribute, name, after)) {
        keyframes::ApplyKeyEdit(*node, attribute, k, before, after, [this](uint32_t hintWord, CNode* changed) {
            m_document.UpdateAllViews(hint::Code(hintWord) == hint::kAttributeChanged ? nullptr : this, hintWord,
                                      changed);
        });
    }
    LayoutAllRows();
    viewport()->update();
}

// ---- the multiple-keyframe dialogs ----

void CTimelineView::RunMultipleKeyframesDialog(uint32_t command)
{
    IKeyframeDialogs* dialogs = Service<IKeyframeDialogs>();
    if (!dialogs)
        return;
    CNode* node = CurrentBarNode();
    CSceneGraph* scene = CurrentScene();
    if (command == cmd::ID_COPY_MULTIPLE_KEYFRAMES) {
        CNode* copiedFrom = m_copiedFrom;
        if (node && dialogs->CopyMultipleKeyframes(*node, m_copiedKeys, copiedFrom))
            m_copiedFrom = copiedFrom;
    } else if (command == cmd::ID_PASTE_MULTIPLE_KEYFRAMES) {
        if (!node)
            return;
        CNode* source = scene && scene->ContainsNode(m_copiedFrom) ? m_copiedFrom : nullptr;
        dialogs->PasteMultipleKeyframes(m_document, *node, source, m_copiedKeys);
        m_document.UpdateAllViews(nullptr, hint::kKeysChanged, node);
    } else if (command == cmd::ID_MOVE_MULTIPLE_KEYFRAMES) {
        QString status;
        if (dialogs->MoveMultipleKeyframes(m_document, status) && !status.isEmpty())
            ShowStatusText(status);
    } else {
        dialogs->DeleteMultipleKeyframes(m_document);
    }
    LayoutAllRows();
    viewport()->update();
}

// ---- the bar menu ----

QMenu* CTimelineView::MakeBarMenu(CTimelineItem& bar)
{
    auto* menu = new QMenu(this);
    CNode* node = bar.GetNode();
    if (!node)
        return menu;
    m_currentBar = &bar;
    const int32_t attribute = bar.GetAttribute();
    const QString title = bar.IsNodeBar() ? node->GetNodeName()
                                          : QStringLiteral("%1 of %2").arg(bar.Text(), node->GetNodeName());
    KeysAddItem(*menu, title, cmd::ID_TIMELINE_MENU_TITLE)->setEnabled(false);
    const int32_t start = node->GetStartFrame();
    const int32_t end = node->GetEndFrame();
    KeysAddItem(*menu, QStringLiteral("Starts %1").arg(m_frame.TimeCode(start)), cmd::ID_TIMELINE_MENU_STARTS);
    KeysAddItem(*menu, QStringLiteral("Ends %1").arg(m_frame.TimeCode(end)), cmd::ID_TIMELINE_MENU_ENDS);
    KeysAddItem(*menu, QStringLiteral("Duration %1").arg(m_frame.TimeCode(end - start)), cmd::ID_TIMELINE_MENU_DURATION);
    if (!bar.IsNodeBar()) {
        QMenu* list = menu->addMenu(QStringLiteral("Keyframe List"));
        const CTransformation* active = node->GetActiveTransformation();
        int32_t number = 0;
        for (int32_t at = active ? active->GetFirstKeyFrame(attribute) : -1; at >= 0;
             at = active->GetNextKeyFrame(attribute, at), ++number) {
            double value = 0.0;
            node->GetKey(attribute, at + start, &value, nullptr, nullptr);
            const QString time = m_frame.TimeCode(at + start);
            list->addAction(at == 0 ? QStringLiteral("Initial value: %1 at %2").arg(KeysValueText(value), time)
                                    : QStringLiteral("Keyframe #%1: %2 at %3").arg(number).arg(KeysValueText(value), time));
        }
    }
    menu->addSeparator();
    const int32_t key = m_selectedKey;
    bool modify = false;
    bool add = true;
    bool remove = true;
    if (bar.IsNodeBar() && key >= 0) {
        const int32_t count = node->GetKeyCountAt(key);
        menu->addAction(QStringLiteral("Keyframe selected at %1 (%2 attributes)").arg(m_frame.TimeCode(key)).arg(count))
            ->setEnabled(false);
        modify = true;
    } else if (!bar.IsNodeBar() && attribute == attr::PlaybackEvent) {
        add = false;
        remove = false;
    } else if (!bar.IsNodeBar()) {
        if (key >= 0 && node->GetKey(attribute, key, nullptr, nullptr, nullptr)) {
            menu->addAction(QStringLiteral("Keyframe selected at %1").arg(m_frame.TimeCode(key)))->setEnabled(false);
            modify = true;
            add = false;
        } else {
            remove = false;
        }
    }
    KeysAddItem(*menu, QStringLiteral("&Modify Keyframe Attributes"), cmd::ID_MODIFY_KEYFRAME_ATTRIBUTES)
        ->setEnabled(modify);
    KeysAddItem(*menu, QStringLiteral("&Add Keyframe"), cmd::ID_ADD_KEYFRAME)->setEnabled(add);
    KeysAddItem(*menu, QStringLiteral("&Delete Keyframe(s)"), cmd::ID_DELETE_KEYFRAMES)->setEnabled(remove);
    menu->addSeparator();
    KeysAddItem(*menu, QStringLiteral("Copy Selected &Keyframe(s)"), cmd::ID_COPY_SELECTED_KEYFRAMES)
        ->setEnabled(key >= 0);
    KeysAddItem(*menu, QStringLiteral("Copy &Timeline"), cmd::ID_COPY_TIMELINE);
    bool pasteEnabled = false;
    QString pasteText;
    KeyCommandUpdate(cmd::ID_EDIT_PASTE, pasteEnabled, &pasteText);
    KeysAddItem(*menu, pasteText, cmd::ID_EDIT_PASTE)->setEnabled(pasteEnabled);
    menu->addSeparator();
    KeysAddItem(*menu, QStringLiteral("&Copy Multiple Keyframes"), cmd::ID_COPY_MULTIPLE_KEYFRAMES);
    KeysAddItem(*menu, QStringLiteral("Past&e Multiple Keyframes"), cmd::ID_PASTE_MULTIPLE_KEYFRAMES)
        ->setEnabled(!m_copiedKeys.empty());
    KeysAddItem(*menu, QStringLiteral("Mo&ve Multiple Keyframes"), cmd::ID_MOVE_MULTIPLE_KEYFRAMES);
    KeysAddItem(*menu, QStringLiteral("De&lete Multiple Keyframes"), cmd::ID_DELETE_MULTIPLE_KEYFRAMES);
    menu->addSeparator();
    KeysAddItem(*menu, QStringLiteral("&Save Keyframe File"), cmd::ID_SAVE_KEYFRAME_FILE);
    KeysAddItem(*menu, QStringLiteral("&Load Keyframe File"), cmd::ID_LOAD_KEYFRAME_FILE);
    KeysAddItem(*menu, QStringLiteral("&Reverse Keyframes"), cmd::ID_REVERSE_KEY_FRAMES);
    for (QAction* item : menu->actions()) {
        const uint32_t command = item->data().toUInt();
        if (command >= cmd::ID_TIMELINE_MENU_TITLE && command <= cmd::ID_TIMELINE_MENU_DURATION)
            continue;
        if (item->data().isValid())
            connect(item, &QAction::triggered, this, [this, command] { OnKeyCommand(command); });
    }
    return menu;
}

void CTimelineView::ShowBarMenu(CTimelineItem& bar, const QPoint& at)
{
    QMenu* menu = MakeBarMenu(bar);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

// ---- the arrows ----

bool CTimelineView::HandleArrowKey(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Left && key.key() != Qt::Key_Right)
        return false;
    const int32_t step = (key.modifiers() & Qt::ShiftModifier) ? kKeysLargeStep : 1;
    const int32_t delta = key.key() == Qt::Key_Left ? -step : step;
    if (key.modifiers() & Qt::ControlModifier)
        MoveTimelines(delta);
    else
        MoveKeysAtCurrentFrame(delta);
    return true;
}

void CTimelineView::MoveTimelines(int32_t delta)
{
    int32_t smallest = -1;
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node)) {
        const int32_t start = std::max(0, node->GetStartFrame() + delta);
        node->SetStartFrame(start, true);
        smallest = smallest < 0 ? start : std::min(smallest, start);
        m_document.UpdateAllViews(nullptr, hint::kKeysChanged, node);
    }
    if (smallest < 0)
        return;
    LayoutAllRows();
    ShowStatusText(QStringLiteral("Selected timeline(s) moved %1 %2 frames to %3")
                       .arg(delta < 0 ? QStringLiteral("left") : QStringLiteral("right"))
                       .arg(std::abs(delta))
                       .arg(m_frame.TimeCode(smallest)));
}

void CTimelineView::MoveKeysAtCurrentFrame(int32_t delta)
{
    const int32_t c = CurrentFrame();
    const int32_t n = c + delta;
    if (delta == 0 || n < 0)
        return;
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node)) {
        if ((c == node->GetStartFrame() && delta < 0) || (c == node->GetEndFrame() && delta > 0))
            continue;
        if (node->MoveKeysAt(c, n))
            m_document.UpdateAllViews(nullptr, hint::kTransformChanged, node);
    }
    if (CCurrentTime* time = Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, n, false, nullptr);
    LayoutAllRows();
    viewport()->update();
    ShowStatusText(QStringLiteral("Keyframes of selected objects moved from %1 to %2")
                       .arg(m_frame.TimeCode(c), m_frame.TimeCode(n)));
}

} // namespace orvia::timeline
