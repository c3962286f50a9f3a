#include "objects2d/data/DataObjectPrimitive.h"

#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventFactory.h"
#include "events/kinds/DataCommand.h"
#include "events/kinds/DataCommandEvent.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/data/OrviaDataObject.h"
#include "objects2d/data/UpdateEntry.h"
#include "objects2d/data/UpdateNodeList.h"
#include "objects2d/ports/DataTargetUpdates.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/services/ServiceSlot.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <array>
#include <chrono>

namespace {

const QString kConfigurationProperty = QStringLiteral("_Configuration");
const QString kDataSourceProperty = QStringLiteral("_Data Source");
const QString kPreviewCommandProperty = QStringLiteral("_Data Preview Command");
const QString kDefaultTransformation = QStringLiteral("Default");
const QString kDefaultNamespace;

// The kinds of primitive whose nodes are offered to the provider, in order:
// Wavefront mesh, 3D Studio mesh, picture on a mesh, 2D image, text window,
// 3D text template, movie, plug-in object.
constexpr std::array<int32_t, 8> kTargetTypes = {2, 3, 42, 4, 11, 24, 27, 32};
// The field the provider's Tick skips on interlaced output.
constexpr int32_t kUntickedField = 1;
// Result of a preview command that threw.
constexpr int32_t kPreviewAborted = orvia::E_ABORT;

std::unique_ptr<CPrimitive> MakeDataObject(int32_t, int32_t)
{
    return std::make_unique<DataObjectPrimitive>();
}

uint32_t PackOne(int32_t id)
{
    DataCommand commands;
    commands.SetAt(0, id);
    return commands.GetPacked();
}

} // namespace

DataObjectPrimitive::DataObjectPrimitive()
{
    SetTypeId(orvia::ptype::DataObject);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

DataObjectPrimitive::~DataObjectPrimitive()
{
    SetDataObject(nullptr);
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    m_lstPendingEvents.clear();
}

void DataObjectPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::DataObject, &MakeDataObject);
}

QString DataObjectPrimitive::GetTypeName() const
{
    return QStringLiteral("Data Object");
}

// ---------------------------------------------------------------------------
// Record

void DataObjectPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StorePreviewCommand(m_nPreviewCommand);
        ar << kRecordVersion;
        CPrimitive::Serialize(ar);
        WriteTriggerEvents(ar);
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version >= 1) {
        CPrimitive::Serialize(ar);
    }
    if (version >= 2) {
        ReadTriggerEvents(ar);
    }
}

void DataObjectPrimitive::WriteTriggerEvents(CArchive& ar)
{
    for (CPlaybackEvent* event = m_pTriggerEvents.get(); event; event = event->GetNext()) {
        ar << static_cast<uint32_t>(event->GetKind());
        event->Serialize(ar);
    }
    ar << uint32_t{0};
}

void DataObjectPrimitive::ReadTriggerEvents(CArchive& ar)
{
    std::unique_ptr<CPlaybackEvent> head;
    for (uint32_t kind = orvia::archive::ReadDword(ar); kind != 0; kind = orvia::archive::ReadDword(ar)) {
        std::unique_ptr<CPlaybackEvent> event =
            kind <= static_cast<uint32_t>(INT32_MAX) ? CreatePlaybackEvent(static_cast<int32_t>(kind), nullptr) : nullptr;
        if (!event) {
            throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        event->Serialize(ar);
        if (!head) {
            head = std::move(event);
        } else {
            head->Append(std::move(event));
        }
    }
    m_pTriggerEvents = std::move(head);
}

// ---------------------------------------------------------------------------
// Render, refresh, take-over

void DataObjectPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    FirePendingEvents();
    CEventPrimitive::Render(state, frame, field);
    const orvia::ISceneOutput* output = GetFrameBuffer();
    if (output && !output->IsRenderingOffline() && m_pDataObject && field != kUntickedField && frame) {
        m_pDataObject->Tick(*frame);
    }
}

void DataObjectPrimitive::Refresh()
{
    CPrimitive::Refresh();
    bool present = false;
    const QString configuration = GetNamedText(kConfigurationProperty, &present);
    if (present && orvia::Succeeded(RefreshTargets())) {
        orvia::HRESULT result = orvia::E_UNEXPECTED;
        try {
            result = m_pDataObject ? m_pDataObject->Configure(configuration) : orvia::E_POINTER;
        } catch (...) {
            orvia::Objects2dLog(7, "DataObject", "Unknown exception configuring DataObject");
        }
        if (orvia::Failed(result)) {
            const QString text = QStringLiteral("Cannot open Data Object %1").arg(GetDataSourceName());
            orvia::ImageHostMessageBox(text);
            orvia::Objects2dLog(7, "DataObject", "%s", qPrintable(text));
        }
    }
    m_nPreviewCommand = LoadPreviewCommand();
    BindChainToDefault();
}

