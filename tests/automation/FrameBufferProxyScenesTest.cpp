// The frame-buffer proxy's scenes as scripts reach them: the scene on the
// buffer, the finders by id, name, file, description and GUID (the overlay
// play map before the main one) and the list of the play maps' scenes, with
// scene proxies from a faked scene proxy factory; without the factory every
// finder answers null and the list is empty.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/SceneProxyFactory.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/AutomationProxy.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A scene proxy as the scene proxies will be: a dispatch object and the
// scene's automation proxy.
class FakeSceneProxy : public CDispatchObject, public IAutomationProxy
{
public:
    explicit FakeSceneProxy(CSceneGraph& scene) : scene(&scene) {}
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSceneProxy"; }
    void Release() override { CDispatchObject::Release(); }

    CSceneGraph* scene;
};

class FakeSceneProxyFactory : public ISceneProxyFactory
{
public:
    IAutomationProxy* CreateSceneProxy(CSceneGraph& scene) override { return new FakeSceneProxy(scene); }
};

class SceneBufferHost : public IFrameBufferHost
{
public:
    explicit SceneBufferHost(CFrameBuffer* buffer) { buffers[1] = buffer; }
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        const auto found = buffers.find(number);
        return found == buffers.end() ? nullptr : found->second;
    }
    int32_t CurrentFrameBufferNumber() const override { return current; }
    bool HasMainFrame() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override { ++stopRequests; }

    int stopRequests = 0;
    std::map<int32_t, CFrameBuffer*> buffers;
    int32_t current = 1;
};

CPlayItem* NamedItem(const char* name, const char* path, const char* guid)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->GetScene()->SetMessageName(QString::fromLatin1(name));
    item->SetFilePath(QString::fromLatin1(path));
    item->SetGuidText(QString::fromLatin1(guid));
    return item;
}

// FB1 with "Weather" and "News" in its main (canvas) play map and "News"
// again and "Sport" in its overlay (output) play map.
class FrameBufferProxyScenesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buffer.SetNumber(1);
        weather = NamedItem("Weather", "/shows/00000012.orv", "{A}");
        mainNews = NamedItem("News", "/shows/news.orv", "{B}");
        overlayNews = NamedItem("News", "/air/news.orv", "{C}");
        sport = NamedItem("Sport", "/air/sport.orv", "{D}");
        ASSERT_TRUE(buffer.GetCanvasSceneManager()->AddToPlayMap(weather, nullptr));
        ASSERT_TRUE(buffer.GetCanvasSceneManager()->AddToPlayMap(mainNews, nullptr));
        ASSERT_TRUE(buffer.GetOutputSceneManager()->AddToPlayMap(overlayNews, nullptr));
        ASSERT_TRUE(buffer.GetOutputSceneManager()->AddToPlayMap(sport, nullptr));
        root = new COrviaObject();
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
                  S_OK);
        proxy = DispatchOf(result);
        ASSERT_NE(proxy, nullptr);
    }
    void TearDown() override
    {
        proxy->Release();
        root->Release();
    }
    Variant Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    // The scene a finder's proxy stands for (null for none); the proxy is released.
    CSceneGraph* Found(const char* finder, const QString& text)
    {
        auto* found = static_cast<FakeSceneProxy*>(DispatchOf(Call(finder, {Variant::FromString(text)})));
        if (!found)
            return nullptr;
        CSceneGraph* scene = found->scene;
        found->CDispatchObject::Release();
        return scene;
    }
    // The scenes a Scenes list stands for, in order; the proxies are released.
    std::vector<CSceneGraph*> Listed(Variant options)
    {
        const Variant list = Call("Scenes", {std::move(options)});
        EXPECT_EQ(list.Type(), VT_ARRAY | VT_VARIANT);
        std::vector<CSceneGraph*> scenes;
        for (const Variant& element : list.Array()) {
            auto* found = static_cast<FakeSceneProxy*>(DispatchOf(element));
            scenes.push_back(found->scene);
            found->CDispatchObject::Release();
        }
        return scenes;
    }

    CFrameBuffer buffer{nullptr};
    SceneBufferHost host{&buffer};
    ScopedService<IFrameBufferHost> hostService{&host};
    CPlayItem* weather = nullptr;
    CPlayItem* mainNews = nullptr;
    CPlayItem* overlayNews = nullptr;
    CPlayItem* sport = nullptr;
    COrviaObject* root = nullptr;
    CDispatchObject* proxy = nullptr;
};

