// A bus client edits a template field of the canvas document's scene: the
// program with its windows on Qt's offscreen platform and the automation
// server on a session bus of the test's own. The client takes the active
// canvas's scene, the field by its name and by its number, widens it, sets
// its justification in one batch and replaces its text; the field in the
// document changes accordingly, and a field the scene lacks is null. Then
// it walks the fields, copies one into the other and changes the face,
// and reaches the field's window as a node object that counts and adds rows.
// Played to air, the copy is on air in its new face: the field's row of ink
// starts where the source's does, the same text, and is wider than the
// source's in the old face.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "platform/egl/EglContext.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kFieldMethod = 1;
constexpr uint kFieldGet = 2;
constexpr uint kFieldPut = 4;

QString FieldBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class AutomationFieldBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(AutomationFieldBus, AClientWidensAFieldSetsItsJustificationAndItsText)
{
    ASSERT_FALSE(App().IsHeadless());
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* window = new CWindow2D;
    auto* node = new CNode(window, scene, true);
    node->SetName(QStringLiteral("Lower third"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    tagTemplate0 settings;
    settings.number = 5;
    settings.name = QStringLiteral("Guest");
    settings.placement = {100, 400, 300, 450};
    settings.justification = 2;
    settings.text = QStringLiteral("Anna Berg");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* field = element->RowBased();
    window->SetViewScales(1.0f, 1.0f);

    QDBusConnection client = Connect(QStringLiteral("field-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = FieldBusPath(Invoke(client, root, "ActiveCanvas", kFieldGet, {}));
    const QString sceneObject = FieldBusPath(Invoke(client, canvas, "Scene", kFieldGet, {}));
    ASSERT_TRUE(sceneObject.startsWith(QStringLiteral("/Orvia/Object/"))) << sceneObject.toStdString();

    const QString byName = FieldBusPath(Invoke(client, sceneObject, "Template", kFieldMethod, {QStringLiteral("Guest")}));
    ASSERT_TRUE(byName.startsWith(QStringLiteral("/Orvia/Object/"))) << "the field is found by its name";
    EXPECT_EQ(Value(Invoke(client, byName, "Region", kFieldGet, {})).toInt(), 1);
    const QString byNumber = FieldBusPath(Invoke(client, sceneObject, "SelectedTemplate", kFieldMethod, {5}));
    EXPECT_EQ(Value(Invoke(client, byNumber, "Name", kFieldGet, {})).toString(), QStringLiteral("Guest"));
    EXPECT_EQ(FieldBusPath(Invoke(client, sceneObject, "SelectedTemplate", kFieldMethod, {6})), QStringLiteral("/"));

    ASSERT_EQ(Invoke(client, byName, "Width", kFieldPut, {300}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(field->Element()->Width(), 300);
    EXPECT_EQ(Value(Invoke(client, byNumber, "Width", kFieldGet, {})).toInt(), 300);

    const QString batch = FieldBusPath(Invoke(client, byName, "OrviaProperties", kFieldGet, {}));
    ASSERT_EQ(Invoke(client, batch, "Justification", kFieldPut, {4}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(field->Justification(), 2) << "not before EndUpdate";
    ASSERT_EQ(Invoke(client, batch, "EndUpdate", kFieldMethod, {}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(field->Justification(), 4);

    const QString text = FieldBusPath(Invoke(client, byName, "Text", kFieldGet, {}));
    EXPECT_EQ(Value(Invoke(client, text, "Text", kFieldGet, {})).toString(), QStringLiteral("Anna Berg"));
    ASSERT_EQ(Invoke(client, text, "Text", kFieldPut, {QStringLiteral("Carl Dahl")}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Carl Dahl"));

    // A second field: the walk goes round both, a copy takes the other's
    // text by its number, and the field's face changes through its font.
    tagTemplate0 credit;
    credit.number = 7;
    credit.name = QStringLiteral("Credit");
    credit.placement = {100, 460, 300, 500};
    credit.text = QStringLiteral("Photo: Eva Falk");
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&credit), nullptr);
    const QString next = FieldBusPath(Invoke(client, byName, "NextTemplate", kFieldMethod, {}));
    EXPECT_EQ(Value(Invoke(client, next, "Name", kFieldGet, {})).toString(), QStringLiteral("Credit"));
    const QString round = FieldBusPath(Invoke(client, next, "NextTemplate", kFieldMethod, {}));
    EXPECT_EQ(Value(Invoke(client, round, "Name", kFieldGet, {})).toString(), QStringLiteral("Guest"))
        << "after the last field the first";
    EXPECT_TRUE(Value(Invoke(client, byName, "CopyContents", kFieldMethod, {7})).toBool());
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Photo: Eva Falk"));
    EXPECT_FALSE(Value(Invoke(client, byName, "CopyContents", kFieldMethod, {5})).toBool()) << "itself";
    const QString font = FieldBusPath(Invoke(client, text, "Font", kFieldGet, {}));
    ASSERT_EQ(Invoke(client, font, "Name", kFieldPut, {QStringLiteral("DejaVu Sans")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_STREQ(field->Font().lfFaceName, "DejaVu Sans");
    EXPECT_EQ(Value(Invoke(client, text, "Text", kFieldGet, {})).toString(), QStringLiteral("Photo: Eva Falk"));

    // The field's window as a node object: its rows, and a row added by
    // the canvas view's Insert Row once the window is the view's.
    const QString windowNode = FieldBusPath(Invoke(client, byName, "TextWindow", kFieldMethod, {}));
    ASSERT_TRUE(windowNode.startsWith(QStringLiteral("/Orvia/Object/"))) << windowNode.toStdString();
    EXPECT_EQ(Value(Invoke(client, windowNode, "Name", kFieldGet, {})).toString(), QStringLiteral("Lower third"));
    CPelmar2dCGDLObject& rows = window->LegacyWindow().DLObject();
    const int before = rows.GetNumberOfRows();
    EXPECT_EQ(Value(Invoke(client, windowNode, "RowCount", kFieldGet, {})).toInt(), before);
    EXPECT_NE(Invoke(client, windowNode, "Justify", kFieldGet, {}).type(), QDBusMessage::ReplyMessage)
        << "Justify is write-only";
    ASSERT_EQ(Invoke(client, byName, "SetActive", kFieldMethod, {}).type(), QDBusMessage::ReplyMessage);
    const QString added = FieldBusPath(Invoke(client, windowNode, "AddRow", kFieldMethod, {}));
    EXPECT_TRUE(added.startsWith(QStringLiteral("/Orvia/Object/"))) << "the new current row";
    EXPECT_EQ(rows.GetNumberOfRows(), before + 1);
    EXPECT_EQ(Value(Invoke(client, windowNode, "RowCount", kFieldGet, {})).toInt(), before + 1);
    // The new row's font is the window's typing font.
    const QString rowText = FieldBusPath(Invoke(client, added, "Text", kFieldGet, {}));
    const QString rowFont = FieldBusPath(Invoke(client, rowText, "Font", kFieldGet, {}));
    ASSERT_EQ(Invoke(client, rowFont, "Name", kFieldPut, {QStringLiteral("DejaVu Serif")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_STREQ(rows.CurrentFont().lfFaceName, "DejaVu Serif");
    EXPECT_EQ(FieldBusPath(Invoke(client, rowText, "CharsRect", kFieldMethod | kFieldGet, {0})), QStringLiteral("/"))
        << "the new row is empty";
}

// The face the copy is given: a fixed-pitch face, far wider than the
// field's proportional default for the same text.
constexpr char kFieldBusWideFace[] = "DejaVu Sans Mono";

class AutomationFieldBusOnAir : public orvia::test::ProgramOnBusTest
{
};

TEST_F(AutomationFieldBusOnAir, ACopiedFieldGoesToAirInItsNewFace)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CWindow2D* window = orvia::test::AddBusLowerThird(*view, *scene);
    ASSERT_NE(window, nullptr);
    // Two fields from the same left edge, one under the other.
    CLegacyRowBased* guest =
        orvia::test::AddBusField(*window, 5, QStringLiteral("Guest"), QStringLiteral("Anna Berg"), 10, 10);
    ASSERT_NE(guest, nullptr);
    CLegacyRowBased* credit =
        orvia::test::AddBusField(*window, 7, QStringLiteral("Credit"), QStringLiteral("Photo: Eva Falk"), 10, 70);
    ASSERT_NE(credit, nullptr);
    ASSERT_STRNE(guest->Font().lfFaceName, kFieldBusWideFace);

    QDBusConnection client = Connect(QStringLiteral("field-air-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = FieldBusPath(Invoke(client, root, "ActiveCanvas", kFieldGet, {}));
    const QString sceneObject = FieldBusPath(Invoke(client, canvas, "Scene", kFieldGet, {}));
    ASSERT_TRUE(sceneObject.startsWith(QStringLiteral("/Orvia/Object/"))) << sceneObject.toStdString();

    // Walk from the guest's field to the credit's, copy the credit into
    // the guest's and give the guest's text the wide face.
    const QString guestObject = FieldBusPath(Invoke(client, sceneObject, "Template", kFieldMethod, {QStringLiteral("Guest")}));
    ASSERT_TRUE(guestObject.startsWith(QStringLiteral("/Orvia/Object/"))) << guestObject.toStdString();
    const QString next = FieldBusPath(Invoke(client, guestObject, "NextTemplate", kFieldMethod, {}));
    ASSERT_EQ(Value(Invoke(client, next, "Name", kFieldGet, {})).toString(), QStringLiteral("Credit"));
    ASSERT_TRUE(Value(Invoke(client, guestObject, "CopyContents", kFieldMethod, {7})).toBool()) << "the credit's number";
    const QString text = FieldBusPath(Invoke(client, guestObject, "Text", kFieldGet, {}));
    const QString font = FieldBusPath(Invoke(client, text, "Font", kFieldGet, {}));
    ASSERT_EQ(Invoke(client, font, "Name", kFieldPut, {QString::fromLatin1(kFieldBusWideFace)}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_EQ(guest->GetUnicodeText(true, 13), QStringLiteral("Photo: Eva Falk"));
    ASSERT_STREQ(guest->Font().lfFaceName, kFieldBusWideFace);

    ASSERT_STRNE(credit->Font().lfFaceName, kFieldBusWideFace) << "the source keeps its face";

    // Play to output, waiting: the air frame has two rows of ink, the
    // credit's and, below it on air, the guest's.
    orvia::test::BusAirFrames air;
    const QDBusMessage played = Invoke(client, sceneObject, "Play", kFieldMethod, {1, 1});
    ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
    const std::optional<QImage> frame = air.Newest();
    ASSERT_TRUE(frame) << "FB1 publishes the scene played";
    const std::vector<QRect> rows = orvia::test::BusInkRows(*frame);
    ASSERT_EQ(rows.size(), 2u) << "the credit's row and the guest's";
    const QRect& original = rows[0];
    const QRect& copy = rows[1];
    EXPECT_GT(original.top(), frame->height() / 2) << "in the lower third";
    EXPECT_LE(std::abs(copy.left() - original.left()), 4) << "from the same left edge";
    EXPECT_LE(std::abs(copy.height() - original.height()), 8) << "at the same size";
    // The same fifteen characters, fixed-pitch against proportional: a
    // fifth wider or so. "Anna Berg" in the wide face, or the copy in the
    // old face, would be narrower or as wide.
    EXPECT_GT(copy.width(), original.width() * 11 / 10) << "the copy is on air in the wide face";
    EXPECT_LT(copy.width(), original.width() * 3 / 2) << "the same text";
}

} // namespace
