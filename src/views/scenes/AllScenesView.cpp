#include "views/scenes/AllScenesView.h"

#include "document/CanvasHints.h"
#include "document/DocumentOutputLink.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "views/scenes/SceneItemImages.h"
#include "views/scenes/SceneView.h"
#include "views/scenes/SceneWindowKeys.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include <vector>

namespace orvia::scenes {

namespace {

constexpr int kAllScenesEntryRole = Qt::UserRole;
constexpr int kAllScenesPersistentRole = Qt::UserRole + 1;

// The scene's name as the tree shows it: the message file's name, or its
// title for a message never saved.
QString AllScenesDisplayName(const CPlayItem& entry)
{
    const QString path = entry.GetFilePath();
    return path.isEmpty() ? entry.GetTitle() : QFileInfo(path).completeBaseName();
}

} // namespace

CAllScenesView::CAllScenesView(CTimelineDoc& document, IDocumentFrame* frame, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_frame(frame)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    // The caret's scene shows white on the caption colour, focus or not.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
    setWindowTitle(QStringLiteral("Scene Tree"));
    m_document.AddView(this);
}

CAllScenesView::~CAllScenesView()
{
    m_document.RemoveView(this);
}

CFrameBuffer* CAllScenesView::FrameBuffer() const
{
    return dynamic_cast<CFrameBuffer*>(m_document.GetFrameBuffer());
}

CPlayItem* CAllScenesView::SceneOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CPlayItem*>(item->data(0, kAllScenesEntryRole).value<quintptr>()) : nullptr;
}

bool CAllScenesView::ShowsPersistent(const QTreeWidgetItem* item)
{
    return item && item->data(0, kAllScenesPersistentRole).toBool();
}

void CAllScenesView::OnInitialUpdate()
{
    Rebuild();
    if (m_canvasGroup && m_canvasGroup->childCount() > 0)
        setCurrentItem(m_canvasGroup->child(0));
}

// ---- the tree ----

void CAllScenesView::MakeGroups()
{
    const auto group = [](const QString& text) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setIcon(0, CSceneItemImages::GroupIcon());
        return item;
    };
    if (!m_canvasGroup) {
        m_canvasGroup = group(QStringLiteral("Canvas"));
        insertTopLevelItem(0, m_canvasGroup);
    }
    if (!m_outputGroup) {
        m_outputGroup = group(QStringLiteral("Output"));
        addTopLevelItem(m_outputGroup);
    }
}

void CAllScenesView::RemoveSceneItems(QTreeWidgetItem* group)
{
    const bool programmatic = m_programmatic;
    m_programmatic = true;
    qDeleteAll(group->takeChildren());
    m_programmatic = programmatic;
}

