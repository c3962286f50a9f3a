// The running program's automation element services: the text windows'
// element proxy maker, the canvas view as the element proxies reach it and
// the metadata namespaces are installed at start-up and withdrawn at exit;
// a text window of the canvas document's scene hands out its plain element.

#include "app/OrviaApp.h"

#include "automation/ports/ElementCanvas.h"
#include "automation/ports/MetadataNamespaces.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "text/ports/ElementProxyMaker.h"
#include "text/window/Window2D.h"

#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(OrviaAppElementProxies, TheElementServicesLiveFromStartUpToExit)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(orvia::Service<orvia::IElementProxyMaker>(), nullptr);
    ASSERT_NE(orvia::Service<orvia::automation::IElementCanvas>(), nullptr);
    EXPECT_NE(orvia::Service<orvia::automation::IMetadataNamespaces>(), nullptr);

    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* window = new CWindow2D;
    auto* node = new CNode(window, scene, true);
    node->SetName(QStringLiteral("Lower third"));
    const int32_t id = scene->AddLink(node, nullptr, 4242, true);
    ASSERT_EQ(id, 4242);

    auto* element = dynamic_cast<orvia::CDispatchObject*>(window->GetCurrentElementDispatch());
    ASSERT_NE(element, nullptr);
    orvia::Variant result;
    ASSERT_EQ(element->InvokeByName(QStringLiteral("Name"), orvia::DISPATCH_PROPERTYGET, {}, &result), orvia::S_OK);
    EXPECT_EQ(result.String(), QStringLiteral("Lower third"));
    ASSERT_EQ(element->InvokeByName(QStringLiteral("Update"), orvia::DISPATCH_METHOD, {}, &result), orvia::S_OK);
    element->Release();

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::IElementProxyMaker>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::automation::IElementCanvas>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::automation::IMetadataNamespaces>(), nullptr);
}

} // namespace
