#include "ui/eventdialogs/ChildEventsDlg.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/kinds/DataCommandEvent.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBEGlobalActivation.h"
#include "events/kinds/PBEMacro.h"
#include "events/kinds/PBENetworkActivation.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "events/kinds/PBETimerNotify.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/eventdialogs/ActivateEventParamsDlg.h"
#include "ui/eventdialogs/ActivateGblEventParamsDlg.h"
#include "ui/eventdialogs/ActivateNetworkEventParamsDlg.h"
#include "ui/eventdialogs/DataCommandDlg.h"
#include "ui/eventdialogs/EventFrameNotifyParamsDlg.h"
#include "ui/eventdialogs/EventGPIOutParamsDlg.h"
#include "ui/eventdialogs/EventMacroParamsDlg.h"
#include "ui/eventdialogs/EventTimerNotifyParamsDlg.h"
#include "ui/eventdialogs/SaveAsActivationEventParamsDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int32_t kFirstOfferedKind = orvia::events::kActivation;
constexpr int32_t kLastOfferedKind = orvia::events::kDataCommand;
// The lists show a few kinds at a time, so that the panel stays compact
// inside the pages and dialogs that embed it.
constexpr int kEventListHeight = 84;

QString SelectedText(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

ChildEventsDlg::ChildEventsDlg(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildLists());
    BuildPanels();
    for (QWidget* panel :
         std::initializer_list<QWidget*>{m_activation, m_globalActivation, m_network, m_macro, m_gpiOut,
                                         m_frameNotify, m_timer, m_saveAs, m_dataCommand})
        layout->addWidget(panel);
    layout->addStretch(1);
    HidePanels();
    m_addRemove->setEnabled(false);
}

QWidget* ChildEventsDlg::BuildLists()
{
    auto* group = new QGroupBox(QStringLiteral("Event Actions"), this);
    auto* layout = new QHBoxLayout(group);
    auto* availableGroup = new QGroupBox(QStringLiteral("Available Events"), group);
    auto* activeGroup = new QGroupBox(QStringLiteral("Active Events"), group);
    m_available = new QListWidget(availableGroup);
    m_active = new QListWidget(activeGroup);
    m_addRemove = new QPushButton(QString::fromLatin1(kAddText), group);
    for (QListWidget* list : {m_available, m_active}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFixedHeight(kEventListHeight);
    }
    (new QVBoxLayout(availableGroup))->addWidget(m_available);
    (new QVBoxLayout(activeGroup))->addWidget(m_active);
    layout->addWidget(availableGroup);
    layout->addWidget(m_addRemove);
    layout->addWidget(activeGroup);
    connect(m_active, &QListWidget::itemSelectionChanged, this, &ChildEventsDlg::OnActiveSelection);
    connect(m_available, &QListWidget::itemSelectionChanged, this, &ChildEventsDlg::OnAvailableSelection);
    connect(m_addRemove, &QPushButton::clicked, this, &ChildEventsDlg::OnAddOrRemove);
    return group;
}

void ChildEventsDlg::BuildPanels()
{
    m_activation = new CActivateEventParamsDlg(this);
    m_globalActivation = new CActivateGblEventParamsDlg(this);
    m_network = new CActivateNetworkEventParamsDlg(this);
    m_macro = new CEventMacroParamsDlg(this);
    m_gpiOut = new CEventGPIOutParamsDlg(this);
    m_frameNotify = new CEventFrameNotifyParamsDlg(this);
    m_timer = new CEventTimerNotifyParamsDlg(this);
    m_saveAs = new CSaveAsActivationEventParamsDlg(this);
    m_dataCommand = new DataCommandDlg(this);
    m_dataCommand->SetChangeHandler([this] { NotifyOwner(); });
}

void ChildEventsDlg::HidePanels()
{
    for (QWidget* panel :
         std::initializer_list<QWidget*>{m_activation, m_globalActivation, m_network, m_macro, m_gpiOut,
                                         m_frameNotify, m_timer, m_saveAs, m_dataCommand})
        panel->hide();
}

bool ChildEventsDlg::SetNode(CNode* node)
{
    if (node && !EventsOf(node))
        return false;
    m_pNode = node;
    m_addRemove->setEnabled(node != nullptr);
    return true;
}

void ChildEventsDlg::SetTrigger(int32_t trigger)
{
    m_nTrigger = trigger;
    RefreshLists();
}

void ChildEventsDlg::SetFrameRate(float framesPerSecond)
{
    m_dataCommand->SetFrameRate(framesPerSecond);
}

CSceneGraph* ChildEventsDlg::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

