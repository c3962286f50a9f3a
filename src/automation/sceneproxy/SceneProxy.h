#pragma once

// CSceneProxy: the automation object of one scene, as the active canvas's
// and the frame buffers' Scene members hand it out. This is the part of the
// scene's object that reaches its template fields: Template (by field
// number, by name, or the field being edited), SelectedTemplate (by field
// number; -1 the field being edited) and GetTemplate (by name). The rest of
// the scene's members (nodes, play, backgrounds, key frames) is not built.
//
// It reaches the scene through the scene's liveness token: once the scene
// is gone every member raises "invalid item".
//
// CSceneProxyFactory makes them for the scene managers and the Scene
// members (output/ports/SceneProxyFactory.h); the application installs one.

#include "output/ports/SceneProxyFactory.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/ports/AutomationProxy.h"

#include <cstdint>
#include <functional>
#include <memory>

class CSceneGraph;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CSceneProxy : public CDispatchObject, public IAutomationProxy
{
public:
    explicit CSceneProxy(CSceneGraph& scene);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSceneProxy"; }
    void Release() override { CDispatchObject::Release(); }
    using CDispatchObject::AddRef;

    // The template field of that number (-1: the one being edited); null when none.
    CDispatchObject* SelectedTemplate(int32_t fieldNumber);
    // The first template field of that name; null when none.
    CDispatchObject* GetTemplate(const Variant& name);
    // By the argument's kind: nothing the edited field, a number
    // SelectedTemplate, a text GetTemplate; anything else null.
    CDispatchObject* Template(const Variant& which);
    // A new events node for the transition the text names (anything else:
    // the active one), made while that transition is active; an unbound
    // event proxy of it, or null when the scene makes none.
    CDispatchObject* NewEvent(const Variant& transition);
    // Sets the scene's full-screen 2D text switch (the value made 0 or 1).
    void FullScreen2DText(bool fullScreen);
    // Runs body(scene) while the scene lives; false once it is gone.
    bool WithScene(const std::function<void(CSceneGraph&)>& body) const;

protected:
    ~CSceneProxy() override = default;

private:
    // Runs body(scene) while the scene lives; raises "invalid item" once it is gone.
    void ReachScene(const std::function<void(CSceneGraph&)>& body) const;

    CSceneGraph* m_scene; // reached only through m_alive
    std::shared_ptr<LivenessToken> m_alive;
};

class CSceneProxyFactory : public ISceneProxyFactory
{
public:
    IAutomationProxy* CreateSceneProxy(CSceneGraph& scene) override;
};

} // namespace orvia::automation
