#pragma once

// The outputs and transitions the rule tests evaluate against: two frame
// buffers (0 current) with scenes put on air, and scenes' transitions that
// record the roles given and the transitions activated.

#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransformEvents.h"
#include "transitions/ports/RulesHost.h"

#include <QStringList>

#include <map>
#include <vector>
#include <memory>

namespace orvia::test {

// A scene's transitions as the rules reach them: the names given each
// role and the transitions activated.
class RoleEvents : public orvia::ITransformEvents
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
    void AssignRole(int32_t kind, const QString& name) override { roles[kind] = name; }
    void AssignRoleAndNotify(int32_t kind, const QString& name) override
    {
        announced.push_back(kind);
        AssignRole(kind, name);
    }
    bool ActivateEvent(const QString& name) override
    {
        activated.push_back(name);
        return true;
    }
    std::map<int32_t, QString> roles;
    // The roles given with the notice to the scene's views.
    std::vector<int32_t> announced;
    QStringList activated;
};

class RoleEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph& scene) override
    {
        auto events = std::make_unique<RoleEvents>();
        made[&scene] = events.get();
        return events;
    }
    std::map<const CSceneGraph*, RoleEvents*> made;
};

// Two outputs (0 and 1; 0 current) as the rules' host gives them.
class TwoOutputs : public orvia::IRulesHost, public orvia::IFrameBufferManager
{
public:
    TwoOutputs() = default;
    ~TwoOutputs() override
    {
        for (auto& buffer : buffers)
            buffer->GetOutputSceneManager()->ClearScene();
    }
    orvia::IFrameBufferManager* GetFrameBufferManager() const override
    {
        return const_cast<TwoOutputs*>(this);
    }
    orvia::INetworkTransitionThread* GetNetworkThread() const override { return nullptr; }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 2; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < 2 ? buffers[static_cast<std::size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    // A scene of the name on output `number`; its item keeps it.
    CSceneGraph* PutOnAir(int32_t number, const QString& name, uint32_t state = orvia::PlayState::kOnAir)
    {
        auto scene = std::make_unique<CSceneGraph>(false);
        scene->SetMessageName(name);
        CSceneGraph* kept = scene.get();
        auto* item = new orvia::CPlayItem(std::move(scene));
        item->SetPlayState(state, true);
        buffers[static_cast<std::size_t>(number)]->GetOutputSceneManager()->AddToPlayMap(item, nullptr);
        return kept;
    }

    std::unique_ptr<orvia::test::RecordingFrameBuffer> buffers[2] = {
        std::make_unique<orvia::test::RecordingFrameBuffer>(), std::make_unique<orvia::test::RecordingFrameBuffer>()};
};

} // namespace orvia::test
