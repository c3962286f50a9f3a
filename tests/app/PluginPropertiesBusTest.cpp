// A bus client reaches an element's custom properties in the running
// program: the automation server on a session bus of the test's own, the
// program with its windows on Qt's offscreen platform. The client registers
// a namespace of two properties for 2D objects, reads and sets the logo's
// "Colour" through Element(...).Properties("Acme::Look").Value(...), the
// message is saved and read again and keeps it; after SetPropertyManager 2
// the canvas save writes frame buffer 2's properties instead, and after
// SetPropertyManager -1 its own again (both put as properties).

#include "app/OrviaApp.h"
#include "automation/ports/AlternatePropertyManager.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/PrimitivePlugins.h"
#include "support/app/InProcessProgram.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kPropertiesBusMethod = 1;
constexpr uint kPropertiesBusGet = 2;
constexpr uint kPropertiesBusPut = 4;

QString PropertiesBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

CPrimitive* PropertiesBusAddLogo(CSceneGraph& scene)
{
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    CPrimitive* image = made.release();
    auto* node = new CNode(image, &scene, true);
    node->SetName(QStringLiteral("Logo"));
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    return image;
}

// The logo's namespace face on the canvas, through the scene proxy.
QString PropertiesBusLogoLook(QDBusConnection& client, const QString& root)
{
    const QString canvas = PropertiesBusPath(Invoke(client, root, "ActiveCanvas", kPropertiesBusGet, {}));
    const QString scene = PropertiesBusPath(Invoke(client, canvas, "Scene", kPropertiesBusGet, {}));
    const QString node =
        PropertiesBusPath(Invoke(client, scene, "Element", kPropertiesBusMethod, {QStringLiteral("Logo")}));
    const QString element = PropertiesBusPath(Invoke(client, node, "Element", kPropertiesBusMethod, {-1}));
    return PropertiesBusPath(
        Invoke(client, element, "Properties", kPropertiesBusMethod, {QStringLiteral("Acme::Look")}));
}

QString PropertiesBusColour(QDBusConnection& client, const QString& look)
{
    return Value(Invoke(client, look, "Value", kPropertiesBusGet, {QStringLiteral("Colour")})).toString();
}

class PluginPropertiesBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(PluginPropertiesBus, AnElementsPropertyValueTravelsWithTheMessageAndTheAlternateManagersSave)
{
    ASSERT_NE(orvia::Service<orvia::IPluginHost>(), nullptr) << "the plug-in host, installed at start-up";
    ASSERT_NE(orvia::Service<orvia::IAutomationRootFactory>(), nullptr);
    ASSERT_NE(orvia::Service<orvia::automation::IAlternatePropertyManager>(), nullptr);
    {
        orvia::test::TempDir dir;
        const QString empty = QString::fromStdString(dir.file("00000001.orv"));
        std::ofstream(empty.toStdString(), std::ios::binary).close();
        const QString saved = QString::fromStdString(dir.file("00000002.orv"));
        const QString alternate = QString::fromStdString(dir.file("00000003.orv"));
        CTimelineDoc* document = App().GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(App().OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        PropertiesBusAddLogo(*document->GetCurrentScene());

        QDBusConnection client = Connect(QStringLiteral("properties-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        for (const auto& [property, fallback] : {std::pair{"Colour", "red"}, std::pair{"Speed", "5"}}) {
            ASSERT_EQ(Invoke(client, root, "RegisterObjectProperty", kPropertiesBusMethod,
                             {QStringLiteral("Acme::Look"), QString::fromLatin1(property), 0,
                              QString::fromLatin1(fallback), QStringLiteral("Orvia2DObject"), QString()})
                          .type(),
                      QDBusMessage::ReplyMessage);
        }

        // The registered default, a value put, the message saved and read again.
        const QString look = PropertiesBusLogoLook(client, root);
        EXPECT_EQ(PropertiesBusColour(client, look), QStringLiteral("red"));
        ASSERT_EQ(Invoke(client, look, "Value", kPropertiesBusPut, {QStringLiteral("Colour"), QStringLiteral("blue")}).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, look, "GetValue", kPropertiesBusMethod, {QStringLiteral("Speed")})).toString(),
                  QStringLiteral("5"));
        ASSERT_TRUE(document->SaveMessage(saved));
        ASSERT_EQ(App().OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        ASSERT_EQ(App().OpenDocumentFileW(saved, true), COrviaApp::OpenResult::Document);
        EXPECT_EQ(PropertiesBusColour(client, PropertiesBusLogoLook(client, root)), QStringLiteral("blue"));
        EXPECT_EQ(PropertiesBusColour(client, look), QStringLiteral("blue"))
            << "the face a client kept holds its namespace after the read replaced it";
        // The node's own Properties finds a namespace its object holds and
        // adds none: one it does not hold answers Nothing.
        const QString canvas = PropertiesBusPath(Invoke(client, root, "ActiveCanvas", kPropertiesBusGet, {}));
        const QString scene = PropertiesBusPath(Invoke(client, canvas, "Scene", kPropertiesBusGet, {}));
        const QString logo = PropertiesBusPath(Invoke(client, scene, "Element", kPropertiesBusMethod, {QStringLiteral("Logo")}));
        EXPECT_EQ(PropertiesBusColour(client, PropertiesBusPath(Invoke(client, logo, "Properties", kPropertiesBusMethod,
                                                                       {QStringLiteral("Acme::Look")}))),
                  QStringLiteral("blue"));
        for (int asked = 0; asked < 2; ++asked)
            EXPECT_EQ(PropertiesBusPath(Invoke(client, logo, "Properties", kPropertiesBusMethod, {QStringLiteral("Acme::Unheld")})),
                      QStringLiteral("/"))
                << "asked " << asked + 1 << " times";

        // Another frame buffer holds the same message with another colour:
        // while it is the alternate, the canvas save writes its properties.
        const int32_t canvasNumber = document->GetFrameBufferNumber();
        const int32_t other = canvasNumber == 1 ? 0 : 1;
        document->ActivateFrameBuffer(other, 0);
        ASSERT_EQ(document->GetFrameBufferNumber(), other) << "the program's other frame buffer";
        ASSERT_EQ(App().OpenDocumentFileW(saved, true), COrviaApp::OpenResult::Document);
        ASSERT_EQ(Invoke(client, PropertiesBusLogoLook(client, root), "SetValue", kPropertiesBusMethod,
                         {QStringLiteral("Colour"), QStringLiteral("green")})
                      .type(),
                  QDBusMessage::ReplyMessage);
        document->ActivateFrameBuffer(canvasNumber, 0);
        ASSERT_EQ(document->GetFrameBufferNumber(), canvasNumber);
        EXPECT_EQ(PropertiesBusColour(client, PropertiesBusLogoLook(client, root)), QStringLiteral("blue"));
        const QDBusMessage chosen = Invoke(client, root, "SetPropertyManager", kPropertiesBusPut, {other});
        ASSERT_EQ(chosen.type(), QDBusMessage::ReplyMessage) << chosen.errorMessage().toStdString();
        ASSERT_TRUE(document->SaveMessage(alternate));
        ASSERT_EQ(Invoke(client, root, "SetPropertyManager", kPropertiesBusPut, {-1}).type(),
                  QDBusMessage::ReplyMessage);
        ASSERT_EQ(App().OpenDocumentFileW(alternate, true), COrviaApp::OpenResult::Document);
        EXPECT_EQ(PropertiesBusColour(client, PropertiesBusLogoLook(client, root)), QStringLiteral("green"));
        EXPECT_EQ(Log().Count("KOVA", "Saving the plug-in properties of the alternate property manager"), 1u);
    }
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::IPluginHost>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IAutomationRootFactory>(), nullptr);
}

} // namespace