TEST_F(FrameBufferProxyScenesTest, WithoutSceneProxiesFindersAnswerNullAndTheListIsEmpty)
{
    EXPECT_EQ(Found("SceneByName", QStringLiteral("Weather")), nullptr);
    EXPECT_EQ(Found("SceneByID", QString::number(weather->GetId())), nullptr);
    Variant result;
    EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Scene"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(DispatchOf(result), nullptr);
    EXPECT_TRUE(Listed(Variant::FromI4(0)).empty()) << "an empty list, not an empty value";
}

TEST_F(FrameBufferProxyScenesTest, FindersLookInTheOverlayPlayMapFirst)
{
    FakeSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> service(&factory);
    const QString id = QString::number(weather->GetId());
    const struct
    {
        const char* finder;
        QString text;
        CPlayItem* item;
    } cases[] = {
        {"SceneByID", id, weather},
        {"SceneByID", id + QStringLiteral("abc"), weather}, // the digits it begins with
        {"SceneByID", QStringLiteral("abc"), nullptr},      // id 0: no item has it
        {"SceneByName", QStringLiteral("News"), overlayNews},
        {"SceneByName", QStringLiteral("news"), nullptr}, // exact, with case
        {"SceneByName", QStringLiteral("Weather"), weather},
        {"SceneByFilename", QStringLiteral("/air/sport.orv"), sport},
        {"SceneByFilename", QStringLiteral("12"), weather}, // its number, written with 8 digits
        {"SceneByDescription", QStringLiteral("Untitled"), overlayNews},
        {"SceneByGUID", QStringLiteral("{B}"), mainNews},
        {"SceneByGUID", QStringLiteral("{b}"), nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.finder) + " " + row.text.toStdString());
        EXPECT_EQ(Found(row.finder, row.text), row.item ? row.item->GetScene() : nullptr);
    }
}

TEST_F(FrameBufferProxyScenesTest, ScenesListsThePlayMapsTheOptionsChoose)
{
    FakeSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> service(&factory);
    const std::vector<CSceneGraph*> main = {weather->GetScene(), mainNews->GetScene()};
    const std::vector<CSceneGraph*> overlay = {overlayNews->GetScene(), sport->GetScene()};
    std::vector<CSceneGraph*> both = main;
    both.insert(both.end(), overlay.begin(), overlay.end());
    const struct
    {
        Variant options;
        std::vector<CSceneGraph*> scenes;
    } cases[] = {
        {Variant::Missing(), both},
        {Variant::FromI4(0), both},
        {Variant::FromI4(2), overlay},
        {Variant::FromI4(1), main},
        {Variant::FromString(QStringLiteral("2")), overlay},
        {Variant::FromI4(102), {}}, // the scenes' own proxies: these scenes keep none
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Listed(row.options), row.scenes);
    }
    EXPECT_EQ(host.stopRequests, 0);

    // A scene's own proxy is listed with a reference of the list's.
    auto* own = new FakeSceneProxy(*sport->GetScene());
    sport->GetScene()->SetProxy(own);
    EXPECT_EQ(Listed(Variant::FromI4(202)), (std::vector<CSceneGraph*>{sport->GetScene()}));
    EXPECT_EQ(host.stopRequests, 1) << "200 and above also stop the current frame buffer";
    EXPECT_EQ(own->AddRef(), 2u) << "the scene still holds its own proxy";
    own->CDispatchObject::Release();

    Variant result;
    EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Scenes"), DISPATCH_METHOD,
                                  {Variant::FromString(QStringLiteral("abc"))}, &result),
              S_OK);
    EXPECT_EQ(result.Type(), VT_EMPTY) << "options that do not convert give the empty result";
}

// The root object's GetScene: the play item with the id on the current
// frame buffer first, then on frame buffers 0 to 4; an id that only frame
// buffer 6 plays is not found.
TEST_F(FrameBufferProxyScenesTest, TheRootFindsAScenesByItsIdOnTheFrameBuffers)
{
    FakeSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> service(&factory);
    CFrameBuffer second{nullptr};
    CFrameBuffer sixth{nullptr};
    CPlayItem* elsewhere = NamedItem("Elsewhere", "/e.orv", "{E}");
    CPlayItem* far = NamedItem("Far", "/f.orv", "{F}");
    ASSERT_TRUE(second.GetCanvasSceneManager()->AddToPlayMap(elsewhere, nullptr));
    ASSERT_TRUE(sixth.GetCanvasSceneManager()->AddToPlayMap(far, nullptr));
    host.buffers[2] = &second;
    host.buffers[6] = &sixth;
    host.current = 2;
    const struct
    {
        int32_t id;
        CPlayItem* item;
    } cases[] = {
        {elsewhere->GetId(), elsewhere},
        {sport->GetId(), sport},
        {weather->GetId(), weather},
        {far->GetId(), nullptr},
        {-5, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("GetScene"), DISPATCH_METHOD, {Variant::FromI4(row.id)}, &result),
                  S_OK);
        auto* found = static_cast<FakeSceneProxy*>(DispatchOf(result));
        EXPECT_EQ(found ? found->scene : nullptr, row.item ? row.item->GetScene() : nullptr);
        if (found)
            found->CDispatchObject::Release();
    }
}

