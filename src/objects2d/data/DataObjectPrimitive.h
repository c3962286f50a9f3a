#pragma once

// DataObjectPrimitive (type 41, "Data Object"): an invisible events
// primitive that binds its scene to a data provider (IOrviaDataObject).
// The provider fills the scene's targets (UpdateEntry, one per candidate
// element) with the fields of its current record and reports its data
// events here; each data trigger (3 "End of Data", 4 to 14 "On MoveEnd" ...
// "On StopRepeat": event code + 4) holds playback events, queued when the
// event arrives and fired on the next render ("On Display" also sends scene
// event 12 to the scene's play item at once). The provider's configuration
// travels with the message in the named properties "_Configuration" and
// "_Data Source"; "_Data Preview Command" names the command a preview runs
// when a message is read.
//
// Record: uint32 version 2; the primitive's record; for each trigger event
// its kind and its own record; uint32 0. A kind that makes no event is
// refused (CArchiveException).
//
// Threads: the provider reports on whatever thread runs its command (a
// rendering thread for a fired data-command event, the user-interface thread
// otherwise); `m_pendingLock` guards the queue of triggered events between
// those threads and the renderer. Everything else runs on the user-interface
// thread, or in Render on the scene's rendering thread.

#include "events/EventPrimitive.h"
#include "events/ports/DataCommandTarget.h"
#include "objects2d/data/DataEventHandler.h"
#include "scene/ports/SceneGraphRoles.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CPlaybackEvent;
class IOrviaDataObject;
class IOrviaDataTarget;
class DataCommandEvent;

class DataObjectPrimitive : public CEventPrimitive,
                            public IDataEventHandler,
                            public orvia::events::IDataCommandTarget,
                            public orvia::IDataObjectSceneRole
{
public:
    static constexpr uint32_t kRecordVersion = 2;
    static constexpr int32_t kFirstDataTrigger = 3;
    static constexpr int32_t kEndOfDataTrigger = 3;
    static constexpr int32_t kOnUpdateTrigger = 11;
    static constexpr int32_t kOnDisplayTrigger = 12;
    // The scene event an "On Display" sends to the scene's play item.
    static constexpr int32_t kOnDisplaySceneEvent = 12;
    static constexpr int32_t kLastDataTrigger = 14;
    // A data event code n is trigger n + kEventTriggerOffset.
    static constexpr int32_t kEventTriggerOffset = 4;
    // The preview-on-read command that means off.
    static constexpr int32_t kPreviewOff = -1;
    // The longest a preview waits for its values to be applied.
    static constexpr int32_t kPreviewWaitMs = 10000;

    DataObjectPrimitive();
    ~DataObjectPrimitive() override;

    // Registers the maker of type 41 with the primitive factory.
    static void RegisterType();
    static bool IsDataTrigger(int32_t trigger) { return trigger >= kFirstDataTrigger && trigger <= kLastDataTrigger; }

    QString GetTypeName() const override;
    void Serialize(CArchive& ar) override;
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Refresh() override;
    bool TakeOverFrom(CPrimitive* source) override;

    // ---- the provider ----
    IOrviaDataObject* GetDataObject(bool create);
    void SetDataObject(IOrviaDataObject* provider);
    orvia::HRESULT SetTargets(const std::vector<IOrviaDataTarget*>& targets);
    orvia::HRESULT RefreshTargets();
    // One target per candidate element of the scene (text windows' fields,
    // images, meshes, 3D text, movies, plug-in objects); the targets carry
    // no reference of the caller's.
    orvia::HRESULT CollectTargets(std::vector<IOrviaDataTarget*>& targets);
    orvia::HRESULT OpenDataSource();
    orvia::HRESULT StoreConfiguration();
    QString GetDataSourceName() const;
    bool HasTargets();

    // ---- orvia::events::IDataCommandTarget ----
    int32_t ExecuteCommand(uint32_t commands, int32_t repeatFrames) override;
    QString GetCommandName(int32_t id) const override;

    // ---- the trigger chain (data triggers; others go to the base) ----
    CPlaybackEvent* AddEvent(int32_t trigger, int32_t kind, int32_t frame) override;
    bool RemoveEvent(int32_t trigger, int32_t kind, int32_t frame) override;
    CPlaybackEvent* FindEvent(int32_t trigger, int32_t kind, int32_t frame) override;
    CPlaybackEvent* FindEventByTrigger(int32_t trigger, int32_t frame) override;
    // A data trigger's events are the first of the trigger chain with it;
    // without one, and for other triggers, the key frame's chain.
    CPlaybackEvent* GetEvents(int32_t trigger, int32_t frame) override;
    // Key frames (1) and the data triggers (3 to 14).
    bool SupportsTrigger(int32_t trigger) const override;
    // "Activation (Save As)" never; "Data Command" on every trigger; any
    // other kind only on a data trigger, by the base rule there.
    bool IsEventTypeAllowed(int32_t kind, int32_t trigger) const override;
    // Data triggers belong to no transition: true for them.
    bool IsSourceTransition(const QString& name, int32_t trigger) const override;
    CPlaybackEvent* GetTriggerEvents() const { return m_pTriggerEvents.get(); }

    // ---- IDataEventHandler ----
    void OnDataEvent(int32_t code) override;
    void OnEndOfData() override;
    // Fires the queued events in order and empties the queue.
    void FirePendingEvents();
    size_t GetPendingEventCount() const;

    // ---- options ----
    bool IsLoopDataSet();
    bool SetLoopDataSet(bool on);
    bool HasOnUpdateCommand();
    bool SetOnUpdateCommand(bool on);
    void EnableOnUpdateCommand() { SetOnUpdateCommand(true); }

    // ---- preview ----
    bool Preview(bool force) override;
    bool GetPreviewOnRead() const { return m_nPreviewCommand != kPreviewOff; }
    void SetPreviewOnRead(bool on);
    void StorePreviewCommand(int32_t id);
    int32_t LoadPreviewCommand();
    int32_t GetPreviewCommand() const { return m_nPreviewCommand; }

private:
    void NotifyTrigger(int32_t trigger);
    void QueueTriggerEvents(int32_t trigger);
    bool HasOptionCommand(int32_t trigger, int32_t command);
    bool SetOptionCommand(int32_t trigger, int32_t command, bool on);
    DataCommandEvent* FindDataCommandEvent(int32_t trigger);
    void BindChainToDefault();
    QString GetNodeName() const;
    QString GetNamedText(const QString& name, bool* present);
    void SetNamedText(const QString& name, const QString& text);
    void ReadTriggerEvents(CArchive& ar);
    void WriteTriggerEvents(CArchive& ar);

    IOrviaDataObject* m_pDataObject = nullptr; // one reference
    std::unique_ptr<CPlaybackEvent> m_pTriggerEvents;
    mutable std::mutex m_pendingLock; // guards m_lstPendingEvents
    std::vector<CPlaybackEvent*> m_lstPendingEvents; // not owned
    int32_t m_nPreviewCommand = 1;
    std::atomic<bool> m_bPreviewing{false};
};