bool DataObjectPrimitive::TakeOverFrom(CPrimitive* source)
{
    auto* other = dynamic_cast<DataObjectPrimitive*>(source);
    if (!other) {
        return false;
    }
    if (IOrviaDataObject* provider = other->m_pDataObject) {
        if (m_pDataObject) {
            m_pDataObject->ExecuteCommand(PackOne(IOrviaDataObject::kStopRepeat), 0);
        }
        SetDataObject(provider);
        RefreshTargets();
        other->SetDataObject(nullptr);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The provider

IOrviaDataObject* DataObjectPrimitive::GetDataObject(bool create)
{
    if (!create) {
        return m_pDataObject;
    }
    if (m_pDataObject) {
        m_pDataObject->SetEventHandler(this);
        return m_pDataObject;
    }
    IOrviaDataObject* provider = IOrviaDataObject::Create();
    if (!provider) {
        return nullptr;
    }
    provider->SetEventHandler(this);
    provider->SetContext(nullptr, nullptr);
    m_pDataObject = provider; // Create's reference
    return m_pDataObject;
}

void DataObjectPrimitive::SetDataObject(IOrviaDataObject* provider)
{
    if (provider == m_pDataObject) {
        return;
    }
    if (provider) {
        provider->AddRef();
    }
    if (m_pDataObject) {
        m_pDataObject->SetEventHandler(nullptr);
        m_pDataObject->Release();
    }
    m_pDataObject = provider;
    if (m_pDataObject) {
        m_pDataObject->SetEventHandler(this);
    }
}

orvia::HRESULT DataObjectPrimitive::SetTargets(const std::vector<IOrviaDataTarget*>& targets)
{
    IOrviaDataObject* provider = GetDataObject(true);
    if (CNode* node = GetOwnerNode()) {
        node->SetHoldLastFrameAll(true);
    }
    if (!provider) {
        return orvia::E_POINTER;
    }
    provider->ClearTargets();
    for (IOrviaDataTarget* target : targets) {
        if (target) {
            provider->AddTarget(target);
        }
    }
    return orvia::S_OK;
}

orvia::HRESULT DataObjectPrimitive::RefreshTargets()
{
    std::vector<IOrviaDataTarget*> targets;
    orvia::HRESULT result = CollectTargets(targets);
    if (orvia::Succeeded(result)) {
        result = SetTargets(targets);
    }
    // The provider keeps its own references; an entry it did not take goes.
    for (IOrviaDataTarget* target : targets) {
        target->AddRef();
        target->Release();
    }
    return result;
}

orvia::HRESULT DataObjectPrimitive::CollectTargets(std::vector<IOrviaDataTarget*>& targets)
{
    CSceneGraph* scene = GetSceneGraph();
    if (!scene) {
        return orvia::E_POINTER;
    }
    // The entries go on to the provider, which counts its references: the
    // list only gathers them.
    CUpdateNodeList gathered;
    gathered.SetAutoDelete(false);
    std::vector<CNode*> nodes;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        nodes.push_back(node);
    }
    for (const int32_t type : kTargetTypes) {
        for (CNode* node : nodes) {
            CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
            if (!primitive || primitive->GetTypeId() != type) {
                continue;
            }
            auto* whole = new UpdateEntry(node);
            whole->SetName(QString::fromStdString(node->GetName()));
            gathered.AddTail(whole);
            auto* window = dynamic_cast<CWindow2D*>(primitive);
            if (!window) {
                continue;
            }
            int32_t number = 0;
            QString name;
            for (const CLegacyRowBased* field = window->GetNextTemplate(nullptr, &number, 0, &name); field;
                 field = window->GetNextTemplate(field, &number, 0, &name)) {
                auto* entry = new UpdateEntry(node, static_cast<uint32_t>(number));
                entry->SetName(name);
                gathered.AddTail(entry);
            }
        }
    }
    targets.insert(targets.end(), gathered.begin(), gathered.end());
    return orvia::S_OK;
}

orvia::HRESULT DataObjectPrimitive::OpenDataSource()
{
    IOrviaDataObject* provider = GetDataObject(true);
    if (!provider) {
        return orvia::E_POINTER;
    }
    const orvia::HRESULT result = provider->Open();
    if (orvia::Succeeded(result)) {
        StoreConfiguration();
    }
    return result;
}

orvia::HRESULT DataObjectPrimitive::StoreConfiguration()
{
    if (!m_pDataObject) {
        return orvia::E_POINTER;
    }
    QString configuration;
    const orvia::HRESULT result = m_pDataObject->GetConfiguration(&configuration);
    if (orvia::Succeeded(result)) {
        SetNamedText(kConfigurationProperty, configuration);
        SetNamedText(kDataSourceProperty, m_pDataObject->GetDataSourceName());
    }
    return result;
}

QString DataObjectPrimitive::GetDataSourceName() const
{
    return m_pDataObject ? m_pDataObject->GetDataSourceName() : QString();
}

bool DataObjectPrimitive::HasTargets()
{
    IOrviaDataObject* provider = GetDataObject(true);
    if (!provider) {
        return false;
    }
    orvia::Variant count;
    int32_t value = 0;
    return orvia::Succeeded(provider->GetProperty(QStringLiteral("TargetCount"), &count))
        && orvia::Succeeded(count.ChangeTypeToI4(&value)) && value != 0;
}

int32_t DataObjectPrimitive::ExecuteCommand(uint32_t commands, int32_t repeatFrames)
{
    return m_pDataObject ? m_pDataObject->ExecuteCommand(commands, repeatFrames) : orvia::E_POINTER;
}

QString DataObjectPrimitive::GetCommandName(int32_t id) const
{
    const auto& commands = IOrviaDataObject::GetCommands();
    const auto found = commands.find(id);
    return found == commands.end() ? QString() : found->second;
}

// ---------------------------------------------------------------------------
// The trigger chain

CPlaybackEvent* DataObjectPrimitive::AddEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    if (!IsDataTrigger(trigger)) {
        return CEventPrimitive::AddEvent(trigger, kind, frame);
    }
    CNode* node = GetOwnerNode();
    if (!node) {
        return nullptr;
    }
    std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(kind, node->FindTransformation(kDefaultTransformation));
    if (!event) {
        return nullptr;
    }
    event->SetTrigger(trigger);
    CPlaybackEvent* added = event.get();
    if (!m_pTriggerEvents) {
        m_pTriggerEvents = std::move(event);
    } else {
        m_pTriggerEvents->Append(std::move(event));
    }
    return added;
}