int32_t ChildEventsDlg::CurrentFrame() const
{
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    return time ? time->GetCurrentFrame() : 0;
}

CEventPrimitive* ChildEventsDlg::EventsOf(CNode* node)
{
    return node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
}

CNode* ChildEventsDlg::EditedNode(CSceneGraph* scene) const
{
    if (m_pNode || !scene)
        return m_pNode;
    bool create = true;
    return scene->GetEventsNode(&create, QString());
}

void ChildEventsDlg::RefreshLists()
{
    const QSignalBlocker quietActive(m_active), quietAvailable(m_available);
    m_active->clear();
    HidePanels();
    m_available->clear();
    CSceneGraph* scene = Scene();
    CEventPrimitive* events = EventsOf(m_pNode);
    if (!scene || !events)
        return;
    const int32_t frame = CurrentFrame();
    CPlaybackEvent* chain = nullptr;
    if (events->IsSourceTransition(scene->GetActiveTransformName(), m_nTrigger))
        chain = events->GetEvents(m_nTrigger, frame);
    for (CPlaybackEvent* event = chain; event; event = event->GetNext()) {
        if (event->GetTrigger() != m_nTrigger)
            continue;
        m_active->addItem(orvia::events::GetEventKindName(event->GetKind()));
        if (m_active->count() == 1) {
            m_active->setCurrentRow(0);
            ShowEventParameters(event);
        }
    }
    for (int32_t kind = kFirstOfferedKind; kind <= kLastOfferedKind; ++kind) {
        const CPlaybackEvent* held = chain ? chain->FindByKind(kind) : nullptr;
        if (held && held->GetTrigger() == m_nTrigger)
            continue;
        const QString name = orvia::events::GetEventKindName(kind);
        if (events->IsEventTypeAllowed(kind, m_nTrigger) && name != QStringLiteral("Unknown"))
            m_available->addItem(name);
    }
    if (m_active->count() > 0)
        OnActiveSelection();
}

void ChildEventsDlg::ShowEventParameters(CPlaybackEvent* event)
{
    HidePanels();
    if (!event)
        return;
    CSceneGraph* scene = Scene();
    bool shown = false;
    QWidget* panel = nullptr;
    switch (event->GetKind()) {
    case orvia::events::kActivation:
        shown = m_activation->SetEvent(dynamic_cast<CPBEActivation*>(event), scene);
        panel = m_activation;
        break;
    case orvia::events::kGlobalActivation:
        shown = m_globalActivation->SetEvent(dynamic_cast<CPBEGlobalActivation*>(event));
        panel = m_globalActivation;
        break;
    case orvia::events::kMacro:
        shown = m_macro->SetEvent(dynamic_cast<CPBEMacro*>(event));
        panel = m_macro;
        break;
    case orvia::events::kGpiOut:
        shown = m_gpiOut->SetEvent(dynamic_cast<CPBEGPIOut*>(event));
        panel = m_gpiOut;
        break;
    case orvia::events::kFrameNotify:
        shown = m_frameNotify->SetEvent(dynamic_cast<CPBEFrameNotify*>(event));
        panel = m_frameNotify;
        break;
    case orvia::events::kSaveAsActivation:
        shown = m_saveAs->SetEvent(dynamic_cast<CPBESaveAsActivation*>(event), scene);
        panel = m_saveAs;
        break;
    case orvia::events::kTimer:
        shown = m_timer->SetEvent(dynamic_cast<CPBETimerNotify*>(event));
        panel = m_timer;
        break;
    case orvia::events::kNetworkActivation:
        shown = m_network->SetEvent(dynamic_cast<CPBENetworkActivation*>(event));
        panel = m_network;
        break;
    case orvia::events::kDataCommand:
        shown = m_dataCommand->SetEvent(dynamic_cast<DataCommandEvent*>(event));
        panel = m_dataCommand;
        break;
    default:
        // "Update DB Link" and "Conditional Evaluation" have nothing to set.
        break;
    }
    if (panel && shown)
        panel->show();
}

void ChildEventsDlg::OnActiveSelection()
{
    {
        const QSignalBlocker quiet(m_available);
        m_available->clearSelection();
    }
    if (m_active->count() == 0) {
        m_addRemove->setText(QString());
        m_addRemove->hide();
    } else {
        m_addRemove->setText(QString::fromLatin1(kRemoveText));
        m_addRemove->show();
    }
    const QString name = SelectedText(m_active);
    CSceneGraph* scene = Scene();
    if (name.isEmpty() || !scene)
        return;
    const int32_t kind = orvia::events::GetEventKindFromName(name);
    CEventPrimitive* events = EventsOf(EditedNode(scene));
    if (!events || !events->IsSourceTransition(scene->GetActiveTransformName(), m_nTrigger))
        return;
    for (CPlaybackEvent* event = events->GetEvents(m_nTrigger, CurrentFrame()); event; event = event->GetNext()) {
        if (event->GetTrigger() == m_nTrigger && event->GetKind() == kind)
            ShowEventParameters(event);
    }
}

