// The scene proxy's cut effects for the take: SetEffects keeps two effect
// objects and has them applied on the user-interface thread (cut effects
// are made and let go only there): at once on that thread, else through
// the main frame (UWM_SCENE_CUT_EFFECTS), waiting for its answer.
//
// Only frame-buffer effect objects are read as effects: any other object,
// or a value that is no object, gives that direction no effect.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/FBEffectProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "mainframe/MainFrame.h"
#include "mainframe/SceneCutEffectsRequest.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/ports/OutputCutEffect.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

namespace orvia::automation {

namespace {

// An effect argument: given when it names a frame-buffer effect object
// that holds an effect; its effect as the buffer shares it (null for a
// buffer's default, which then runs).
struct SceneEffectArgument
{
    bool given = false;
    std::shared_ptr<IOutputCutEffect> shared;
    IOutputCutEffect* effect = nullptr;
};

SceneEffectArgument SceneEffectOf(const Variant& argument)
{
    if (argument.Type() != VT_DISPATCH)
        return {};
    const auto* proxy = dynamic_cast<const CFBEffectProxy*>(DispatchOf(argument));
    if (!proxy || !proxy->Effect())
        return {};
    return {true, proxy->SharedEffect(), proxy->Effect()};
}

QString SceneEffectLogText(const SceneEffectArgument& effect)
{
    if (!effect.given)
        return QStringLiteral("None");
    return QStringLiteral("%1 %2").arg(effect.effect->GetName()).arg(effect.effect->GetLength());
}

// The proxy's apply or clear, run by the main frame on its thread.
class SceneEffectsCall final : public SceneCutEffectsRequest
{
public:
    explicit SceneEffectsCall(CSceneProxy& proxy) : m_proxy(proxy) {}
    intptr_t Run(bool apply) override { return apply ? (m_proxy.ApplyEffects() ? 1 : 0) : 1; }

private:
    CSceneProxy& m_proxy;
};

} // namespace

bool CSceneProxy::SetEffects(const Variant& effectIn, const Variant& effectOut)
{
    const QString entry = QStringLiteral(",varEffectIn=%1,varEffectOut=%2")
                              .arg(QString::fromStdString(VariantToLogString(effectIn)),
                                   QString::fromStdString(VariantToLogString(effectOut)));
    return RunMember(this, "CSceneProxy::SetEffects", EntryLine("CSceneProxy::SetEffects", this, entry), [&] {
        {
            Variant in;
            Variant out;
            effectIn.CopyDeref(&in);
            effectOut.CopyDeref(&out);
            const std::lock_guard<std::mutex> guard(m_effectsLock);
            m_effectIn = std::move(in);
            m_effectOut = std::move(out);
        }
        if (UiThread::IsUiThread())
            return ApplyEffects();
        // The main frame answers on the user-interface thread; without a
        // scene there is no window to ask.
        CMainFrame* frame = nullptr;
        WithScene([&](CSceneGraph&) { frame = Service<CMainFrame>(); });
        if (!frame)
            return false;
        intptr_t answer = 0;
        const bool sent = SendMessage(frame->Receiver(), msg::UWM_SCENE_CUT_EFFECTS, SceneCutEffectsRequest::kApply, 0,
                                      std::make_unique<SceneEffectsCall>(*this), kInfinite, &answer);
        return sent && answer != 0;
    });
}

bool CSceneProxy::ApplyEffects()
{
    SceneEffectArgument in;
    SceneEffectArgument out;
    {
        const std::lock_guard<std::mutex> guard(m_effectsLock);
        in = SceneEffectOf(m_effectIn);
        out = SceneEffectOf(m_effectOut);
    }
    bool applied = false;
    WithScene([&](CSceneGraph& scene) {
        CFrameBuffer* buffer = FrameBufferOf(scene);
        if (!buffer)
            return;
        // The effects become the buffer's pair for its next take (none:
        // its defaults run), and the take brings the scene on by the
        // effect in when one was given.
        ChoosePlayEffects(*buffer, in.shared, out.shared);
        RequestTakeByEffectIn(*buffer, in.given);
        CLogger::Instance().Log(1, "Effects", "Scene.SetEffects pline=%p EffIn=%s EffOut=%s", static_cast<void*>(buffer),
                                SceneEffectLogText(in).toLocal8Bit().constData(),
                                SceneEffectLogText(out).toLocal8Bit().constData());
        applied = true;
    });
    if (applied) {
        const std::lock_guard<std::mutex> guard(m_effectsLock);
        m_effectIn = Variant();
        m_effectOut = Variant();
    }
    return applied;
}

void AddSceneEffectRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "SetEffects", {VT_VARIANT, VT_VARIANT}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.SetEffects(c.Arg(0), c.Arg(1))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