bool DataObjectPrimitive::RemoveEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    if (!IsDataTrigger(trigger)) {
        return CEventPrimitive::RemoveEvent(trigger, kind, frame);
    }
    CPlaybackEvent* found = m_pTriggerEvents ? m_pTriggerEvents->Find(trigger, kind) : nullptr;
    if (!found) {
        return false;
    }
    // A queued event must not fire once it is gone.
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        std::erase(m_lstPendingEvents, found);
    }
    if (found == m_pTriggerEvents.get()) {
        m_pTriggerEvents = m_pTriggerEvents->TakeNext();
        return true;
    }
    for (CPlaybackEvent* event = m_pTriggerEvents.get(); event; event = event->GetNext()) {
        if (event->GetNext() == found) {
            std::unique_ptr<CPlaybackEvent> removed = event->TakeNext();
            event->SetNext(removed->TakeNext());
            return true;
        }
    }
    return false;
}

CPlaybackEvent* DataObjectPrimitive::FindEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    CPlaybackEvent* found = m_pTriggerEvents ? m_pTriggerEvents->Find(trigger, kind) : nullptr;
    return found ? found : CEventPrimitive::FindEvent(trigger, kind, frame);
}

CPlaybackEvent* DataObjectPrimitive::FindEventByTrigger(int32_t trigger, int32_t frame)
{
    CPlaybackEvent* found = m_pTriggerEvents ? m_pTriggerEvents->FindByTrigger(trigger) : nullptr;
    return found ? found : CEventPrimitive::FindEventByTrigger(trigger, frame);
}

CPlaybackEvent* DataObjectPrimitive::GetEvents(int32_t trigger, int32_t frame)
{
    CPlaybackEvent* found =
        IsDataTrigger(trigger) && m_pTriggerEvents ? m_pTriggerEvents->FindByTrigger(trigger) : nullptr;
    return found ? found : CEventPrimitive::GetEvents(trigger, frame);
}