// The message on the buffer is the current item of the play map in use:
// the overlay's while the output is selected, else the main one's.
TEST_F(FrameBufferProxyScenesTest, MessagePathAndNumberAreThoseOfThePlayMapInUse)
{
    const struct
    {
        bool overlay;
        CPlayItem* item;
        const char* path; // given to the item first; null: its own
        const char* messagePath;
        int64_t number;
    } cases[] = {
        {false, weather, nullptr, "/shows/00000012.orv", 12},
        {false, mainNews, nullptr, "/shows/news.orv", -1},
        {true, sport, nullptr, "/air/sport.orv", -1},
        {true, overlayNews, "/air/0042.orv", "/air/0042.orv", 42},
        {false, weather, "/shows/12ab.orv", "/shows/12ab.orv", -1},
        {false, weather, "/shows/99999999999.orv", "/shows/99999999999.orv", -1},
        {false, weather, "", "", -1}, // never saved
    };
    for (const auto& row : cases) {
        CPlayItem* item = row.item;
        SCOPED_TRACE(row.messagePath);
        if (row.path)
            item->SetFilePath(QString::fromLatin1(row.path));
        buffer.SetOutputSelected(row.overlay);
        CSceneManager* manager = row.overlay ? buffer.GetOutputSceneManager() : buffer.GetCanvasSceneManager();
        ASSERT_TRUE(manager->SelectItem(item, false));
        Variant result;
        ASSERT_EQ(proxy->InvokeByName(QStringLiteral("MessagePath"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        EXPECT_EQ(result.String(), QString::fromLatin1(row.messagePath));
        ASSERT_EQ(proxy->InvokeByName(QStringLiteral("MessageNumber"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        EXPECT_EQ(result.Int64(), row.number);
    }
}

// The scene for update: the overlay's message of the same name with an
// "Update Out" transition, for a main current item with "Update In".
TEST_F(FrameBufferProxyScenesTest, SceneForUpdateIsTheOverlaySceneTheMainItemUpdates)
{
    FakeSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> service(&factory);
    test::ListTransformEventsScope transforms;
    const auto item = [&](const char* name, const char* transition) {
        CPlayItem* made = NamedItem(name, "/air/score.orv", "{S}");
        if (transition)
            transforms.Last()->lists[QString::fromLatin1(transition)];
        return made;
    };
    CPlayItem* plainScore = item("Score", nullptr); // on air without an update out
    CPlayItem* oldScore = item("Score", "Update Out");
    CPlayItem* otherOut = item("Weather", "Update Out"); // another message's
    for (CPlayItem* onAir : {plainScore, otherOut, oldScore})
        ASSERT_TRUE(buffer.GetOutputSceneManager()->AddToPlayMap(onAir, nullptr));
    CPlayItem* newScore = item("Score", "Update In");
    CPlayItem* newWithoutIn = item("Score", nullptr);
    for (CPlayItem* next : {newScore, newWithoutIn})
        ASSERT_TRUE(buffer.GetCanvasSceneManager()->AddToPlayMap(next, nullptr));

    const struct
    {
        CPlayItem* current;
        CPlayItem* found;
    } cases[] = {
        {newScore, oldScore},
        {newWithoutIn, nullptr},
        {weather, nullptr},
    };
    for (const auto& row : cases) {
        ASSERT_TRUE(buffer.GetCanvasSceneManager()->SelectItem(row.current, false));
        auto* found = static_cast<FakeSceneProxy*>(DispatchOf(Call("SceneForUpdate", {})));
        EXPECT_EQ(found ? found->scene : nullptr, row.found ? row.found->GetScene() : nullptr);
        if (found)
            found->CDispatchObject::Release();
    }
}

} // namespace
