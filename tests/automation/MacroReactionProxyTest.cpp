// The macro reaction's proxy: its Macro text read and replaced through the
// member table, a copy through CopyReaction that is a reaction of its own,
// the proxy the hot spots hand out for the macro kind, and a proxy without
// a reaction (or whose reaction died) that reads empty and changes nothing.

#include "automation/appproxies/MacroReactionProxy.h"
#include "automation/appproxies/ReactionProxy.h"
#include "automation/ports/HotSpots.h"
#include "platform/dispatch/DispatchObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::DispatchOf;
using orvia::Variant;
using orvia::automation::CMacroReactionProxy;
using orvia::automation::CReactionProxy;
using orvia::automation::IMacroReaction;
using orvia::automation::IReaction;

class ModelMacroReaction : public IMacroReaction
{
public:
    ModelMacroReaction() = default;
    ModelMacroReaction(const ModelMacroReaction& other) : macro(other.macro) {}
    ~ModelMacroReaction() override { token->Detach(); }
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const override { return token; }
    int32_t Kind() const override { return kMacro; }
    std::unique_ptr<IReaction> Clone() const override { return std::make_unique<ModelMacroReaction>(*this); }
    QString GetMacro() const override { return macro; }
    void SetMacro(const QString& text) override { macro = text; }

    std::shared_ptr<orvia::LivenessToken> token = orvia::LivenessToken::Make();
    QString macro;
};

QString ReadMacro(orvia::CDispatchObject& proxy)
{
    Variant result;
    EXPECT_EQ(proxy.InvokeByName(QStringLiteral("Macro"), orvia::DISPATCH_PROPERTYGET, {}, &result), orvia::S_OK);
    return result.String();
}

void WriteMacro(orvia::CDispatchObject& proxy, const char* text)
{
    Variant result;
    EXPECT_EQ(proxy.InvokeByName(QStringLiteral("Macro"), orvia::DISPATCH_PROPERTYPUT,
                                 {Variant::FromString(QString::fromLatin1(text))}, &result),
              orvia::S_OK);
}

TEST(MacroReactionProxy, MacroIsReadAndReplacedAndACopyIsAReactionOfItsOwn)
{
    ModelMacroReaction reaction;
    reaction.macro = QStringLiteral("RunTitle");
    CReactionProxy* proxy = orvia::automation::CreateReactionProxy(&reaction);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->ClassName(), "CMacroReactionProxy");
    EXPECT_EQ(proxy->Type(), IReaction::kMacro);
    EXPECT_EQ(ReadMacro(*proxy), QStringLiteral("RunTitle"));
    WriteMacro(*proxy, "Orvia.Status \"on\"");
    EXPECT_EQ(reaction.macro, QStringLiteral("Orvia.Status \"on\""));

    Variant copied;
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("CopyReaction"), orvia::DISPATCH_METHOD, {}, &copied), orvia::S_OK);
    orvia::CDispatchObject* copy = DispatchOf(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->ClassName(), "CMacroReactionProxy");
    EXPECT_EQ(ReadMacro(*copy), QStringLiteral("Orvia.Status \"on\""));
    WriteMacro(*copy, "Other");
    EXPECT_EQ(reaction.macro, QStringLiteral("Orvia.Status \"on\"")) << "the copy is independent";
    EXPECT_TRUE(static_cast<CReactionProxy*>(copy)->OwnsReaction());
    copy->Release();
    proxy->Release();
}

TEST(MacroReactionProxy, WithoutAReactionOrAfterItDiedMacroReadsEmptyAndChangesNothing)
{
    auto* empty = new CMacroReactionProxy();
    WriteMacro(*empty, "Ignored");
    EXPECT_EQ(ReadMacro(*empty), QString());
    EXPECT_EQ(empty->Type(), 0);
    empty->Release();

    auto reaction = std::make_unique<ModelMacroReaction>();
    reaction->macro = QStringLiteral("Gone");
    auto* proxy = new CMacroReactionProxy(reaction.get());
    reaction.reset();
    EXPECT_EQ(ReadMacro(*proxy), QString());
    WriteMacro(*proxy, "Nothing");
    proxy->Release();
}

} // namespace
