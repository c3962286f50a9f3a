// A bus client hands XMLUpdate an XML template description: the program
// with its windows on Qt's offscreen platform and the automation server on a
// session bus of the test's own. The description names the canvas scene's
// text windows: one takes its text; the other has the described template
// under another number but by its name, and the template takes its text and
// face colour; a template it lacks is made where autocreate allows. XMLError
// and XMLErrorString give the outcome. A scene the
// frame buffer lacks gives code 5 as the call's result. A movie element
// makes a movie node of its clip only where autocreate allows, without a
// dialog. A template that follows the one before it moves when a
// description lengthens that one's text.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/media/MovieClips.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kXmlBusMethod = 1;

QString XmlBusFreeText(CWindow2D& window)
{
    QString text;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->IsDeleted() || element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        const char32_t code = static_cast<const CMyCharObj*>(element.get())->Code();
        text += QString::fromUcs4(&code, 1);
    }
    return text;
}

// XMLUpdate answers an error value: a structure of its kind and its code.
int XmlBusErrorValue(const QDBusMessage& reply)
{
    const QDBusArgument argument = Value(reply).value<QDBusArgument>();
    uint16_t kind = 0;
    QDBusVariant code;
    argument.beginStructure();
    argument >> kind >> code;
    argument.endStructure();
    return code.variant().toInt();
}

class XmlUpdateBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(XmlUpdateBus, AClientsDescriptionSetsAWindowsTextAndATemplateFoundByNameAndReadsTheOutcome)
{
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
    settings.text = QStringLiteral("Anna Berg");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* field = element->RowBased();
    auto* headline = new CWindow2D;
    auto* headlineNode = new CNode(headline, scene, true);
    headlineNode->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(headlineNode, nullptr, -1, true), 0);

    QDBusConnection client = Connect(QStringLiteral("xml-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();

    const QString description =
        QStringLiteral("<transition><textwindow name=\"Headline\" text=\"Tonight\"/>"
                       "<textwindow name=\"Lower third\" inpoint=\"4\">"
                       "<template number=\"2\" name=\"Guest\" text=\"Carl Dahl\"><font color=\"0x00FF8000\"/>"
                       "</template></textwindow></transition>");
    const QDBusMessage updated = Invoke(client, root, "XMLUpdate", kXmlBusMethod, {1, description});
    ASSERT_EQ(updated.type(), QDBusMessage::ReplyMessage) << updated.errorMessage().toStdString();
    EXPECT_EQ(XmlBusErrorValue(updated), 0);
    EXPECT_EQ(Value(Invoke(client, root, "XMLError", kXmlBusMethod, {})).toInt(), 0);
    EXPECT_EQ(Value(Invoke(client, root, "XMLErrorString", kXmlBusMethod, {})).toString(),
              QStringLiteral("XML Update completed successfully (No node specified)"));
    EXPECT_EQ(XmlBusFreeText(*headline), QStringLiteral("Tonight"));
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Carl Dahl"));
    EXPECT_EQ(field->DefaultEffects().faceColor, 0x00FF8000u);
    EXPECT_EQ(node->GetStartFrame(), 4);

    // A template the window lacks is made where the transition allows it.
    const QDBusMessage extra = Invoke(
        client, root, "XMLUpdate", kXmlBusMethod,
        {1, QStringLiteral("<transition name=\"Default\" autocreate=\"true\"><textwindow name=\"Lower third\">"
                           "<template number=\"7\" name=\"Role\" text=\"Reporter\"/></textwindow></transition>")});
    EXPECT_EQ(XmlBusErrorValue(extra), 0)
        << Value(Invoke(client, root, "XMLErrorString", kXmlBusMethod, {})).toString().toStdString();
    CLegacyRowBased* role = nullptr;
    for (CLegacyRowBased* each = window->GetNextTemplate(nullptr, nullptr, 0, nullptr); each;
         each = window->GetNextTemplate(each, nullptr, 0, nullptr)) {
        if (each->Name() == QStringLiteral("Role"))
            role = each;
    }
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetUnicodeText(true, 13), QStringLiteral("Reporter"));
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Carl Dahl")) << "the other template stays";

    const QDBusMessage missing = Invoke(client, root, "XMLUpdate", kXmlBusMethod,
                                        {1, QStringLiteral("<scene name=\"No such scene\"><node/></scene>")});
    EXPECT_EQ(XmlBusErrorValue(missing), 5) << "a success code to the client, which reads XMLError";
    EXPECT_EQ(Value(Invoke(client, root, "XMLError", kXmlBusMethod, {})).toInt(), 5);
    const QString failure = Value(Invoke(client, root, "XMLErrorString", kXmlBusMethod, {})).toString();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Scene specified (or implied) could not be resolved: FB(id=")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Scene (name=No such scene, id="))) << failure.toStdString();
}

