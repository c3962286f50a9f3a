// The image effect attached to the primitive that holds the texture: a
// rebuild resets it, attaching replaces and hands over, disposing asks it.

#include "support/scene/SceneTestSupport.h"

#include "scene/ports/2DObjectEffect.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::test::EventLog;
using orvia::test::TestPrimitive;

class NotingEffect : public C2DObjectEffect
{
public:
    NotingEffect(EventLog& log, std::string name, bool disposable = true)
        : m_log(log), m_name(std::move(name)), m_disposable(disposable)
    {
    }
    ~NotingEffect() override { m_log.Note(m_name + " deleted"); }
    void SetOwner(CPrimitive* owner) override
    {
        m_owner = owner;
        m_log.Note(m_name + " owned");
    }
    CPrimitive* GetOwner() const override { return m_owner; }
    void Detach() override { m_log.Note(m_name + " detached"); }
    bool CanDispose() const override { return m_disposable; }
    void Reset() override { m_log.Note(m_name + " reset"); }

private:
    EventLog& m_log;
    std::string m_name;
    bool m_disposable;
    CPrimitive* m_owner = nullptr;
};

// Hands its texture to another primitive.
class TextureUser : public TestPrimitive
{
public:
    explicit TextureUser(CPrimitive* owner) : m_owner(owner) {}
    CPrimitive* GetTextureOwner() override { return m_owner; }

private:
    CPrimitive* m_owner;
};

TEST(PrimitiveImageEffect, RebuildResetsTheTextureOwnersEffect)
{
    EventLog log;
    TestPrimitive plain;
    plain.Rebuild(); // nothing attached: nothing to reset

    TestPrimitive holder;
    NotingEffect effect(log, "effect");
    holder.SetAttachedImageEffect(&effect);
    EXPECT_EQ(holder.GetAttachedImageEffect(), &effect);
    EXPECT_EQ(effect.GetOwner(), &holder);

    // A rebuild (also through the display-list request) reaches the holder's effect.
    holder.Rebuild();
    TextureUser user(&holder);
    user.RequestRebuild();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"effect owned", "effect reset", "effect reset"}));
    // The user attaches to the holder, not to itself.
    NotingEffect second(log, "second");
    user.SetAttachedImageEffect(&second);
    EXPECT_EQ(holder.GetAttachedImageEffect(), &second);
    EXPECT_EQ(user.GetAttachedImageEffect(), nullptr);
    holder.ClearAttachedImageEffect();
}

TEST(PrimitiveImageEffect, AttachingReplacesAndDropsTheDisplayList)
{
    EventLog log;
    TestPrimitive holder;
    NotingEffect first(log, "first");
    NotingEffect second(log, "second");
    holder.SetAttachedImageEffect(&first);
    holder.SetAttachedImageEffect(&first); // the same one again: not let go
    holder.SetWinDL(7);
    holder.SetAttachedImageEffect(&second);
    EXPECT_EQ(holder.GetWinDL(), 0u) << "the list is made again with the new effect";
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"first owned", "first detached", "second owned"}));
    holder.SetAttachedImageEffect(nullptr);
    EXPECT_EQ(holder.GetAttachedImageEffect(), nullptr);
    EXPECT_EQ(log.Events().back(), "second detached");
}

TEST(PrimitiveImageEffect, DisposingAsksTheEffect)
{
    EventLog log;
    TestPrimitive holder;
    NotingEffect kept(log, "kept", false);
    holder.SetAttachedImageEffect(&kept);
    holder.DisposeAttachedImageEffect();
    EXPECT_EQ(holder.GetAttachedImageEffect(), &kept) << "an effect others still use stays";
    holder.ClearAttachedImageEffect();
    EXPECT_EQ(log.IndexOf("kept detached"), -1) << "clearing leaves the effect untouched";

    auto* owned = new NotingEffect(log, "owned");
    holder.SetAttachedImageEffect(owned);
    holder.DisposeAttachedImageEffect();
    EXPECT_EQ(holder.GetAttachedImageEffect(), nullptr);
    EXPECT_GE(log.IndexOf("owned deleted"), 0);
    holder.DisposeAttachedImageEffect(); // nothing left
}

} // namespace
