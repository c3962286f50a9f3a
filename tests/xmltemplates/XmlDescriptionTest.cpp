// XML template descriptions read into their model before anything runs:
// the value syntax, the implied levels, element names in any case and
// attribute names exact, inherited autocreate, merged key frames, the last
// font, and the texts that name each object in the builder's details.

#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"
#include "scene/animation/AttributeIds.h"
#include "xmltemplates/builder/AttributeValues.h"
#include "xmltemplates/builder/DescriptionReader.h"
#include "xmltemplates/builder/DescriptionTexts.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace xml_description_test {

using namespace orvia;
using namespace orvia::xmltemplates;

constexpr int32_t kDescriptionCurrentBuffer = 2;
constexpr int32_t kDescriptionCurrentItem = 7;

// The description of `xml`, read with frame buffer 2 current and its
// current item 7 "Current".
std::unique_ptr<CTempFrameBuffer> Read(const std::string& xml)
{
    const QString text = QString::fromStdString(xml);
    pel::CElement* document = nullptr;
    const std::u16string wide = text.toStdU16String();
    EXPECT_GE(pel::ParseXmlString(wide.c_str(), &document), 0) << xml;
    if (!document)
        return nullptr;
    pel::CElement* top = document->GetChildElement(0);
    CDescriptionReader::Defaults defaults;
    defaults.currentFrameBuffer = kDescriptionCurrentBuffer;
    defaults.currentScene = [](int32_t number, int32_t* id, QString* name) {
        *id = number == kDescriptionCurrentBuffer ? kDescriptionCurrentItem : -1;
        *name = number == kDescriptionCurrentBuffer ? QStringLiteral("Current") : QString();
    };
    auto description = CDescriptionReader(defaults).ReadFrameBuffer(*top);
    top->Release();
    document->Release();
    return description;
}

CTempNode& OnlyNode(CTempFrameBuffer& frameBuffer)
{
    return *frameBuffer.m_Scenes.at(0)->m_Transitions.at(0)->m_Nodes.at(0);
}

