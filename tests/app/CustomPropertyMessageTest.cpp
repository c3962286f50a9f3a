// Custom properties in the running program: the application installs the
// property store at start-up, so that every play item's scene keeps its
// objects' properties, a saved message carries them and opens with them
// again; an FBX-imported scene, whose record is found by the GUID kept in
// the scene's properties, opens bound again. At shutdown the store goes.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/ports/PluginProperties.h"
#include "models3d/fbx/FBXParser.h"
#include "models3d/ports/FbxImportHost.h"
#include "models3d/ports/PropertyDefinitions.h"
#include "plugins/properties/PluginPropertyService.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PropertyManagerFactory.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace custom_property_message_test {

const QString kNs = QStringLiteral("Acme.Plugin::Data");

CPrimitive* FirstOfType(CSceneGraph& scene, int32_t type)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == type) {
            return node->GetPrimitive();
        }
    }
    return nullptr;
}

int BoundNodes(CSceneGraph* scene)
{
    int bound = 0;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        bound += CFBXParser::ExternalNode(node) ? 1 : 0;
    }
    return bound;
}

QString SceneGuid(CSceneGraph* scene)
{
    orvia::Variant guid;
    CPrimitive* light = scene ? scene->GetGlobalLight() : nullptr;
    return light && light->GetInternalProperty(QStringLiteral("FBXSceneGUID"), &guid, 0) ? guid.String() : QString();
}

TEST(OrviaAppCustomProperties, AMessagesObjectsKeepTheirPropertiesThroughSaveAndOpen)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    const QString empty = QString::fromStdString(dir.file("00000001.orv"));
    std::ofstream(empty.toStdString(), std::ios::binary).close();
    const QString saved = QString::fromStdString(dir.file("00000002.orv"));
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(orvia::Service<orvia::IPropertyManagerFactory>(), nullptr);
        ASSERT_NE(orvia::Service<orvia::IPluginProperties>(), nullptr);
        auto* definitions =
            dynamic_cast<orvia::plugins::CPluginPropertyService*>(orvia::Service<orvia::IPropertyDefinitions>());
        ASSERT_NE(definitions, nullptr);
        ASSERT_NE(definitions->FindDefinition(QStringLiteral("Pixel Aspect")), nullptr)
            << "the standard properties are defined at start-up";
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->GetPropertyManager(), nullptr) << "the play item's store";
        std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
        ASSERT_NE(made, nullptr);
        CPrimitive* image = made.release();
        ASSERT_GE(scene->AddLink(new CNode(image, scene, true), nullptr, -1, true), 0);
        ASSERT_TRUE(image->SetPropertyValue(kNs, QStringLiteral("speed"), orvia::Variant::FromI4(7), -1));
        ASSERT_TRUE(image->SetPropertyValue(kNs, QStringLiteral("label"), orvia::Variant::FromString(QStringLiteral("on")), -1));
        ASSERT_TRUE(image->SetInternalProperty(QStringLiteral("_Note"), orvia::Variant::FromI4(3), 0));
        ASSERT_TRUE(document->SaveMessage(saved));

        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        ASSERT_EQ(FirstOfType(*document->GetCurrentScene(), orvia::ptype::Image2D), nullptr);
        ASSERT_EQ(app.OpenDocumentFileW(saved, true), COrviaApp::OpenResult::Document);
        CSceneGraph* opened = document->GetCurrentScene();
        ASSERT_NE(opened, nullptr);
        CPrimitive* loaded = FirstOfType(*opened, orvia::ptype::Image2D);
        ASSERT_NE(loaded, nullptr);
        orvia::Variant speed;
        ASSERT_TRUE(loaded->GetPropertyValue(kNs, QStringLiteral("speed"), &speed, -1));
        EXPECT_EQ(speed.Int64(), 7);
        orvia::Variant label;
        ASSERT_TRUE(loaded->GetPropertyValue(kNs, QStringLiteral("label"), &label, -1));
        EXPECT_EQ(label.String(), QStringLiteral("on"));
        orvia::Variant note;
        ASSERT_TRUE(loaded->GetInternalProperty(QStringLiteral("_Note"), &note, 0));
        EXPECT_EQ(note.Int64(), 3);
        EXPECT_EQ(definitions->FindDefinition(QStringLiteral("Depth Test")), nullptr)
            << "the render options stood only while the message's objects were read";
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_EQ(orvia::Service<orvia::IPropertyManagerFactory>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IPluginProperties>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IPropertyDefinitions>(), nullptr);
}

TEST(OrviaAppFbxSceneProperties, AnImportedFbxSceneTravelsInTheSavedMessage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine;
    orvia::test::TempDir dir;
    const QString empty = QString::fromStdString(dir.file("00000001.orv"));
    std::ofstream(empty.toStdString(), std::ios::binary).close();
    const QString saved = QString::fromStdString(dir.file("00000002.orv"));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    orvia::IFbxImportHost* host = orvia::Service<orvia::IFbxImportHost>();
    ASSERT_NE(host, nullptr);
    CSceneGraph* scene = host->GetTargetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(app.OpenDocumentFileW(QStringLiteral("/usr/share/assimp/models/FBX/box.fbx"), false),
              COrviaApp::OpenResult::Nothing);
    ASSERT_NE(CFBXParser::SceneOf(scene), nullptr);
    const QString guid = SceneGuid(scene);
    ASSERT_FALSE(guid.isEmpty()) << "the scene's properties name its FBX scene";
    const int bound = BoundNodes(scene);
    ASSERT_GT(bound, 0);
    ASSERT_TRUE(document->SaveMessage(saved));

    ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
    EXPECT_TRUE(SceneGuid(document->GetCurrentScene()).isEmpty());
    ASSERT_EQ(app.OpenDocumentFileW(saved, true), COrviaApp::OpenResult::Document);
    CSceneGraph* opened = document->GetCurrentScene();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(SceneGuid(opened), guid);
    EXPECT_NE(CFBXParser::SceneOf(opened), nullptr);
    EXPECT_EQ(BoundNodes(opened), bound);
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace custom_property_message_test
