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
#include "output/framebuffer/FrameBuffer.h"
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
    intptr_t Run(bool apply) override
    {
        if (apply)
            return m_proxy.ApplyEffects() ? 1 : 0;
        m_proxy.ClearEffects();
        return 1;
    }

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
        m_effectsApplied = in.given || out.given;
        m_appliedIn = in.shared;
        m_appliedOut = out.shared;
    }
    return applied;
}

void CSceneProxy::ClearEffects()
{
    std::shared_ptr<IOutputCutEffect> in;
    std::shared_ptr<IOutputCutEffect> out;
    {
        const std::lock_guard<std::mutex> guard(m_effectsLock);
        if (!std::exchange(m_effectsApplied, false))
            return;
        in = std::exchange(m_appliedIn, {}).lock();
        out = std::exchange(m_appliedOut, {}).lock();
    }
    if (CLogger::Instance().IsEnabled())
        CLogger::Instance().Log(1, "Effects", "Scene.ClearEffects pline=%p EffIn=%s EffOut=%s", static_cast<void*>(this),
                                in ? in->GetName().toLocal8Bit().constData() : "None",
                                out ? out->GetName().toLocal8Bit().constData() : "None");
    WithScene([&](CSceneGraph& scene) {
        CFrameBuffer* buffer = FrameBufferOf(scene);
        if (!buffer)
            return;
        bool stillOurs = false;
        {
            // The outgoing effect may have left with the message it took on
            // air; the incoming one stays the buffer's until a new choice.
            const auto effects = buffer->LockCutEffects();
            const IOutputCutEffect* currentIn = buffer->GetCurrentEffect(false);
            const IOutputCutEffect* currentOut = buffer->GetCurrentEffect(true);
            stillOurs = currentIn == in.get() && (currentOut == out.get() || !currentOut);
        }
        if (!stillOurs)
            return;
        ChoosePlayEffects(*buffer, nullptr, nullptr);
        RequestTakeByEffectIn(*buffer, false);
    });
}

bool CSceneProxy::AppliedEffectsText(QString* in, QString* out)
{
    const std::lock_guard<std::mutex> guard(m_effectsLock);
    if (!m_effectsApplied)
        return false;
    const auto text = [](const std::shared_ptr<IOutputCutEffect>& effect) {
        return effect ? QStringLiteral("%1 %2 %3")
                            .arg(QString::asprintf("%p", static_cast<void*>(effect.get())), effect->GetName())
                            .arg(effect->GetLength())
                      : QStringLiteral("None");
    };
    *in = text(m_appliedIn.lock());
    *out = text(m_appliedOut.lock());
    return true;
}

// The effects this proxy gave its buffer go with it, on the
// user-interface thread (they hold render resources made there).
void ReleaseSceneEffects(CSceneProxy& proxy)
{
    if (UiThread::IsUiThread()) {
        proxy.ClearEffects();
        return;
    }
    QString in;
    QString out;
    if (!proxy.AppliedEffectsText(&in, &out))
        return;
    CMainFrame* frame = nullptr;
    proxy.WithScene([&](CSceneGraph&) { frame = Service<CMainFrame>(); });
    if (!frame)
        return;
    SendMessage(frame->Receiver(), msg::UWM_SCENE_CUT_EFFECTS, SceneCutEffectsRequest::kClear, 0,
                std::make_unique<SceneEffectsCall>(proxy), kInfinite, nullptr);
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