bool DataObjectPrimitive::SupportsTrigger(int32_t trigger) const
{
    return trigger == orvia::events::kTriggerKeyframe || IsDataTrigger(trigger);
}

bool DataObjectPrimitive::IsEventTypeAllowed(int32_t kind, int32_t trigger) const
{
    if (kind == orvia::events::kSaveAsActivation) {
        return false;
    }
    if (kind == orvia::events::kDataCommand) {
        return true;
    }
    return IsDataTrigger(trigger) && IsKindAllowed(kind);
}

bool DataObjectPrimitive::IsSourceTransition(const QString& name, int32_t trigger) const
{
    return IsDataTrigger(trigger) || CEventPrimitive::IsSourceTransition(name, trigger);
}

void DataObjectPrimitive::BindChainToDefault()
{
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->FindTransformation(kDefaultTransformation) : nullptr;
    if (m_pTriggerEvents && transformation) {
        m_pTriggerEvents->SetTransformation(transformation);
    }
}

// ---------------------------------------------------------------------------
// Data events

void DataObjectPrimitive::QueueTriggerEvents(int32_t trigger)
{
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    for (CPlaybackEvent* event = m_pTriggerEvents.get(); event; event = event->GetNext()) {
        if (event->GetTrigger() == trigger) {
            m_lstPendingEvents.push_back(event);
        }
    }
}

void DataObjectPrimitive::OnDataEvent(int32_t code)
{
    const int32_t trigger = code + kEventTriggerOffset;
    QueueTriggerEvents(trigger);
    if (trigger == kOnUpdateTrigger && m_bPreviewing.exchange(false)) {
        // The preview ends: it fires none of the queued events.
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        m_lstPendingEvents.clear();
        return;
    }
    if (trigger == kOnDisplayTrigger) {
        // The scene hears of the display at once; the trigger's own events
        // fire on the next render.
        const CSceneGraph* scene = GetSceneGraph();
        if (orvia::IScenePlayEntry* entry = scene ? scene->GetPlayEntry() : nullptr) {
            entry->SendSceneEvent(kOnDisplaySceneEvent);
        }
    }
    NotifyTrigger(trigger);
}

void DataObjectPrimitive::OnEndOfData()
{
    QueueTriggerEvents(kEndOfDataTrigger);
    NotifyTrigger(kEndOfDataTrigger);
}

void DataObjectPrimitive::NotifyTrigger(int32_t trigger)
{
    QString name = GetNodeName();
    if (name.isEmpty()) {
        name = QStringLiteral("Data Object");
    }
    QString triggerName = orvia::events::GetTriggerName(trigger);
    if (triggerName.isEmpty()) {
        triggerName = QStringLiteral("Unknown Trigger %1").arg(trigger);
    }
    const QString text = QStringLiteral("%1 %2 received").arg(name, triggerName);
    orvia::Objects2dLog(1, "Events", "%s", qPrintable(text));
    if (orvia::ISceneOutput* output = GetFrameBuffer()) {
        output->SetErrorMessage(text + QLatin1Char('!'));
    }
}

void DataObjectPrimitive::FirePendingEvents()
{
    std::vector<CPlaybackEvent*> pending;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        pending.swap(m_lstPendingEvents);
    }
    for (CPlaybackEvent* event : pending) {
        event->Fire();
    }
}

size_t DataObjectPrimitive::GetPendingEventCount() const
{
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    return m_lstPendingEvents.size();
}

// ---------------------------------------------------------------------------
// Options

DataCommandEvent* DataObjectPrimitive::FindDataCommandEvent(int32_t trigger)
{
    return dynamic_cast<DataCommandEvent*>(FindEvent(trigger, orvia::events::kDataCommand, 0));
}

bool DataObjectPrimitive::HasOptionCommand(int32_t trigger, int32_t command)
{
    const DataCommandEvent* event = FindDataCommandEvent(trigger);
    return event && event->ContainsCommand(command);
}

bool DataObjectPrimitive::SetOptionCommand(int32_t trigger, int32_t command, bool on)
{
    if (HasOptionCommand(trigger, command) == on) {
        return true;
    }
    DataCommandEvent* event = FindDataCommandEvent(trigger);
    if (on) {
        if (!event) {
            event = dynamic_cast<DataCommandEvent*>(AddEvent(trigger, orvia::events::kDataCommand, 0));
        }
        return event && event->AppendCommand(command);
    }
    event->RemoveCommand(command);
    if (event->GetCommandCount() == 0) {
        RemoveEvent(trigger, orvia::events::kDataCommand, 0);
    }
    return true;
}

