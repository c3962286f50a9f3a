// The scene's full-screen 2D text switch as an automation client sets it:
// the write-only FullScreen2DText of the scene proxy the factory makes
// stores the value made 0 or 1, logs its entry line and cannot be read.

#include "automation/appproxies/SceneProxies.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {
namespace {

using automation::CSceneProxyFactory;

class SceneProxyFullScreen : public SceneTest
{
protected:
    HRESULT Put(CDispatchObject* proxy, const Variant& value)
    {
        return proxy->InvokeByName(QStringLiteral("FullScreen2DText"), DISPATCH_PROPERTYPUT, {value}, nullptr);
    }

    CSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> factoryService{&factory};
};

TEST_F(SceneProxyFullScreen, TheSwitchIsOffUntilAClientSetsItAndHoldsZeroOrOne)
{
    auto scene = std::make_unique<CSceneGraph>(false);
    EXPECT_EQ(scene->GetFullScreen2DText(), 0);
    CDispatchObject* proxy = automation::NewSceneProxy(scene.get());
    ASSERT_NE(proxy, nullptr);
    struct Case
    {
        Variant value;
        uint8_t stored;
    };
    const Case cases[] = {
        {Variant::FromBool(true), 1},
        {Variant::FromI4(0), 0},
        {Variant::FromI4(7), 1},
        {Variant::FromBool(false), 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Put(proxy, c.value), S_OK);
        EXPECT_EQ(scene->GetFullScreen2DText(), c.stored);
        const std::string entry = QString::asprintf("CSceneProxy::FullScreen2DText(this:%p,fullScreen=%u)",
                                                    static_cast<void*>(proxy), unsigned{c.stored})
                                      .toStdString();
        bool logged = false;
        for (const std::string& line : log.Lines("KOVA"))
            logged = logged || line.find(entry) != std::string::npos;
        EXPECT_TRUE(logged) << entry;
    }
    Variant read;
    EXPECT_NE(proxy->InvokeByName(QStringLiteral("FullScreen2DText"), DISPATCH_PROPERTYGET, {}, &read), S_OK)
        << "the switch is write-only";
    proxy->Release();
}

} // namespace
} // namespace orvia::test
