#pragma once

// CTransformEventMgr: a scene's named transitions, kept in name order (the
// names' Windows-1252 bytes compared byte by byte, case-sensitive), with
// the four special transitions "Update In", "Update Out", "Effect In" and
// "Effect Out", the activation of a transition (and of the one a scene
// starts to play with), the transition hot keys, and the whole set stored
// as the scene setting "_TransformEventMgrBlob" (docs/formats/
// transition-events.md). It is the scene's ITransformEvents: the scene
// lists a node in the event of a transformation's name when the node
// takes one, and walks an event's nodes while it renders.
//
// Calls come from the user-interface thread and from playout threads (a
// scene's activation, its render walks); m_eventsLock guards the map, the
// events' lists and the names. Nothing here takes the scene lock while
// holding m_eventsLock: activating through the scene happens outside it.

#include "scene/ports/TransformEvents.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class CArchive;
class CNode;
class CSceneGraph;
class CTransformEvent;

class CTransformEventMgr final : public orvia::ITransformEvents
{
public:
    // Special kinds: 0 "Default", 1 "Update In", 2 "Update Out", 3 "Effect In", 4 "Effect Out".
    static constexpr int32_t kUpdateIn = 1;
    static constexpr int32_t kUpdateOut = 2;
    static constexpr int32_t kEffectIn = 3;
    static constexpr int32_t kEffectOut = 4;
    static constexpr uint32_t kBlobVersion = 2;

    explicit CTransformEventMgr(CSceneGraph* scene);
    ~CTransformEventMgr() override;
    CTransformEventMgr(const CTransformEventMgr&) = delete;
    CTransformEventMgr& operator=(const CTransformEventMgr&) = delete;

    // ---- the map ----
    // The event of the name. A name without an event: with `reserve` null;
    // otherwise an event is made for it and null answered this time. A
    // missing name: null without `create`; with it a new entry (an event,
    // or none with `reserve`) and its event. Null for an empty name.
    CTransformEvent* FindOrCreateEvent(const QString& name, bool create, bool reserve);
    // Makes (or, with `replace`, reuses) the event of the name as a copy of
    // `source`; null when the name exists and `replace` is false.
    CTransformEvent* AddEvent(const QString& name, const CTransformEvent* source, bool replace);
    CTransformEvent* CopyEvent(const QString& newName, const QString& sourceName, bool replace);
    bool RemoveEvent(const QString& name) override;
    void RemoveAll();
    // False for an empty or unchanged new name, a new name in use or a
    // missing old name; otherwise every node's transformation follows.
    bool RenameEvent(const QString& oldName, const QString& newName) override;
    // The name after `name` in name order (the first for an empty name);
    // with a node only events holding it count. False at the end.
    bool GetNextEventName(QString& name, const CNode* node) const;
    // The special names give the special event (the pointer, else the
    // entry); other names their entry; null otherwise.
    CTransformEvent* GetEventForName(const QString& name) const;
    QString GetEventName(const QString& name) const;
    CTransformEvent* GetSpecialEvent(int32_t kind) const;
    void SetSpecialEvent(int32_t kind, const QString& name);
    void RefreshSpecialEvents(bool notify);
    bool HasEvents() const;
    int32_t GetEventCount() const;

    // ---- activation ----
    // While the scene renders as an output does (UsesFieldRendering), an
    // "Effect Out" whose play item still has a request pending clears the
    // item's play state and switches nothing (true); other transitions
    // switch their nodes, and the fallback transition (FallbackTransition.h)
    // takes the nodes it holds outside the transition, on the canvas only.
    bool Activate(CTransformEvent* event);
    bool ActivateByName(const QString& name);
    // The play transition; without `onlyPlay` also the scene's pending
    // transform (when not "Default") and "Effect In" when there is one.
    bool ActivatePlayTransition(bool onlyPlay);
    // Every event with this hot key is activated (through the scene, which
    // defers it while the scene plays); true when one matched.
    bool ActivateByHotKey(uint16_t scanCode, bool ctrl, bool alt, bool shift);
    QString GetActiveName() const;
    QString GetPlayName() const;
    void SetPlayName(const QString& name);

    // ---- the stored set ----
    // The blob: version 2, count, play name, each entry (name, present
    // flag, event record). Reading refuses a newer version with bad schema
    // and replaces the set only after the whole blob was read.
    std::vector<uint8_t> StoreBlob() const;
    void LoadBlob(std::span<const uint8_t> bytes);

    // ---- orvia::ITransformEvents ----
    QString GetTransformSetName() const override;
    bool HasEvent(const QString& name) const override;
    bool AddNode(const QString& name, CNode* node) override;
    bool RemoveNode(const QString& name, CNode* node) override;
    void RemoveNodeFromAll(CNode* node) override;
    bool EventHoldsNode(const QString& name, const CNode* node) const override;
    CNode* GetNextNode(const QString& name, const CNode* after, bool renderList) const override;
    void Reset() override { RemoveAll(); }
    void ReactivateTransformSet() override;
    bool ActivateEvent(const QString& name) override { return ActivateByName(name); }
    void SaveToScene(CSceneGraph& scene) override;
    void LoadFromScene(CSceneGraph& scene) override;
    QString GetRoleEventName(int32_t kind) const override;
    void AssignRole(int32_t kind, const QString& name) override { SetSpecialEvent(kind, name); }
    void AssignRoleAndNotify(int32_t kind, const QString& name) override;
    QStringList GetEventNames() const override;
    bool MarkEventFired(const QString& name) override;
    QStringList FindEventsByKey(uint32_t key, bool shift, bool control, bool alt) const override;
    bool CreateEvent(const QString& name) override { return FindOrCreateEvent(name, true, false) != nullptr; }

private:
    using EventMap = std::map<std::string, std::unique_ptr<CTransformEvent>>;
    static std::string Key(const QString& name);
    CTransformEvent* Find(const QString& name) const;
    CTransformEvent* SpecialOf(int32_t kind) const;
    void RefreshSpecialsLocked();
    void ApplyFallbackTransition(const CTransformEvent& activated);
    // The "Effect Out" transition of a scene on output whose play item is
    // not effect-idle: the item's play state is cleared instead; true then.
    bool SendsSceneOut(const CTransformEvent& event) const;
    void LogActivation(const QString& name) const;
    void NotifyChanged() const;

    CSceneGraph* m_scene;
    mutable std::recursive_mutex m_eventsLock; // guards every member below
    EventMap m_events;
    QString m_activeName;
    QString m_playName;
    // Kinds 1 to 4 (index 0 unused): events of the map, not owned.
    CTransformEvent* m_special[5] = {};
};
