#pragma once

// ITransformEvents: a scene's named transforms ("Default", "Effect In",
// "Update Out", ...), each an event that lists the nodes animating under
// that name, in the order they joined. The document subsystem implements it
// (the transform-event manager); every scene owns one, made by the
// ITransformEventsFactory service. Without a factory a scene gets
// the NullTransformEvents below: no events, transform set "Default", so
// every walk falls back to the scene's own node maps.
//
// Calls come from the thread that edits the scene and from playout threads
// walking it; the implementation guards its own lists.

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CNode;
class CSceneGraph;

namespace orvia {

class ITransformEvents
{
public:
    virtual ~ITransformEvents() = default;

    // The name of the transform set that new nodes and lookups default to.
    virtual QString GetTransformSetName() const = 0;
    virtual bool HasEvent(const QString& name) const = 0;
    // Finds (or creates) the event of the name and lists the node in it.
    // False for an empty name.
    virtual bool AddNode(const QString& name, CNode* node) = 0;
    // Takes the node out of the event's lists; false when it was not listed.
    virtual bool RemoveNode(const QString& name, CNode* node) = 0;
    virtual void RemoveNodeFromAll(CNode* node) = 0;
    virtual bool EventHoldsNode(const QString& name, const CNode* node) const = 0;
    // The node after `after` in the event's node list (the render list with
    // `renderList`); the first for null; null at the end, when `after` is not
    // listed, or when there is no such event.
    virtual CNode* GetNextNode(const QString& name, const CNode* after, bool renderList) const = 0;
    // Back to a fresh manager (a full clear of the scene).
    virtual void Reset() = 0;
    // Activates the stored transform set again (a scene about to play).
    virtual void ReactivateTransformSet() {}
    // A real manager (false for the stand-in a scene has without one).
    virtual bool IsManager() const { return true; }
    // Activates the event of the name; false when there is none.
    virtual bool ActivateEvent(const QString& name) { return HasEvent(name); }
    // The transform sets travel with a message in the scene setting
    // "_TransformEventMgrBlob" (an internal property of the global light):
    // saved there before the message is stored, read back after it loads.
    virtual void SaveToScene(CSceneGraph& scene) { (void)scene; }
    virtual void LoadFromScene(CSceneGraph& scene) { (void)scene; }
    // Roles of transforms (1 "Update In", 2 "Update Out", 3 "Effect In",
    // 4 "Effect Out"): the name of the event bound to the role, empty when
    // the role is unbound (or the kind is not a role).
    virtual QString GetRoleEventName(int32_t kind) const
    {
        (void)kind;
        return {};
    }
    // Binds the event of the name to role 1-4; other kinds do nothing.
    virtual void AssignRole(int32_t kind, const QString& name)
    {
        (void)kind;
        (void)name;
    }
    // As AssignRole; when an update role (1 or 2) now names another event
    // than before, the scene's views hear that its transitions changed (a
    // rule's response on the user-interface thread).
    virtual void AssignRoleAndNotify(int32_t kind, const QString& name) { AssignRole(kind, name); }
    // Brings the events up to date with the scene's nodes (a play item
    // committed a sticky request).
    virtual void Update(bool argument) { (void)argument; }
    // Every event's name, in the manager's name order.
    virtual QStringList GetEventNames() const { return {}; }
    // Marks the event of the name fired (its transition has ended); true
    // only when the event exists and was not marked yet. Never creates one.
    virtual bool MarkEventFired(const QString& name)
    {
        (void)name;
        return false;
    }
    // The events whose trigger key and three modifier bits (shift, control,
    // alt) equal the arguments, in the manager's name order; the scene
    // activates each of them in turn.
    virtual QStringList FindEventsByKey(uint32_t key, bool shift, bool control, bool alt) const
    {
        (void)key;
        (void)shift;
        (void)control;
        (void)alt;
        return {};
    }
    // Finds or creates the event of the name (without nodes); false for an
    // empty name or when the manager cannot make one.
    virtual bool CreateEvent(const QString& name)
    {
        (void)name;
        return false;
    }
    // Gives the event of `oldName` the new name; false when there is no such
    // event or the new name is taken.
    virtual bool RenameEvent(const QString& oldName, const QString& newName)
    {
        (void)oldName;
        (void)newName;
        return false;
    }
    // Removes and destroys the event of the name; false when there is none.
    virtual bool RemoveEvent(const QString& name)
    {
        (void)name;
        return false;
    }
};

// What a scene has without a transform-event manager.
class NullTransformEvents final : public ITransformEvents
{
public:
    QString GetTransformSetName() const override { return QStringLiteral("Default"); }
    bool HasEvent(const QString&) const override { return false; }
    bool AddNode(const QString&, CNode*) override { return false; }
    bool RemoveNode(const QString&, CNode*) override { return false; }
    void RemoveNodeFromAll(CNode*) override {}
    bool EventHoldsNode(const QString&, const CNode*) const override { return false; }
    CNode* GetNextNode(const QString&, const CNode*, bool) const override { return nullptr; }
    void Reset() override {}
    bool IsManager() const override { return false; }
};

// Makes the manager of a new scene (a service: Service<ITransformEventsFactory>()).
class ITransformEventsFactory
{
public:
    virtual ~ITransformEventsFactory() = default;
    // The manager of `scene`; null leaves the scene a NullTransformEvents.
    virtual std::unique_ptr<ITransformEvents> Create(CSceneGraph& scene) = 0;
};

// A manager for a new scene: the installed factory's, else a NullTransformEvents.
inline std::unique_ptr<ITransformEvents> MakeTransformEvents(CSceneGraph& scene)
{
    ITransformEventsFactory* factory = Service<ITransformEventsFactory>();
    std::unique_ptr<ITransformEvents> events = factory ? factory->Create(scene) : nullptr;
    return events ? std::move(events) : std::make_unique<NullTransformEvents>();
}

} // namespace orvia