void CAllScenesView::FillGroup(QTreeWidgetItem* group, CSceneManager* manager)
{
    if (!manager)
        return;
    std::vector<CPlayItem*> entries;
    manager->GetPlayMapItems(entries);
    for (CPlayItem* entry : entries) {
        auto* item = new QTreeWidgetItem(QStringList{AllScenesDisplayName(*entry)});
        item->setData(0, kAllScenesEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        group->addChild(item);
        RefreshSceneImage(entry);
    }
}

void CAllScenesView::Rebuild()
{
    MakeGroups();
    CFrameBuffer* buffer = FrameBuffer();
    if (!buffer) {
        ApplyBoldMarks();
        return;
    }
    if (!m_programmatic) {
        RemoveSceneItems(m_canvasGroup);
        RemoveSceneItems(m_outputGroup);
        FillGroup(m_canvasGroup, buffer->GetCanvasSceneManager());
        FillGroup(m_outputGroup, buffer->GetOutputSceneManager());
        m_programmatic = true;
        CSceneManager* canvas = buffer->GetCanvasSceneManager();
        const CPlayItem* active = canvas ? canvas->GetActiveItem() : nullptr;
        for (int at = 0; active && at < m_canvasGroup->childCount(); ++at) {
            const CPlayItem* entry = SceneOf(m_canvasGroup->child(at));
            if (entry && entry->GetId() == active->GetId())
                setCurrentItem(m_canvasGroup->child(at));
        }
        (buffer->GetOutputSelected() ? m_outputGroup : m_canvasGroup)->setExpanded(true);
        m_programmatic = false;
    }
    ApplyBoldMarks();
}

void CAllScenesView::SetBold(QTreeWidgetItem* item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// The canvas manager's active scene, and the group the buffer's
// output-selected flag names.
void CAllScenesView::ApplyBoldMarks()
{
    CFrameBuffer* buffer = FrameBuffer();
    const bool output = buffer && buffer->GetOutputSelected();
    SetBold(m_canvasGroup, !output);
    SetBold(m_outputGroup, output);
    CSceneManager* canvas = buffer ? buffer->GetCanvasSceneManager() : nullptr;
    const CPlayItem* active = canvas ? canvas->GetActiveItem() : nullptr;
    for (int at = 0; at < m_canvasGroup->childCount(); ++at)
        SetBold(m_canvasGroup->child(at), active && SceneOf(m_canvasGroup->child(at)) == active);
    for (int at = 0; at < m_outputGroup->childCount(); ++at)
        SetBold(m_outputGroup->child(at), false);
}

QTreeWidgetItem* CAllScenesView::FindSceneItem(const CPlayItem* entry) const
{
    for (QTreeWidgetItem* group : {m_canvasGroup, m_outputGroup}) {
        for (int at = 0; entry && group && at < group->childCount(); ++at) {
            if (SceneOf(group->child(at)) == entry)
                return group->child(at);
        }
    }
    return nullptr;
}

QTreeWidgetItem* CAllScenesView::FindItemByName(const QString& text) const
{
    for (QTreeWidgetItem* group : {m_canvasGroup, m_outputGroup}) {
        if (!group)
            continue;
        if (group->text(0) == text)
            return group;
        for (int at = 0; at < group->childCount(); ++at) {
            if (group->child(at)->text(0) == text)
                return group->child(at);
        }
    }
    return nullptr;
}

void CAllScenesView::SelectScene(CPlayItem* entry)
{
    if (QTreeWidgetItem* item = FindSceneItem(entry)) {
        m_programmatic = true;
        setCurrentItem(item);
        m_programmatic = false;
    }
}

bool CAllScenesView::ChooseScene(CPlayItem& entry)
{
    QTreeWidgetItem* item = FindSceneItem(&entry);
    if (!item)
        return false;
    // The caret moves quietly; the choice is then acted on once, also when
    // the caret was on the item already.
    m_programmatic = true;
    setCurrentItem(item);
    m_programmatic = false;
    OnCurrentItemChanged(item);
    return true;
}

void CAllScenesView::RefreshSceneImage(CPlayItem* entry)
{
    QTreeWidgetItem* item = FindSceneItem(entry);
    if (!item && entry) {
        m_document.UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
        item = FindSceneItem(entry);
    }
    if (!item)
        return;
    const bool persistent = entry->IsPersistent();
    if (item->data(0, kAllScenesPersistentRole).isValid() && ShowsPersistent(item) == persistent)
        return;
    item->setData(0, kAllScenesPersistentRole, persistent);
    item->setIcon(0, CSceneItemImages::SceneIcon(persistent));
}

void CAllScenesView::RefreshSceneEntry(CSceneGraph& scene)
{
    const auto find = [this, &scene]() -> CPlayItem* {
        for (QTreeWidgetItem* group : {m_canvasGroup, m_outputGroup}) {
            for (int at = 0; group && at < group->childCount(); ++at) {
                CPlayItem* entry = SceneOf(group->child(at));
                if (entry && entry->GetScene() == &scene)
                    return entry;
            }
        }
        return nullptr;
    };
    CPlayItem* entry = find();
    if (!entry) {
        m_document.UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
        entry = find();
    }
    if (!entry)
        return;
    RefreshSceneImage(entry);
    if (QTreeWidgetItem* item = FindSceneItem(entry))
        item->setText(0, AllScenesDisplayName(*entry));
}

void CAllScenesView::UpdateSceneTreeItem(CNode& node)
{
    if (CSceneView* graph = m_document.FindView<CSceneView>())
        graph->RefreshNodeItem(&node);
}

// ---- hints ----

void CAllScenesView::OnUpdate(IDocumentView* sender, uint32_t hintWord, void* object)
{
    (void)sender;
    (void)object;
    switch (hint::Code(hintWord)) {
    case hint::kUpdatesSuspended:
        MakeGroups();
        RemoveSceneItems(m_canvasGroup);
        break;
    case hint::kUpdatesResumed:
    case hint::kOutputSwitching:
        Rebuild();
        break;
    default:
        break;
    }
}

// ---- choosing a scene ----

void CAllScenesView::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    if (m_programmatic || !current)
        return;
    CFrameBuffer* buffer = FrameBuffer();
    if (buffer)
        buffer->SetOutputSelected(current == m_outputGroup || current->parent() == m_outputGroup);
    CPlayItem* entry = SceneOf(current);
    if (!entry)
        return;
    m_programmatic = true;
    if (current->parent() == m_canvasGroup) {
        for (int at = 0; at < m_canvasGroup->childCount(); ++at)
            SetBold(m_canvasGroup->child(at), m_canvasGroup->child(at) == current);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CDocumentOutputLink* link = m_document.GetOutputLink())
        link->ShowScene(entry);
    QApplication::restoreOverrideCursor();
    if (auto* canvas = dynamic_cast<QWidget*>(m_document.GetMfcglView())) {
        canvas->activateWindow();
        canvas->setFocus();
        canvas->update();
    }
    m_programmatic = false;
    ApplyBoldMarks();
}

// ---- keys ----

void CAllScenesView::keyPressEvent(QKeyEvent* event)
{
    if (StepChildWindowByKey(*this, *event))
        return;
    switch (event->key()) {
    case Qt::Key_Up:
        SelectPreviousScene();
        break;
    case Qt::Key_Down:
        SelectNextScene();
        break;
    case Qt::Key_Delete:
        DeleteSelectedScene();
        break;
    default:
        QTreeWidget::keyPressEvent(event);
        break;
    }
}

CSceneManager* CAllScenesView::SelectedSideManager() const
{
    CFrameBuffer* buffer = FrameBuffer();
    if (!buffer)
        return nullptr;
    return buffer->GetOutputSelected() ? buffer->GetOutputSceneManager() : buffer->GetCanvasSceneManager();
}

// The manager makes the new caret's scene its active one; the choice runs
// as the operator's, and the tree keeps the focus.
void CAllScenesView::SetCaretByKey(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (CSceneManager* manager = SelectedSideManager(); manager && SceneOf(item))
        manager->SetActiveItem(SceneOf(item));
    setCurrentItem(item);
    setFocus();
}

void CAllScenesView::SelectPreviousScene()
{
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* group = current ? current->parent() : nullptr;
    if (!SceneOf(current) || !group)
        return;
    const int at = group->indexOfChild(current);
    SetCaretByKey(at > 0 ? group->child(at - 1) : group->child(group->childCount() - 1));
}

void CAllScenesView::SelectNextScene()
{
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* group = current ? current->parent() : nullptr;
    if (!SceneOf(current) || !group)
        return;
    const int at = group->indexOfChild(current);
    if (at + 1 < group->childCount()) {
        SetCaretByKey(group->child(at + 1));
        return;
    }
    CFrameBuffer* buffer = FrameBuffer();
    QTreeWidgetItem* named = buffer && buffer->GetOutputSelected() ? m_outputGroup : m_canvasGroup;
    SetCaretByKey(named->childCount() > 0 ? named->child(0) : nullptr);
}

// The canvas always keeps one scene. An output scene is sent out; a canvas
// scene is taken off and deleted.
void CAllScenesView::DeleteSelectedScene()
{
    QTreeWidgetItem* current = currentItem();
    CPlayItem* entry = SceneOf(current);
    QTreeWidgetItem* group = current ? current->parent() : nullptr;
    CFrameBuffer* buffer = FrameBuffer();
    if (!entry || !group || !buffer)
        return;
    const bool canvas = group == m_canvasGroup;
    if (canvas && group->childCount() < 2)
        return;
    const int at = group->indexOfChild(current);
    QTreeWidgetItem* next = at + 1 < group->childCount() ? group->child(at + 1)
                            : at > 0                     ? group->child(at - 1)
                                                         : m_outputGroup;
    setCurrentItem(next);
    if (!canvas) {
        entry->SetPlayState(0, true);
        if (CSceneManager* output = buffer->GetOutputSceneManager())
            output->StartOutput();
        return;
    }
    m_programmatic = true;
    delete current;
    m_programmatic = false;
    buffer->DeleteScene(CFrameBuffer::kDeleteTakeOff | CFrameBuffer::kDeleteItem, 0, entry);
    buffer->NotifySceneListChanged(nullptr);
}

} // namespace orvia::scenes
