#pragma once

// Helpers of the scene core's tests: primitives of any type id, a light that
// takes a light slot, a transform-event manager that keeps real lists, a
// recorder of lifetime events, a capture of log lines, and the fixture that
// switches registry locking on (as every mode runs). The scene output and the
// canvas document fakes are in FakeSceneOutput.h and FakeSceneDocument.h.

#include "platform/services/ServiceSlot.h"
#include "scene/ports/LightRole.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class CNode;
class CSceneGraph;

namespace orvia::test {

// Notes what happened, in order.
class EventLog
{
public:
    void Note(const std::string& event) { m_events.push_back(event); }
    const std::vector<std::string>& Events() const { return m_events; }
    // The position of the first event equal to `event`, -1 when absent.
    int IndexOf(const std::string& event) const;

private:
    std::vector<std::string> m_events;
};

// A primitive of a type id with the render-pass mask its class sets; with a
// log it notes "<label> deleted" when it dies and runs `onDelete` first.
// TestPrimitive's destructor runs after those of the classes derived from it:
// a derived class whose members a hook reads calls RunOnDelete() from its own
// destructor, while those members still live.
class TestPrimitive : public CPrimitive
{
public:
    explicit TestPrimitive(int32_t typeId = 0, EventLog* log = nullptr, std::string label = {});
    ~TestPrimitive() override;

    void SetMask(int32_t mask) { SetRenderPassMask(mask); }
    std::function<void()> onDelete;
    int leftSceneCalls = 0;
    void OnLeftScene() override { ++leftSceneCalls; }

protected:
    // Runs `onDelete` once; the base destructor then finds it gone.
    void RunOnDelete()
    {
        if (onDelete) {
            const std::function<void()> hook = std::move(onDelete);
            onDelete = nullptr;
            hook();
        }
    }

private:
    EventLog* m_log;
    std::string m_label;
};

// A light primitive with its light index (type 7 for index 0, else 9); the
// global light is not removable, as in the models subsystem.
class TestLight : public TestPrimitive, public ILightRole
{
public:
    explicit TestLight(int32_t index);
    int32_t GetLightIndex() const override { return m_index; }
    void SetDetached(bool detached) override { m_detached = detached; }
    bool IsDetached() const override { return m_detached; }
    void Disable() override { ++disableCalls; }
    int disableCalls = 0;

private:
    int32_t m_index;
    bool m_detached = true;
};

// A new node (no references yet) with a primitive of the type and a default
// transformation, named when a name is given.
CNode* MakeNode(int32_t typeId, const QString& name = {}, CSceneGraph* scene = nullptr);
CNode* MakeLightNode(int32_t index, const QString& name = {});

// A transform-event manager with real node lists, in joining order.
class ListTransformEvents : public ITransformEvents
{
public:
    QString GetTransformSetName() const override { return setName; }
    bool HasEvent(const QString& name) const override { return lists.count(name) != 0; }
    bool AddNode(const QString& name, CNode* node) override;
    bool RemoveNode(const QString& name, CNode* node) override;
    void RemoveNodeFromAll(CNode* node) override;
    bool EventHoldsNode(const QString& name, const CNode* node) const override;
    CNode* GetNextNode(const QString& name, const CNode* after, bool renderList) const override;
    void Reset() override { lists.clear(); }
    void SaveToScene(CSceneGraph&) override { ++savedToScene; }
    void LoadFromScene(CSceneGraph&) override { ++loadedFromScene; }
    QString GetRoleEventName(int32_t kind) const override
    {
        const auto it = roles.find(kind);
        return it == roles.end() ? QString() : it->second;
    }
    void AssignRole(int32_t kind, const QString& name) override
    {
        if (kind >= 1 && kind <= 4) {
            roles[kind] = name;
        }
    }
    QStringList GetEventNames() const override
    {
        QStringList names;
        for (const auto& entry : lists) {
            names.append(entry.first);
        }
        return names;
    }

    // An event's trigger key with its shift, control and alt bits.
    struct TriggerKey
    {
        uint32_t key = 0;
        bool shift = false;
        bool control = false;
        bool alt = false;
        bool operator==(const TriggerKey&) const = default;
    };
    QStringList FindEventsByKey(uint32_t key, bool shift, bool control, bool alt) const override
    {
        QStringList names;
        for (const auto& [name, trigger] : keys) {
            if (trigger == TriggerKey{key, shift, control, alt}) {
                names.append(name);
            }
        }
        return names;
    }

    bool CreateEvent(const QString& name) override
    {
        if (name.isEmpty()) {
            return false;
        }
        lists[name];
        return true;
    }
    bool RenameEvent(const QString& oldName, const QString& newName) override
    {
        const auto it = lists.find(oldName);
        if (it == lists.end() || newName.isEmpty() || lists.count(newName) != 0) {
            return false;
        }
        lists[newName] = std::move(it->second);
        lists.erase(oldName);
        return true;
    }
    bool RemoveEvent(const QString& name) override { return lists.erase(name) != 0; }

    std::map<int32_t, QString> roles;
    std::map<QString, TriggerKey> keys;
    QString setName = QStringLiteral("Default");
    int savedToScene = 0;
    int loadedFromScene = 0;
    std::map<QString, std::vector<CNode*>> lists;
};

// Makes every scene built while it lives use a ListTransformEvents; Last()
// is the manager of the scene built last.
class ListTransformEventsScope : public ITransformEventsFactory
{
public:
    std::unique_ptr<ITransformEvents> Create(CSceneGraph& scene) override;
    ListTransformEvents* Last() const { return m_last; }

private:
    ListTransformEvents* m_last = nullptr;
    ScopedService<ITransformEventsFactory> m_service{this};
};

// Registry locking on, with the re-entrant lock kind; restored afterwards.
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace orvia::test
