// The frame-buffer proxy's scene list as scripts change it: a new empty
// scene, the scene of the focused play map, a scene selected or taken out,
// each given as the scene proxy a finder handed out (the application's
// scene proxies); scenes of another buffer, gone scenes and other objects
// change nothing.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class ListHost : public IFrameBufferHost
{
public:
    ListHost(CFrameBuffer* first, CFrameBuffer* second) : m_first(first), m_second(second) {}
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        return number == 1 ? m_first : number == 2 ? m_second : nullptr;
    }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

private:
    CFrameBuffer* m_first;
    CFrameBuffer* m_second;
};

class SceneEvents : public IPluginEvents
{
public:
    void FireEventEx(int32_t event, const Variant& argument) override
    {
        if (event == kDeleted)
            deleted.push_back(argument.String());
    }
    static constexpr int32_t kDeleted = 33;
    std::vector<QString> deleted;
};

CPlayItem* TitledItem(const char* name)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->GetScene()->SetMessageName(QString::fromLatin1(name));
    return item;
}

class FrameBufferProxySceneList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first.SetNumber(1);
        second.SetNumber(2);
        weather = TitledItem("Weather");
        news = TitledItem("News");
        sport = TitledItem("Sport");
        elsewhere = TitledItem("Elsewhere");
        ASSERT_TRUE(first.GetCanvasSceneManager()->AddToPlayMap(weather, nullptr));
        ASSERT_TRUE(first.GetCanvasSceneManager()->AddToPlayMap(news, nullptr));
        ASSERT_TRUE(first.GetOutputSceneManager()->AddToPlayMap(sport, nullptr));
        ASSERT_TRUE(second.GetCanvasSceneManager()->AddToPlayMap(elsewhere, nullptr));
        root = new COrviaObject();
        proxy = BufferProxy(1);
        other = BufferProxy(2);
        ASSERT_NE(proxy, nullptr);
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override
    {
        for (CDispatchObject* scene : scenes)
            scene->Release();
        other->Release();
        proxy->Release();
        root->Release();
    }
    CDispatchObject* BufferProxy(int32_t number)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(number)}, &result),
                  S_OK);
        return DispatchOf(result);
    }
    static Variant Call(CDispatchObject* on, const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(on->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    // The scene proxy a buffer's finder hands out for a name (kept until the end).
    Variant SceneNamed(CDispatchObject* buffer, const char* name)
    {
        CDispatchObject* scene = DispatchOf(Call(buffer, "SceneByName", {Variant::FromString(QString::fromLatin1(name))}));
        EXPECT_NE(scene, nullptr) << name;
        if (scene)
            scenes.push_back(scene);
        return DispatchValue(scene);
    }
    // The scene a proxy handed out stands for (null for none); the proxy is released.
    static CSceneGraph* SceneOf(const Variant& handed)
    {
        auto* scene = dynamic_cast<CSceneProxy*>(DispatchOf(handed));
        CSceneGraph* found = nullptr;
        if (scene) {
            scene->WithScene([&](CSceneGraph& s) { found = &s; });
            scene->CDispatchObject::Release();
        }
        return found;
    }

    CSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> factoryService{&factory};
    SceneEvents events;
    ScopedService<IPluginEvents> eventsService{&events};
    CFrameBuffer first{nullptr};
    CFrameBuffer second{nullptr};
    ListHost host{&first, &second};
    ScopedService<IFrameBufferHost> hostService{&host};
    CPlayItem* weather = nullptr;
    CPlayItem* news = nullptr;
    CPlayItem* sport = nullptr;
    CPlayItem* elsewhere = nullptr;
    COrviaObject* root = nullptr;
    CDispatchObject* proxy = nullptr;
    CDispatchObject* other = nullptr;
    std::vector<CDispatchObject*> scenes;
};

TEST_F(FrameBufferProxySceneList, ASelectedSceneTakesTheFocusOfItsPlayMap)
{
    const struct
    {
        const char* what;
        Variant scene;
        bool selected;
        CPlayItem* focused; // the scene with the focus afterwards
    } cases[] = {
        {"a canvas scene", SceneNamed(proxy, "News"), true, news},
        {"an overlay scene", SceneNamed(proxy, "Sport"), true, sport},
        {"another buffer's scene", SceneNamed(other, "Elsewhere"), false, sport},
        {"the frame-buffer proxy", DispatchValue(other), false, sport},
        {"a canvas scene again", SceneNamed(proxy, "Weather"), true, weather},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Call(proxy, "SelectScene", {row.scene}).Int64() != 0, row.selected);
        EXPECT_EQ(SceneOf(Call(proxy, "SceneWithFocus")), row.focused->GetScene());
    }
    EXPECT_FALSE(first.GetOutputSelected());
}

