#include "app/TransitionGpiBinding.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "output/scenes/PlayItem.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

namespace orvia {

namespace {

const QString kGpiEffectOut = QStringLiteral("Effect Out");
constexpr int32_t kUnshownScene = 0;

// Whether the scene plays on an output now (its play range is running).
bool IsPlayingOnOutput(const CSceneGraph& scene)
{
    const auto* item = dynamic_cast<const CPlayItem*>(scene.GetPlayEntry());
    return item && item->GetRingBufferState() != 0;
}

} // namespace

int32_t CTransitionGpiBinding::HandleOfLocked(CSceneGraph& scene)
{
    const std::shared_ptr<LivenessToken>& token = scene.GetLivenessToken();
    const auto known = m_handles.find(&scene);
    if (known != m_handles.end()) {
        // A scene made where a gone one was is another scene.
        if (m_scenes[known->second].token.lock() == token) {
            return known->second;
        }
        m_scenes.erase(known->second);
        m_handles.erase(known);
    }
    const int32_t handle = m_nextHandle++;
    const ISceneOutput* output = scene.GetFrameBuffer();
    m_scenes[handle] = BoundScene{&scene, token, output ? output->GetNumber() : kUnshownScene};
    m_handles[&scene] = handle;
    return handle;
}

void CTransitionGpiBinding::ForgetIfUnboundLocked(int32_t handle)
{
    const auto bound = m_bindings.lower_bound(Binding{handle, INT32_MIN, QString()});
    if (bound != m_bindings.end() && std::get<0>(*bound) == handle) {
        return;
    }
    const auto scene = m_scenes.find(handle);
    if (scene != m_scenes.end()) {
        m_handles.erase(scene->second.scene);
        m_scenes.erase(scene);
    }
}

ITransitionGpi::PinState CTransitionGpiBinding::GetPinState(int32_t gpi)
{
    CDialogLEGpioMgr* manager = Service<CDialogLEGpioMgr>();
    const CGPIPin* pin = manager && gpi >= 0 ? manager->FindPin(gpi) : nullptr;
    if (!pin)
        return PinState::kNone;
    return pin->IsOutput() ? PinState::kOutput : PinState::kTakesTransitions;
}

bool CTransitionGpiBinding::AssignTransition(CSceneGraph* scene, int32_t gpi, const QString& transition)
{
    CDialogLEGpioMgr* manager = Service<CDialogLEGpioMgr>();
    CGPIPin* pin = manager ? manager->FindPin(gpi) : nullptr;
    if (!scene || !pin) {
        return false;
    }
    std::scoped_lock lock(m_scenesLock);
    const int32_t handle = HandleOfLocked(*scene);
    if (!manager->AddTransition(pin, m_scenes[handle].frameBuffer, handle, transition)) {
        ForgetIfUnboundLocked(handle);
        return false;
    }
    m_bindings.emplace(handle, gpi, transition);
    return true;
}

void CTransitionGpiBinding::ReleaseTransition(CSceneGraph* scene, int32_t gpi, const QString& transition)
{
    std::scoped_lock lock(m_scenesLock);
    const auto known = m_handles.find(scene);
    if (known == m_handles.end()) {
        return;
    }
    const int32_t handle = known->second;
    if (m_bindings.erase(Binding{handle, gpi, transition}) == 0) {
        return;
    }
    CDialogLEGpioMgr* manager = Service<CDialogLEGpioMgr>();
    if (CGPIPin* pin = manager ? manager->FindPin(gpi) : nullptr) {
        manager->RemoveTransition(pin, m_scenes[handle].frameBuffer, handle, transition);
    }
    ForgetIfUnboundLocked(handle);
}

bool CTransitionGpiBinding::Activate(int32_t sceneHandle, const QString& transition)
{
    std::shared_ptr<LivenessToken> token;
    CSceneGraph* scene = nullptr;
    {
        std::scoped_lock lock(m_scenesLock);
        const auto bound = m_scenes.find(sceneHandle);
        if (bound == m_scenes.end()) {
            return false;
        }
        token = bound->second.token.lock();
        scene = bound->second.scene;
    }
    if (!token) {
        return false;
    }
    return token->Access([&] {
        if (transition != kGpiEffectOut || IsPlayingOnOutput(*scene)) {
            scene->ActivateTransform(transition, CSceneGraph::kRefreshViews);
        }
    });
}

} // namespace orvia
