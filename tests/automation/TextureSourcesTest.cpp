// The root object's texture-source members as a plug-in calls them, by
// name through the dispatch table, on a plug-in host faked behind its port.

#include "automation/ports/PluginTextureSources.h"
#include "automation/root/OrviaObject.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeSource : public IPluginTextureSource
{
public:
    void SetInputTextureNames(const QString& input, const std::vector<QString>& names) override
    {
        inputs[input] = names;
    }
    void SetMaxTextures(int32_t count) override { maxTextures = count; }
    void SetFlag(uint32_t flag, bool on) override { flags = on ? (flags | flag) : (flags & ~flag); }
    void SetDisplayName(const QString& name) override { displayName = name; }

    std::array<int32_t, 3> integers{};
    std::map<QString, std::vector<QString>> inputs;
    int32_t maxTextures = 0x7FFFFFFF;
    uint32_t flags = 0;
    QString displayName;
};

class FakePluginHost : public IPluginTextureSources
{
public:
    bool CreateForInitializingPlugin(const QString& name, const std::array<int32_t, 3>& integers) override
    {
        if (!initializing || sources.count(name) != 0)
            return false;
        auto source = std::make_unique<FakeSource>();
        source->integers = integers;
        source->displayName = name;
        sources[name] = std::move(source);
        return true;
    }
    IPluginTextureSource* Find(const QString& name) override
    {
        const auto found = sources.find(name);
        return found == sources.end() ? nullptr : found->second.get();
    }
    FakeSource& Source(const char* name) { return *sources.at(QString::fromLatin1(name)); }

    bool initializing = true;
    std::map<QString, std::unique_ptr<FakeSource>> sources;
};

class TextureSourcesTest : public ::testing::Test
{
protected:
    ~TextureSourcesTest() override { root->Release(); }
    Variant Method(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }

    FakePluginHost host;
    ScopedService<IPluginTextureSources> installed{&host};
    COrviaObject* root = new COrviaObject;
};

TEST_F(TextureSourcesTest, CreateOnlyInsideOnInitializeAndOncePerPlugin)
{
    const Variant four = Variant::FromTypedArray(
        VT_I4, {Variant::FromI4(1), Variant::FromI4(2), Variant::FromI4(3), Variant::FromI4(4)});
    EXPECT_EQ(Method("CreateTextureSource", {Text("Cam"), four}), Variant::FromBool(true));
    EXPECT_EQ(host.Source("Cam").integers, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(Method("CreateTextureSource", {Text("Cam"), four}), Variant::FromBool(false)) << "a second one";
    // Parameters of another kind leave the integers at -1.
    EXPECT_EQ(Method("CreateTextureSource", {Text("Clip"), Variant::FromArray({Variant::FromI4(7)})}),
              Variant::FromBool(true));
    EXPECT_EQ(host.Source("Clip").integers, (std::array<int32_t, 3>{-1, -1, -1}));
    host.initializing = false;
    EXPECT_EQ(Method("CreateTextureSource", {Text("Late"), Variant()}), Variant::FromBool(false));
}

TEST_F(TextureSourcesTest, InputNamesAndProperties)
{
    Method("CreateTextureSource", {Text("Cam"), Variant()});
    Method("InputTextureNames", {Text("Cam"), Text("Left"),
                                 Variant::FromArray({Text("tex1"), Text(""), Text("tex2")})});
    EXPECT_EQ(host.Source("Cam").inputs[QStringLiteral("Left")],
              (std::vector<QString>{QStringLiteral("tex1"), QStringLiteral("tex2")}));
    Method("InputTextureNames", {Text("Nobody"), Text("Left"), Variant::FromArray({Text("x")})});

    const struct
    {
        const char* property;
        Variant value;
        bool result;
    } cases[] = {
        {"maxtextures", Variant::FromI4(3), true},
        {"FlipV", Variant::FromBool(true), true},
        {"FLIPHTOGGLE", Variant::FromI4(1), true},
        {"SingleRefresh", Variant::FromBool(true), true},
        {"SingleRefresh", Variant::FromBool(false), true},
        {"DisplayName", Text("Camera 1"), true},
        {"Brightness", Variant::FromI4(1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Method("SetTextureSourceProperty", {Text("Cam"), Text(c.property), c.value}),
                  Variant::FromBool(c.result))
            << c.property;
    EXPECT_EQ(host.Source("Cam").maxTextures, 3);
    EXPECT_EQ(host.Source("Cam").flags, IPluginTextureSource::kFlipV | IPluginTextureSource::kFlipHToggle);
    EXPECT_EQ(host.Source("Cam").displayName, QStringLiteral("Camera 1"));
    EXPECT_EQ(Method("SetTextureSourceProperty", {Text("Nobody"), Text("FlipV"), Variant::FromI4(1)}),
              Variant::FromBool(false));
}

} // namespace