TEST_F(FrameBufferProxySceneList, AddSceneMakesANewSceneTheCanvassCurrentOne)
{
    CSceneManager& canvas = *first.GetCanvasSceneManager();
    CSceneGraph* added = SceneOf(Call(proxy, "AddScene"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(canvas.GetCurrentScene(), added) << "the new scene is the canvas's current one";
    EXPECT_EQ(SceneOf(Call(proxy, "SceneWithFocus")), added);
    EXPECT_EQ(first.GetOutputSceneManager()->GetPlayMapSize(), 1) << "the overlay keeps its scene";
}

TEST_F(FrameBufferProxySceneList, DeleteSceneTakesAScenesOutOfItsPlayMap)
{
    CSceneManager& canvas = *first.GetCanvasSceneManager();
    CSceneManager& overlay = *first.GetOutputSceneManager();
    const QString weatherId = QString::number(weather->GetId());
    const Variant weatherScene = SceneNamed(proxy, "Weather");
    const Variant newsScene = SceneNamed(proxy, "News");
    const Variant sportScene = SceneNamed(proxy, "Sport");
    const Variant elsewhereScene = SceneNamed(other, "Elsewhere");
    const struct
    {
        const char* what;
        Variant scene;
        bool deleted;
        int32_t canvasSize;
        int32_t overlaySize;
    } cases[] = {
        {"another buffer's scene", elsewhereScene, false, 2, 1},
        {"one of two on the canvas", weatherScene, true, 1, 1},
        {"a scene that is gone", weatherScene, false, 1, 1},
        // The canvas keeps a message: an empty one takes the last one's place.
        {"the canvas's last scene", newsScene, true, 1, 1},
        {"the overlay's last scene", sportScene, true, 1, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Call(proxy, "DeleteScene", {row.scene}).Int64() != 0, row.deleted);
        EXPECT_EQ(canvas.GetPlayMapSize(), row.canvasSize);
        EXPECT_EQ(overlay.GetPlayMapSize(), row.overlaySize);
    }
    EXPECT_EQ(events.deleted, std::vector<QString>{weatherId}) << "the removed scene's event";
    CSceneGraph* left = canvas.GetCurrentScene();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(SceneOf(Call(proxy, "SceneWithFocus")), left);
    EXPECT_EQ(second.GetCanvasSceneManager()->GetPlayMapSize(), 1);
}

// EndOutput takes the overlay's scenes off the output as their play states
// ask; the canvas keeps its own.
TEST_F(FrameBufferProxySceneList, EndOutputTakesTheOverlaysScenesOff)
{
    sport->SetPlayState(PlayState::kReset, true);
    Call(proxy, "EndOutput");
    EXPECT_EQ(first.GetOutputSceneManager()->GetPlayMapSize(), 0);
    EXPECT_EQ(SceneOf(Call(proxy, "SceneByName", {Variant::FromString(QStringLiteral("Sport"))})), nullptr)
        << "no play map of the buffer holds it";
    EXPECT_EQ(first.GetCanvasSceneManager()->GetPlayMapSize(), 2) << "the canvas keeps its scenes";
}

// SceneByGUID with a true second argument also gives the scene found the
// focus; false, a missing argument or a scene not found leave the focus.
TEST_F(FrameBufferProxySceneList, SceneByGuidSelectsTheSceneFoundWhenAsked)
{
    weather->SetGuidText(QStringLiteral("{W}"));
    sport->SetGuidText(QStringLiteral("{S}"));
    ASSERT_TRUE(Call(proxy, "SelectScene", {SceneNamed(proxy, "News")}).Int64() != 0);
    const struct
    {
        const char* guid;
        Variant select;
        CPlayItem* found;
        CPlayItem* focused;
    } cases[] = {
        {"{S}", Variant::FromBool(false), sport, news},
        {"{S}", Variant::Missing(), sport, news},
        {"{X}", Variant::FromBool(true), nullptr, news},
        {"{S}", Variant::FromBool(true), sport, sport},
        {"{W}", Variant::FromI4(1), weather, weather},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.guid);
        EXPECT_EQ(SceneOf(Call(proxy, "SceneByGUID", {Variant::FromString(QString::fromLatin1(row.guid)), row.select})),
                  row.found ? row.found->GetScene() : nullptr);
        EXPECT_EQ(SceneOf(Call(proxy, "SceneWithFocus")), row.focused->GetScene());
    }
}

} // namespace