bool ChildEventsDlg::MayAddEvents(CSceneGraph* scene) const
{
    int32_t eventNodes = 0;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == orvia::ptype::Events)
            ++eventNodes;
    }
    if (eventNodes <= 1)
        return true;
    int32_t topLevelEventNodes = 0;
    for (CNode* node = scene->GetNextRootNode(nullptr); node; node = scene->GetNextRootNode(node)) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == orvia::ptype::Events)
            ++topLevelEventNodes;
    }
    return topLevelEventNodes == 1;
}

void ChildEventsDlg::OnAvailableSelection()
{
    {
        const QSignalBlocker quiet(m_active);
        m_active->clearSelection();
    }
    HidePanels();
    CSceneGraph* scene = Scene();
    if (scene && MayAddEvents(scene)) {
        m_addRemove->setText(QString::fromLatin1(kAddText));
        m_addRemove->show();
    } else {
        m_addRemove->hide();
    }
}

void ChildEventsDlg::OnAddOrRemove()
{
    const QString text = m_addRemove->text();
    if (text == QLatin1String(kAddText)) {
        const QString name = SelectedText(m_available);
        if (name.isEmpty())
            return;
        AddKind(name);
    } else if (text == QLatin1String(kRemoveText)) {
        const QString name = SelectedText(m_active);
        if (name.isEmpty())
            return;
        RemoveKind(name);
    }
    NotifyOwner();
}

void ChildEventsDlg::AddKind(const QString& name)
{
    CSceneGraph* scene = Scene();
    CNode* node = EditedNode(scene);
    const int32_t kind = orvia::events::GetEventKindFromName(name);
    bool adding = node != nullptr;
    if (node && scene) {
        const QString transition = scene->GetActiveTransformName();
        if (node->GetTransformationName() != transition) {
            const QString question = QStringLiteral("\"%1\" is not in transition \"%2\".  Add it?")
                                         .arg(QString::fromStdString(node->GetName()), transition);
            const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
                orvia::PromptRequest::FromType(question, orvia::MB_OKCANCEL | orvia::MB_ICONQUESTION));
            adding = answer == orvia::IDOK;
            if (adding) {
                node->AddTransformation(transition, false, nullptr, node->GetStartFrame());
                node->SetActiveTransformation(transition);
            }
        }
    }
    CEventPrimitive* events = EventsOf(node);
    if (adding && events) {
        const int32_t frame = CurrentFrame();
        if (node->GetEndFrame() < frame)
            node->SetEndFrame(frame, false, false);
        orvia::RecordMacroLine(
            QStringLiteral("ActiveCanvas.Scene.ActiveTransition.AddEvent %1, %2\r\n").arg(kind).arg(frame));
        // The event's own edits are not recorded again while it is made.
        if (scene)
            scene->SetMacroRecording(false);
        if (events->AddEvent(m_nTrigger, kind, frame)) {
            m_active->addItem(name);
            // A node holds one event of a kind per trigger: it is no longer
            // offered, so a second add cannot list it twice.
            const QSignalBlocker quiet(m_available);
            for (QListWidgetItem* offered : m_available->findItems(name, Qt::MatchExactly))
                delete offered;
        }
        if (scene)
            scene->SetMacroRecording(true);
        if (m_document)
            m_document->UpdateAllViews(kHintNodeEventsChanged, node);
    }
    {
        const QSignalBlocker quiet(m_active);
        const QList<QListWidgetItem*> lines = m_active->findItems(name, Qt::MatchExactly);
        if (lines.isEmpty())
            m_active->setCurrentRow(-1);
        else
            m_active->setCurrentItem(lines.front());
    }
    OnActiveSelection();
}

void ChildEventsDlg::RemoveKind(const QString& name)
{
    const int32_t kind = orvia::events::GetEventKindFromName(name);
    CEventPrimitive* events = EventsOf(EditedNode(Scene()));
    if (events) {
        delete m_active->takeItem(m_active->currentRow());
        events->RemoveEvent(m_nTrigger, kind, CurrentFrame());
        if (events->IsEventTypeAllowed(kind, m_nTrigger))
            m_available->addItem(name);
    } else {
        m_available->addItem(name);
    }
    RefreshLists();
}

void ChildEventsDlg::NotifyOwner()
{
    if (m_onChange)
        m_onChange();
}
