#include "automation/appproxies/FBEffectProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ValueConversions.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferLiveness.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"

namespace orvia::automation {

namespace {

using EffectProxy = CFBEffectProxy;

const QString kNoEffect = QStringLiteral("None");
// Durations without a frame buffer count at this rate.
constexpr int32_t kRateWithoutBuffer = 30;

CDispatchMap MakeEffectMap()
{
    CDispatchMap map;
    AddProperty<EffectProxy>(
        map, "Direction", VT_BSTR, [](EffectProxy& p) { return Variant::FromString(p.GetDirection()); },
        [](EffectProxy& p, const Variant& v) { p.SetDirection(v.String()); });
    AddProperty<EffectProxy>(
        map, "Type", VT_BSTR, [](EffectProxy& p) { return Variant::FromString(p.GetType()); },
        [](EffectProxy& p, const Variant& v) { p.SetType(v.String()); });
    AddProperty<EffectProxy>(
        map, "Fade", VT_BOOL, [](EffectProxy& p) { return Variant::FromBool(p.GetFade()); },
        [](EffectProxy& p, const Variant& v) { p.SetFade(v.Int64() != 0); });
    AddProperty<EffectProxy>(
        map, "Duration", VT_VARIANT, [](EffectProxy& p) { return p.GetDuration(); },
        [](EffectProxy& p, const Variant& v) { p.SetDuration(v); });
    return map;
}

} // namespace

CFBEffectProxy::CFBEffectProxy(std::shared_ptr<IOutputCutEffect> effect, CFrameBuffer* buffer)
    : m_owned(std::move(effect)), m_buffer(buffer), m_alive(buffer ? FrameBufferLivenessToken(*buffer) : nullptr)
{
}

CFBEffectProxy* CFBEffectProxy::ForDefault(CFrameBuffer& buffer, bool out)
{
    auto* proxy = new CFBEffectProxy(nullptr, &buffer);
    proxy->m_source = out ? Source::DefaultOut : Source::DefaultIn;
    return proxy;
}

CFBEffectProxy::~CFBEffectProxy() = default;

const CDispatchMap& CFBEffectProxy::Map()
{
    static const CDispatchMap map = MakeEffectMap();
    return map;
}

CFrameBuffer* CFBEffectProxy::Buffer() const
{
    return m_buffer && m_alive && m_alive->IsAlive() ? m_buffer : nullptr;
}

std::unique_lock<std::recursive_mutex> CFBEffectProxy::LockBufferEffects() const
{
    CFrameBuffer* buffer = Buffer();
    return buffer ? buffer->LockCutEffects() : std::unique_lock<std::recursive_mutex>();
}

IOutputCutEffect* CFBEffectProxy::Effect() const
{
    if (!IsDefault())
        return m_owned.get();
    CFrameBuffer* buffer = Buffer();
    return buffer ? buffer->GetDefaultCutEffect(IsOut()) : nullptr;
}

void CFBEffectProxy::RebuildDefault(const QString& type)
{
    if (CFrameBuffer* buffer = Buffer())
        IsOut() ? buffer->SetCutEffectOut(type) : buffer->SetCutEffectIn(type);
}

#define ORVIA_EFFECT_MEMBER(name) "CFBEffectProxy::" name, EntryLine("CFBEffectProxy::" name, this)

QString CFBEffectProxy::GetDirection()
{
    return RunMember(this, ORVIA_EFFECT_MEMBER("GetDirection"), [this] {
        IOutputCutEffect* effect = Effect();
        return effect && effect->HasParameters() ? effect->GetDirection() : QString();
    });
}

void CFBEffectProxy::SetDirection(const QString& direction)
{
    RunMember(this, "CFBEffectProxy::SetDirection",
              EntryLine("CFBEffectProxy::SetDirection", this, QStringLiteral(",lpszNewValue=\"%1\"").arg(direction)),
              [&] {
                  const auto drawing = LockBufferEffects();
                  IOutputCutEffect* effect = Effect();
                  if (effect && effect->HasParameters())
                      effect->SetDirection(direction); // the effect accepts or refuses it
              });
}

QString CFBEffectProxy::GetType()
{
    return RunMember(this, ORVIA_EFFECT_MEMBER("GetType"), [this] {
        IOutputCutEffect* effect = Effect();
        return effect ? effect->GetName() : kNoEffect;
    });
}

void CFBEffectProxy::SetType(const QString& type)
{
    RunMember(this, "CFBEffectProxy::SetType",
              EntryLine("CFBEffectProxy::SetType", this, QStringLiteral(",lpszNewValue=\"%1\"").arg(type)), [&] {
                  IOutputCutEffect* effect = Effect();
                  if (effect && effect->GetName().compare(type, Qt::CaseInsensitive) == 0)
                      return;
                  if (effect && IsDefault()) {
                      // The buffer's new default keeps the old one's length and layering.
                      RebuildDefault(type);
                      return;
                  }
                  // Names are matched exactly: another letter case makes no effect.
                  IOutputCutEffectFactory* factory = Service<IOutputCutEffectFactory>();
                  m_owned = factory ? factory->CreateEffect(type, kNewEffectFrames, true) : nullptr;
                  m_source = Source::Owned;
              });
}

bool CFBEffectProxy::GetFade()
{
    return RunMember(this, ORVIA_EFFECT_MEMBER("GetFade"), [this] {
        IOutputCutEffect* effect = Effect();
        return effect && effect->HasParameters() ? effect->GetFade() : true;
    });
}

void CFBEffectProxy::SetFade(bool on)
{
    RunMember(this, "CFBEffectProxy::SetFade",
              EntryLine("CFBEffectProxy::SetFade", this, QString::asprintf(",bNewValue=%d", on ? 1 : 0)), [&] {
                  const auto drawing = LockBufferEffects();
                  IOutputCutEffect* effect = Effect();
                  if (effect && effect->HasParameters())
                      effect->SetFade(on);
              });
}

Variant CFBEffectProxy::GetDuration()
{
    return RunMember(this, ORVIA_EFFECT_MEMBER("GetDuration"), [this] {
        IOutputCutEffect* effect = Effect();
        return effect && effect->HasParameters() ? Variant::FromI4(effect->GetLength()) : Variant();
    });
}

void CFBEffectProxy::SetDuration(const Variant& value)
{
    RunMember(this, ORVIA_EFFECT_MEMBER("SetDuration"), [&] {
        const auto drawing = LockBufferEffects();
        IOutputCutEffect* effect = Effect();
        if (!effect || !effect->HasParameters())
            return;
        CFrameBuffer* buffer = Buffer();
        const int32_t rate = buffer ? static_cast<int32_t>(buffer->GetFrameRate() + 0.5) : kRateWithoutBuffer;
        int32_t frames = 0;
        if (!VariantToFrames(&frames, value, rate))
            return;
        // The effect takes the length in place: a default keeps its
        // direction and fade, and is keyed over the new length at the next cut.
        effect->SetLength(frames);
    });
}

#undef ORVIA_EFFECT_MEMBER

} // namespace orvia::automation