bool DataObjectPrimitive::IsLoopDataSet()
{
    return HasOptionCommand(kEndOfDataTrigger, IOrviaDataObject::kMoveFirst);
}

bool DataObjectPrimitive::SetLoopDataSet(bool on)
{
    return SetOptionCommand(kEndOfDataTrigger, IOrviaDataObject::kMoveFirst, on);
}

bool DataObjectPrimitive::HasOnUpdateCommand()
{
    return HasOptionCommand(kOnUpdateTrigger, IOrviaDataObject::kDisplay);
}

bool DataObjectPrimitive::SetOnUpdateCommand(bool on)
{
    return SetOptionCommand(kOnUpdateTrigger, IOrviaDataObject::kDisplay, on);
}

// ---------------------------------------------------------------------------
// Preview

bool DataObjectPrimitive::Preview(bool force)
{
    const int32_t command = force ? IOrviaDataObject::kMoveFirst : m_nPreviewCommand;
    if (command == kPreviewOff) {
        return false;
    }
    const QString name = GetNodeName();
    if (!HasTargets()) {
        orvia::Objects2dLog(3, "Main", "No targets found for \"%s\"; preview aborting", qPrintable(name));
        return false;
    }
    m_bPreviewing = true;
    orvia::Objects2dLog(1, "Main", "Previewing \"%s\"", qPrintable(name));
    int32_t result = orvia::E_FAIL;
    try {
        result = ExecuteCommand(PackOne(command), 0);
        if (orvia::Succeeded(result)) {
            result = ExecuteCommand(PackOne(IOrviaDataObject::kUpdate), 0);
        }
    } catch (...) {
        result = kPreviewAborted;
    }
    if (orvia::Failed(result)) {
        m_bPreviewing = false;
        return false;
    }
    if (!m_pDataObject || !m_pDataObject->HasPendingUpdates()) {
        m_bPreviewing = false;
        orvia::Objects2dLog(3, "Main", "No updates pending for \"%s\"; preview aborting", qPrintable(name));
        return true;
    }
    // Only the update requests are handled meanwhile, and not for longer
    // than kPreviewWaitMs: a provider that never reports its update cannot
    // hold the reading of a message.
    auto* updates = orvia::Service<orvia::IDataTargetUpdates>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPreviewWaitMs);
    while (m_bPreviewing && updates) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !updates->ProcessPosted(static_cast<int32_t>(left.count()))) {
            break;
        }
    }
    if (m_bPreviewing.exchange(false)) {
        orvia::Objects2dLog(3, "Main", "Preview of \"%s\" ended before its update arrived", qPrintable(name));
    }
    return true;
}

void DataObjectPrimitive::SetPreviewOnRead(bool on)
{
    StorePreviewCommand(on ? IOrviaDataObject::kMoveFirst : kPreviewOff);
}

void DataObjectPrimitive::StorePreviewCommand(int32_t id)
{
    m_nPreviewCommand = id;
    SetNamedText(kPreviewCommandProperty, GetCommandName(id));
}

int32_t DataObjectPrimitive::LoadPreviewCommand()
{
    bool present = false;
    const QString name = GetNamedText(kPreviewCommandProperty, &present);
    if (!present) {
        return m_nPreviewCommand;
    }
    if (name.isEmpty()) {
        return kPreviewOff;
    }
    for (const auto& [id, commandName] : IOrviaDataObject::GetCommands()) {
        if (commandName == name) {
            return id;
        }
    }
    return m_nPreviewCommand;
}

// ---------------------------------------------------------------------------
// Helpers

QString DataObjectPrimitive::GetNodeName() const
{
    const CNode* node = GetOwnerNode();
    return node ? QString::fromStdString(node->GetName()) : QString();
}

QString DataObjectPrimitive::GetNamedText(const QString& name, bool* present)
{
    orvia::Variant value;
    *present = GetPropertyValue(kDefaultNamespace, name, &value, -1) && value.BaseType() == orvia::VT_BSTR;
    return *present ? value.String() : QString();
}

void DataObjectPrimitive::SetNamedText(const QString& name, const QString& text)
{
    SetPropertyValue(kDefaultNamespace, name, orvia::Variant::FromString(text), -1);
}