TEST(XmlDescriptionValues, NumbersSwitchesColoursAndNameListsReadAsClientsWriteThem)
{
    struct IntCase
    {
        const char* text;
        int32_t value;
    };
    const IntCase ints[] = {
        {"x", 0},          {"  -12abc", -12},       {"+7", 7},          {"", 0},
        {"2147483647", 2147483647},                  {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
        {"123456789012345678901234567890", std::numeric_limits<int32_t>::max()},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ReadIntValue(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_DOUBLE_EQ(ReadDoubleValue(QStringLiteral("1.5e2x")), 150.0);
    EXPECT_DOUBLE_EQ(ReadDoubleValue(QStringLiteral("-0.25")), -0.25);
    EXPECT_DOUBLE_EQ(ReadDoubleValue(QStringLiteral("left")), 0.0);
    EXPECT_DOUBLE_EQ(ReadDoubleValue(QStringLiteral("1e999")), std::numeric_limits<double>::max());

    bool on = false;
    EXPECT_TRUE(ReadBoolValue(QStringLiteral("TRUE"), &on));
    EXPECT_TRUE(on);
    EXPECT_FALSE(ReadBoolValue(QStringLiteral("maybe"), &on));
    EXPECT_TRUE(on) << "an unknown word keeps the default";
    EXPECT_TRUE(ReadBoolValue(QStringLiteral("fAlSe"), &on));
    EXPECT_FALSE(on);

    struct ColorCase
    {
        const char* text;
        uint32_t value;
    };
    const ColorCase colours[] = {
        {"0x00FF8000", 0x00FF8000u}, {"0XFFFFFFFF", 0xFFFFFFFFu}, {"255", 255u},
        {"-1", 0xFFFFFFFFu},         {"junk", 0u},                {"", 0u},
        {"4294967295", 0xFFFFFFFFu}, {"0x00FF80", 0u} /* not ten characters: decimal 0 */,
    };
    for (const ColorCase& c : colours)
        EXPECT_EQ(ReadColorValue(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_EQ(ReadNameList(QStringLiteral("A, B,,C")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ReadNameList(QStringLiteral("In\r\nOut\r\n")), (QStringList{"In\r", "Out\r"}));
    EXPECT_EQ(ReadNameList(QStringLiteral(" \t,\n")), QStringList{});
}

TEST(XmlDescriptionLevels, ARootNodeImpliesTheCurrentFrameBufferASceneAndATransition)
{
    auto description = Read("<node name=\"Box\" inpoint=\"5\" proportional=\"false\"/>");
    ASSERT_TRUE(description);
    EXPECT_FALSE(description->m_bFromXML);
    EXPECT_EQ(description->m_nNumber, kDescriptionCurrentBuffer);
    EXPECT_FALSE(description->m_bAutoCreate);
    ASSERT_EQ(description->m_Scenes.size(), 1u);
    const CTempScene& scene = *description->m_Scenes[0];
    EXPECT_FALSE(scene.m_bFromXML);
    EXPECT_EQ(scene.m_nNumber, kDescriptionCurrentItem);
    EXPECT_EQ(scene.m_strName, QStringLiteral("Current"));
    ASSERT_EQ(scene.m_Transitions.size(), 1u);
    const CTempTransition& transition = *scene.m_Transitions[0];
    EXPECT_FALSE(transition.m_bFromXML);
    EXPECT_EQ(transition.m_strName, QStringLiteral("Default"));
    EXPECT_FALSE(transition.m_bAutoCreate);
    const CTempNode& node = OnlyNode(*description);
    EXPECT_TRUE(node.m_bFromXML);
    EXPECT_EQ(node.m_pContent, nullptr);
    EXPECT_EQ(node.m_strName, QStringLiteral("Box"));
    EXPECT_EQ(node.m_nInPoint, 5);
    EXPECT_EQ(node.m_nOutPoint, -1);
    EXPECT_FALSE(node.m_bProportional);

    // Two node children of a frame buffer: two implied scenes, each with its
    // implied transition and node.
    auto two = Read("<framebuffer number=\"3\"><node name=\"A\"/><node name=\"B\"/></framebuffer>");
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->m_bFromXML);
    EXPECT_EQ(two->m_nNumber, 3);
    ASSERT_EQ(two->m_Scenes.size(), 2u);
    EXPECT_EQ(two->m_Scenes[0]->m_nNumber, -1) << "buffer 3 has no current item";
    EXPECT_EQ(two->m_Scenes[1]->m_Transitions.at(0)->m_Nodes.at(0)->m_strName, QStringLiteral("B"));

    // An element no level knows still implies its scene and transition.
    auto unknown = Read("<weather/>");
    ASSERT_EQ(unknown->m_Scenes.size(), 1u);
    ASSERT_EQ(unknown->m_Scenes[0]->m_Transitions.size(), 1u);
    EXPECT_TRUE(unknown->m_Scenes[0]->m_Transitions[0]->m_Nodes.empty());
}

TEST(XmlDescriptionLevels, ElementNamesInAnyCaseAttributeNamesExactAndAutocreateInherited)
{
    auto description = Read("<FrameBuffer autocreate=\"TRUE\">"
                            "<Scene Name=\"Ignored\" number=\"abc\" autocreate=\"maybe\">"
                            "<TRANSITION name=\"In\" autocreate=\"false\"><TextWindow name=\"T\"/></TRANSITION>"
                            "<transition name=\"Out\"/>"
                            "</Scene>"
                            "<scene name=\"Named\" autocreate=\"False\"><textwindow/></scene>"
                            "</FrameBuffer>");
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->m_bFromXML);
    EXPECT_TRUE(description->m_bAutoCreate);
    ASSERT_EQ(description->m_Scenes.size(), 2u);
    const CTempScene& first = *description->m_Scenes[0];
    EXPECT_TRUE(first.m_bFromXML);
    EXPECT_EQ(first.m_strName, QStringLiteral("Current")) << "Name is not name";
    EXPECT_EQ(first.m_nNumber, 0) << "a number that is no number gives 0";
    EXPECT_TRUE(first.m_bAutoCreate) << "maybe keeps the frame buffer's";
    ASSERT_EQ(first.m_Transitions.size(), 2u);
    EXPECT_FALSE(first.m_Transitions[0]->m_bAutoCreate);
    EXPECT_TRUE(first.m_Transitions[1]->m_bAutoCreate);
    ASSERT_EQ(first.m_Transitions[0]->m_Nodes.size(), 1u);
    EXPECT_EQ(first.m_Transitions[0]->m_Nodes[0]->m_pContent->GetType(), kTempTextWindow);
    const CTempScene& second = *description->m_Scenes[1];
    EXPECT_EQ(second.m_strName, QStringLiteral("Named"));
    EXPECT_FALSE(second.m_bAutoCreate);
    EXPECT_FALSE(second.m_Transitions.at(0)->m_bAutoCreate);
    EXPECT_FALSE(second.m_Transitions.at(0)->m_bFromXML);
}

TEST(XmlDescriptionContents, EachKindReadsItsOwnAttributesAndChildren)
{
    auto description =
        Read("<transition name=\"Default\">"
             "<image name=\"Logo\" filename=\"/pics/logo.png\"/>"
             "<movie name=\"Clip\" filename=\"/clips/a.mov\" loop=\"true\"/>"
             "<crawl name=\"Ticker\" text=\"42 Breaking\"><template number=\"1\"/><font color=\"255\"/></crawl>"
             "<textwindow name=\"Title\" text=\"Hello\">"
             "<font color=\"0x00FF8000\"/><template number=\"2\" name=\"Sub\" text=\"S\"><font/></template>"
             "<font/><unknown/></textwindow>"
             "<event name=\"Events\"><activation params=\"In, Loop,,Out\" replace=\"true\"/><other/></event>"
             "<event/>"
             "</transition>");
    ASSERT_TRUE(description);
    const auto& nodes = description->m_Scenes.at(0)->m_Transitions.at(0)->m_Nodes;
    ASSERT_EQ(nodes.size(), 6u);

    const auto& image = static_cast<const CTempImage&>(*nodes[0]->m_pContent);
    EXPECT_EQ(image.GetType(), kTempImage);
    EXPECT_EQ(image.m_strFileName, QStringLiteral("/pics/logo.png"));
    EXPECT_FALSE(image.m_bSameSize);
    EXPECT_EQ(image.m_pNode, nodes[0].get());

    const auto& movie = static_cast<const CTempMovie&>(*nodes[1]->m_pContent);
    EXPECT_EQ(movie.GetType(), kTempMovie);
    EXPECT_TRUE(movie.m_bSameSize) << "a movie keeps its size by default";
    EXPECT_TRUE(movie.m_bLoop);

    const auto& crawl = static_cast<const CTempCrawl&>(*nodes[2]->m_pContent);
    EXPECT_EQ(crawl.GetType(), kTempCrawl);
    EXPECT_EQ(crawl.GetWindowKind(), 1);
    EXPECT_EQ(crawl.m_nTextNumber, 42);
    EXPECT_EQ(crawl.m_strText, QStringLiteral("42 Breaking"));
    EXPECT_TRUE(crawl.m_Templates.empty()) << "a crawl has no templates";
    ASSERT_TRUE(crawl.m_pFont);
    EXPECT_EQ(crawl.m_pFont->m_nColor, 255u);

    const auto& window = static_cast<const CTemp2dText&>(*nodes[3]->m_pContent);
    EXPECT_EQ(window.GetWindowKind(), 0);
    EXPECT_EQ(window.m_strText, QStringLiteral("Hello"));
    ASSERT_TRUE(window.m_pFont);
    EXPECT_FALSE(window.m_pFont->m_bHasColor) << "the last font, without colour, cancels the first";
    ASSERT_EQ(window.m_Templates.size(), 1u);
    const CTemp2dTemplate& field = *window.m_Templates[0];
    EXPECT_EQ(field.m_nNumber, 2);
    EXPECT_EQ(field.m_strName, QStringLiteral("Sub"));
    EXPECT_EQ(field.m_strText, QStringLiteral("S"));
    EXPECT_EQ(field.m_pWindow, &window);
    EXPECT_EQ(field.m_pNode, nodes[3].get());
    ASSERT_TRUE(field.m_pFont);
    EXPECT_EQ(field.m_pFont->m_pOwner, &field);

    const auto& event = static_cast<const CTempEvent&>(*nodes[4]->m_pContent);
    EXPECT_EQ(event.m_nFrame, -1);
    ASSERT_EQ(event.m_Params.size(), 1u);
    const auto& activation = static_cast<const CTempEventActivation&>(*event.m_Params[0]);
    EXPECT_EQ(activation.GetType(), kTempActivationEvent);
    EXPECT_EQ(activation.m_Names, (QStringList{"In", "Loop", "Out"}));
    EXPECT_TRUE(activation.m_bReplace);
    EXPECT_TRUE(static_cast<const CTempEvent&>(*nodes[5]->m_pContent).m_Params.empty());
}

TEST(XmlDescriptionContents, KeyFramesOfOneFrameMergeAndAKeyNeedsAFrameAndAPosition)
{
    auto description = Read("<node name=\"Box\">"
                            "<keyframe frame=\"10\" posXr=\"1.5\"/>"
                            "<keyframe frame=\"10\" posXr=\"2.5\" posYr=\"-3\"/>"
                            "<keyframe posXr=\"9\"/>"
                            "<keyframe frame=\"20\"/>"
                            "<keyframe frame=\"30\" posYr=\"4\"/>"
                            "</node>");
    ASSERT_TRUE(description);
    const CTempNode& node = OnlyNode(*description);
    ASSERT_EQ(node.m_KeyFrames.size(), 2u) << "frames 10 and 30";
    const CTempKeyFrame& ten = *node.m_KeyFrames.at(10);
    EXPECT_EQ(ten.m_pNode, &node);
    ASSERT_EQ(ten.m_Values.size(), 2u);
    EXPECT_DOUBLE_EQ(ten.m_Values.at(attr::XPosition), 2.5) << "the later value";
    EXPECT_DOUBLE_EQ(ten.m_Values.at(attr::YPosition), -3.0);
    const CTempKeyFrame& thirty = *node.m_KeyFrames.at(30);
    ASSERT_EQ(thirty.m_Values.size(), 1u);
    EXPECT_EQ(thirty.m_Values.count(attr::YPosition), 1u) << "only the Y position";
}

TEST(XmlDescriptionTexts, EachObjectNamesItsPathWithImpliedLevelsMarked)
{
    auto description = Read("<scene name=\"News\" number=\"4\"><textwindow name=\"Title\">"
                            "<template number=\"1\"/><template number=\"2\"><font color=\"1\"/></template>"
                            "<font color=\"2\"/></textwindow>"
                            "<crawl name=\"Ticker\"><font color=\"3\"/></crawl>"
                            "<node name=\"Box\"><keyframe frame=\"10\" posXr=\"1\" posYr=\"2\"/>"
                            "<keyframe frame=\"20\" posXr=\"1\"/><keyframe frame=\"30\" posZr=\"1\"/></node>"
                            "<event name=\"E\" frame=\"12\"/><image name=\"I\" filename=\"a.png\"/>"
                            "<movie name=\"M\" filename=\"b.mov\"/></scene>");
    ASSERT_TRUE(description);
    const CTempScene& scene = *description->m_Scenes.at(0);
    // Each child of the scene implies a transition of its own.
    ASSERT_EQ(scene.m_Transitions.size(), 6u);
    const CTempTransition& transition = *scene.m_Transitions.at(0);
    std::vector<const CTempNode*> nodes;
    for (const auto& each : scene.m_Transitions)
        nodes.push_back(each->m_Nodes.at(0).get());

    const QString sceneText = QStringLiteral("FB(id=2, not from XML) -> Scene (name=News, id=4)");
    EXPECT_EQ(DescribeScene(&scene, kNoLocation), sceneText);
    EXPECT_EQ(DescribeScene(&scene, 12), sceneText + QStringLiteral(" at line: 12"));
    const QString transitionText = sceneText + QStringLiteral(" -> Transition (name=Default, not from XML)");
    EXPECT_EQ(DescribeTransition(&transition, 0), transitionText) << "no location below 1";
    const QString windowText = transitionText + QStringLiteral(" -> Node (name=Title) :: 2D Text Window ");
    const auto& window = static_cast<const CTemp2dText&>(*nodes[0]->m_pContent);
    EXPECT_EQ(DescribeTextWindow(&window, kNoLocation), windowText);
    EXPECT_EQ(DescribeTemplate(window.m_Templates[1].get(), kNoLocation),
              windowText + QStringLiteral(" :: 2D Template (1 of 2)"));
    EXPECT_EQ(DescribeFont(window.m_pFont.get(), kNoLocation), windowText + QStringLiteral(" :: Font"));
    EXPECT_EQ(DescribeFont(window.m_Templates[1]->m_pFont.get(), 3),
              windowText + QStringLiteral(" :: 2D Template (1 of 2) :: Font at line: 3"));
    EXPECT_EQ(DescribeFont(static_cast<const CTempText&>(*nodes[1]->m_pContent).m_pFont.get(), kNoLocation),
              QStringLiteral("Unknown Text :: Font"));
    EXPECT_EQ(DescribeKeyFrame(nodes[2]->m_KeyFrames.at(10).get(), kNoLocation),
              transitionText + QStringLiteral(" -> Node (name=Box) :: Key (at frame 10, 1 of 3 keys, for 2 attributes)"));
    EXPECT_EQ(DescribeEvent(static_cast<const CTempEvent*>(nodes[3]->m_pContent.get()), kNoLocation),
              transitionText + QStringLiteral(" -> Node (name=E) :: Event (frame=12)"));
    EXPECT_EQ(DescribeImage(static_cast<const CTempImage*>(nodes[4]->m_pContent.get()), kNoLocation),
              transitionText + QStringLiteral(" -> Node (name=I) :: Image (filename=a.png)"));
    EXPECT_EQ(DescribeMovie(static_cast<const CTempMovie*>(nodes[5]->m_pContent.get()), kNoLocation),
              transitionText + QStringLiteral(" -> Node (name=M) :: Movie (filename=b.mov)"));

    // The implied scene of an implied frame buffer says so twice.
    auto implied = Read("<node name=\"Box\"/>");
    EXPECT_EQ(DescribeScene(implied->m_Scenes.at(0).get(), kNoLocation),
              QStringLiteral("FB(id=2, not from XML) -> Scene (name=Current, id=7, not from XML)"));

    // A name holding a place marker is written as it stands.
    auto marked = Read("<scene name=\"%1 %2\"/>");
    EXPECT_EQ(DescribeScene(marked->m_Scenes.at(0).get(), kNoLocation),
              QStringLiteral("FB(id=2, not from XML) -> Scene (name=%1 %2, id=7)"));
}

TEST(XmlDescriptionTexts, AbsentObjectsHaveTheirOwnTextsWithoutALocation)
{
    EXPECT_EQ(DescribeFrameBuffer(nullptr, 5), QStringLiteral("No frame buffer specified"));
    EXPECT_EQ(DescribeScene(nullptr, 5), QStringLiteral("No scene specified"));
    EXPECT_EQ(DescribeTransition(nullptr, 5), QStringLiteral("No transition specified"));
    EXPECT_EQ(DescribeNode(nullptr, 5), QStringLiteral("No node specified"));
    EXPECT_EQ(DescribeImage(nullptr, 5), QStringLiteral("No image specified"));
    EXPECT_EQ(DescribeMovie(nullptr, 5), QStringLiteral("No movie specified"));
    EXPECT_EQ(DescribeTextWindow(nullptr, 5), QStringLiteral("No text window specified"));
    EXPECT_EQ(DescribeTemplate(nullptr, 5), QStringLiteral("No template specified"));
    EXPECT_EQ(DescribeFont(nullptr, 5), QStringLiteral("No font specified"));
    EXPECT_EQ(DescribeEvent(nullptr, 5), QStringLiteral("No event specified"));
    EXPECT_EQ(DescribeKeyFrame(nullptr, 5), QStringLiteral("No Keyframe specified"));
    CTempKeyFrame loose;
    loose.m_nFrame = 4;
    EXPECT_EQ(DescribeKeyFrame(&loose, kNoLocation),
              QStringLiteral("No node specified :: Key (at frame 4, 1 of -1 keys, for 0 attributes)"));
}

TEST(XmlDescriptionLevels, DeepNestingReadsOnlyTheLevelsTheFormatHas)
{
    std::string xml = "<scene><transition><textwindow name=\"T\">";
    constexpr int kDescriptionNesting = 200;
    for (int i = 0; i < kDescriptionNesting; ++i)
        xml += "<textwindow name=\"Inner\">";
    for (int i = 0; i < kDescriptionNesting; ++i)
        xml += "</textwindow>";
    xml += "</textwindow></transition></scene>";
    auto description = Read(xml);
    ASSERT_TRUE(description);
    const auto& nodes = description->m_Scenes.at(0)->m_Transitions.at(0)->m_Nodes;
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->m_strName, QStringLiteral("T"));
}

} // namespace xml_description_test
