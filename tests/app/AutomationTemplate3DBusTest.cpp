// A bus client reaches a 3D template of the canvas document's scene from a
// template field (the scene's next template after the field), on the
// program with its windows on Qt's offscreen platform and the automation
// server on a session bus of the test's own: it sets the template's
// justification, refuses a code the table lacks, changes its word wrap and
// maximum rows and picks its default language from the installed layouts.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kTemplate3DMethod = 1;
constexpr uint kTemplate3DGet = 2;
constexpr uint kTemplate3DPut = 4;

QString Template3DBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class AutomationTemplate3DBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(AutomationTemplate3DBus, AClientReachesATemplateFromAFieldAndSetsItsLayout)
{
    ASSERT_FALSE(App().IsHeadless());
    {
        CTimelineDoc* document = App().GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* window = new CWindow2D;
        auto* windowNode = new CNode(window, scene, true);
        ASSERT_GE(scene->AddLink(windowNode, nullptr, -1, true), 0);
        tagTemplate0 settings;
        settings.number = 3;
        settings.name = QStringLiteral("Guest");
        settings.placement = {100, 400, 300, 450};
        settings.text = QStringLiteral("Anna Berg");
        ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
        auto* headline = new C3DTemplate;
        auto* headlineNode = new CNode(headline, scene, true);
        headlineNode->SetName(QStringLiteral("Headline"));
        ASSERT_GE(scene->AddLink(headlineNode, nullptr, -1, true), 0);
        orvia::LogFontA font{};
        font.lfHeight = -48;
        font.lfWeight = 400;
        std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
        headline->ApplyDefaultFont(font);
        headline->ReplaceText(QStringLiteral("Breaking news"));

        QDBusConnection client = Connect(QStringLiteral("template3d-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = Template3DBusPath(Invoke(client, root, "ActiveCanvas", kTemplate3DGet, {}));
        const QString sceneObject = Template3DBusPath(Invoke(client, canvas, "Scene", kTemplate3DGet, {}));
        const QString field =
            Template3DBusPath(Invoke(client, sceneObject, "Template", kTemplate3DMethod, {QStringLiteral("Guest")}));
        const QString element = Template3DBusPath(Invoke(client, field, "NextTemplate", kTemplate3DMethod, {}));
        ASSERT_TRUE(element.startsWith(QStringLiteral("/Orvia/Object/"))) << element.toStdString();
        EXPECT_EQ(Value(Invoke(client, element, "Type", kTemplate3DGet, {})).toInt(), 12);
        EXPECT_EQ(Value(Invoke(client, element, "Name", kTemplate3DGet, {})).toString(), QStringLiteral("Headline"));

        ASSERT_EQ(Invoke(client, element, "JustificationX", kTemplate3DPut, {4}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(orvia::justify::Horizontal(headline->GetJustification()), orvia::justify::kRight);
        ASSERT_EQ(Invoke(client, element, "JustificationX", kTemplate3DPut, {3}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, element, "JustificationX", kTemplate3DGet, {})).toInt(), 4);

        ASSERT_EQ(Invoke(client, element, "WordWrap", kTemplate3DPut, {true}).type(), QDBusMessage::ReplyMessage);
        EXPECT_TRUE(headline->GetWordWrap());
        ASSERT_EQ(Invoke(client, element, "MaxRows", kTemplate3DPut, {2}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(headline->GetMaxRows(), 2);

        // English is among the installed layouts whatever the locale: the
        // layout chosen is an English one (primary language 0x09).
        ASSERT_EQ(Invoke(client, element, "SetDefaultLang", kTemplate3DMethod, {QStringLiteral("en")}).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(headline->GetPara()->GetKeyboardLayout() & 0x3FFu, 0x09u);
    }
    EXPECT_EQ(EndProgram(), 0);
    CCharacterPrimitive::ClearDefaultFontData();
}

} // namespace