// The program with its windows offscreen and its automation server on a
// bus of the test's own, and one client's root object.
class XmlBusProgram : public orvia::test::ProgramOnBusTest
{
protected:
    void SetUp() override
    {
        ProgramOnBusTest::SetUp();
        if (HasFatalFailure())
            return;
        m_scene = App().GetTimelineDoc() ? App().GetTimelineDoc()->GetCurrentScene() : nullptr;
        ASSERT_NE(m_scene, nullptr);
        m_client = Connect(kClientName);
        ASSERT_TRUE(m_client.isConnected());
        const QDBusMessage created = CreateServerObject(m_client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        m_root = created.arguments().value(0).value<QDBusObjectPath>().path();
    }
    void TearDown() override
    {
        m_client = QDBusConnection(QString());
        ProgramOnBusTest::TearDown();
    }
    // XMLUpdate of the description: its error value.
    int Update(const QString& description)
    {
        return XmlBusErrorValue(Invoke(m_client, m_root, "XMLUpdate", kXmlBusMethod, {1, description}));
    }
    std::string ErrorString()
    {
        return Value(Invoke(m_client, m_root, "XMLErrorString", kXmlBusMethod, {})).toString().toStdString();
    }

    const QString kClientName = QStringLiteral("xml-program-client");
    QDBusConnection m_client{QString()};
    QString m_root;
    CSceneGraph* m_scene = nullptr;
};

using XmlUpdateMovieBus = XmlBusProgram;

TEST_F(XmlUpdateMovieBus, AMovieElementMakesAMovieNodeOfItsClipOnlyWhereAutocreateAllows)
{
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    const auto describe = [&clip](const char* autocreate) {
        return QStringLiteral("<transition name=\"Default\" autocreate=\"%1\">"
                              "<movie name=\"Opener\" filename=\"%2\" inpoint=\"6\"/></transition>")
            .arg(QLatin1String(autocreate), clip);
    };
    const std::string refusedText = "Failed to create/resolve Movie in 2nd pass of XML Parse";

    EXPECT_EQ(Update(describe("false")), 0);
    EXPECT_EQ(m_scene->FindNode("Opener", nullptr), nullptr);
    EXPECT_EQ(Log().Count("SceneBuilder", refusedText), 1u);

    EXPECT_EQ(Update(describe("true")), 0) << ErrorString();
    CNode* node = m_scene->FindNode("Opener", nullptr);
    ASSERT_NE(node, nullptr) << "the node takes the description's name";
    auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetMovieMgr().GetLocalPath(), clip);
    EXPECT_EQ(movie->GetTotalFrames(), 30);
    EXPECT_EQ(node->GetStartFrame(), 6);
    EXPECT_EQ(Log().Count("SceneBuilder", refusedText), 1u) << "no warning for the movie made";

    // Sent again, the description finds the node it made: no second movie.
    Update(describe("true"));
    int movies = 0;
    for (CNode* each = m_scene->GetNextNode(nullptr); each; each = m_scene->GetNextNode(each))
        movies += dynamic_cast<orvia::CMoviePrimitive*>(each->GetPrimitive()) ? 1 : 0;
    EXPECT_EQ(movies, 1);
}

// A movie node given another file keeps the size it shows ("samesize", on
// by default for a movie); with "samesize" off it shows the new movie at
// the movie's own size.
using XmlUpdateMovieSizeBus = XmlBusProgram;

TEST_F(XmlUpdateMovieSizeBus, AMovieKeepsItsShownSizeUnlessSameSizeIsOff)
{
    using orvia::test::MovieClip;
    const QString full = QString::fromStdString(orvia::test::MovieClipPath(MovieClip::PngRgba));
    const QString half = QString::fromStdString(orvia::test::MovieClipPath(MovieClip::PngHalfSize));
    const QString grey = QString::fromStdString(orvia::test::MovieClipPath(MovieClip::GreyMatte));
    const auto describe = [](const QString& file, const char* sameSize) {
        return QStringLiteral("<transition name=\"Default\" autocreate=\"true\">"
                              "<movie name=\"Clip\" filename=\"%1\"%2/></transition>")
            .arg(file, QLatin1String(sameSize));
    };
    const auto shown = [this] {
        CNode* node = m_scene->FindNode("Clip", nullptr);
        auto* movie = node ? dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive()) : nullptr;
        std::pair<int32_t, int32_t> size{0, 0};
        EXPECT_NE(movie, nullptr);
        if (movie)
            movie->GetFirstImageSize(&size.first, &size.second);
        return size;
    };
    ASSERT_EQ(Update(describe(half, "")), 0) << ErrorString();
    EXPECT_EQ(shown(), (std::pair<int32_t, int32_t>{32, 24})) << "a movie made shows at its own size";
    ASSERT_EQ(Update(describe(full, "")), 0) << ErrorString();
    EXPECT_EQ(shown(), (std::pair<int32_t, int32_t>{32, 24})) << "the node keeps the size it showed";
    ASSERT_EQ(Update(describe(grey, " samesize=\"false\"")), 0) << ErrorString();
    EXPECT_EQ(shown(), (std::pair<int32_t, int32_t>{64, 48})) << "samesize off: the movie's own size";
}

using XmlUpdateFollowBus = XmlBusProgram;

TEST_F(XmlUpdateFollowBus, ATemplateFollowingTheOneADescriptionLengthensMovesAfterIt)
{
    auto* window = new CWindow2D;
    auto* node = new CNode(window, m_scene, true);
    node->SetName(QStringLiteral("Score board"));
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    tagTemplate0 team;
    team.number = 1;
    team.placement = {0, 0, 300, 40};
    team.text = QStringLiteral("Home");
    tagTemplate0 score = team;
    score.number = 2;
    score.placement = {400, 0, 500, 40};
    score.text = QStringLiteral("12");
    score.autoFollow = 1;
    score.autoFollowSpacing = 8;
    CLegacy2DElement* first = window->LegacyWindow().DLObject().AddLegacy2D(&team);
    CLegacy2DElement* second = window->LegacyWindow().DLObject().AddLegacy2D(&score);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(window->LegacyWindow().CheckAutoFollow(second->RowBased()));
    const int32_t before = second->GetX();

    EXPECT_EQ(Update(QStringLiteral("<textwindow name=\"Score board\"><template number=\"1\" "
                                    "text=\"Home team of the evening\"/></textwindow>")),
              0)
        << ErrorString();
    EXPECT_EQ(first->RowBased()->GetUnicodeText(true, 13), QStringLiteral("Home team of the evening"));
    EXPECT_GT(second->GetX(), before);
    EXPECT_EQ(second->GetX(), first->RowBased()->BoundingBox().right + 8);
}

} // namespace
