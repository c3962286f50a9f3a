#pragma once

// CFBEffectProxy: the automation object of one cut effect used on a frame
// buffer: one of the buffer's two default effects (in and out) or a
// free-standing effect made by name. Scripts get one from the frame-buffer
// proxy's Effect member, set its type, direction, fade and duration, and
// hand it to the frame-buffer proxy's Play.
//
// A proxy of a default effect never owns it: it follows the buffer's
// default of its direction (a type change replaces the default, the proxy
// then stands for the new one) while the buffer lives, and stands for no
// effect once the buffer is gone. A proxy of a free-standing effect owns it
// and shares it with the frame buffer a play hands it to: the effect goes
// with the last of the two, so a proxy released while its effect still
// runs on air frees nothing the output draws.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia {
class CFrameBuffer;
class IOutputCutEffect;
class LivenessToken;
}

namespace orvia::automation {

class CFBEffectProxy : public CDispatchObject
{
public:
    static constexpr int kMemberCount = 4;
    // The effects a type name makes are this long until a script sets a duration.
    static constexpr int32_t kNewEffectFrames = 15;

    // A proxy that owns `effect` (null for none); `buffer` (may be null)
    // gives the frame rate of durations.
    CFBEffectProxy(std::shared_ptr<IOutputCutEffect> effect, CFrameBuffer* buffer);
    // A proxy of `buffer`'s default effect out (`out`) or in.
    static CFBEffectProxy* ForDefault(CFrameBuffer& buffer, bool out);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFBEffectProxy"; }

    // The effect now (the owned one, or the buffer's default of the
    // proxy's direction); null for none.
    IOutputCutEffect* Effect() const;
    // The free-standing effect as its holders share it, for a play to
    // keep; null for none and for a proxy of a buffer's default, which
    // stays its buffer's (a play runs it as the buffer's default).
    std::shared_ptr<IOutputCutEffect> SharedEffect() const { return IsDefault() ? nullptr : m_owned; }

    QString GetDirection();
    void SetDirection(const QString& direction);
    QString GetType();
    void SetType(const QString& type);
    bool GetFade();
    void SetFade(bool on);
    Variant GetDuration();
    void SetDuration(const Variant& value);

protected:
    ~CFBEffectProxy() override;

private:
    enum class Source
    {
        Owned,
        DefaultIn,
        DefaultOut,
    };

    CFrameBuffer* Buffer() const;
    // The buffer's cut-effect lock, held while a script changes the effect:
    // the output draws it under that lock. Unowned without a buffer.
    std::unique_lock<std::recursive_mutex> LockBufferEffects() const;
    bool IsDefault() const { return m_source != Source::Owned; }
    bool IsOut() const { return m_source == Source::DefaultOut; }
    // The buffer replaces its default of the proxy's direction by one of `type`.
    void RebuildDefault(const QString& type);

    Source m_source = Source::Owned;
    std::shared_ptr<IOutputCutEffect> m_owned; // the free-standing effect
    CFrameBuffer* m_buffer = nullptr;          // never owned; read only while m_alive says so
    std::shared_ptr<LivenessToken> m_alive;    // the buffer's token, null without a buffer
};

} // namespace orvia::automation
