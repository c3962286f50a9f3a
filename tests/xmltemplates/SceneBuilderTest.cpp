// The scene builder on a canvas document with frame buffers (no view):
// result codes and texts naming the first failure, scenes and transitions
// made only where autocreate allows, the name, in and out points and keys
// of a node element, warnings on the "SceneBuilder" channel, the text of a
// text window, a kind that does not match, pictures changed with or without
// their size (a failed load keeps the old one), activation names at a frame,
// and one notice to the views per build.

#include "xmltemplates/builder/SceneBuilder.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/DocumentView.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "events/EventPrimitive.h"
#include "events/kinds/PBEActivation.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "objects2d/ports/ImageHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/TransformEvents.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyFontEffect.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

namespace scene_builder_test {

using namespace orvia;
using orvia::xmltemplates::CSceneBuilder;

const CS kBuilderCanvas(320, 180, 1, 1, 0, 0, 30.0f);
constexpr uint32_t kBuilderSceneArrives = 0x10012;

// Pictures read as named, at square pixels.
class BuilderPictures : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return 1.0; }
    bool ResolveMessagePath(QString&, const QString&) override { return true; }
    void MessageBox(const QString&, const QString&) override {}
};

// An image effect that notes the object it draws and whether it is on.
class BuilderImageEffect : public IImageEffect
{
public:
    int32_t GetKind() const override { return 1; }
    void Serialize(CArchive&) override {}
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    bool IsActive() const override { return false; }
    void SetPrimitive(CPrimitive* primitive) override { owner = primitive; }
    void Enable(CAnimationState*, bool) override {}
    bool Render(CAnimationState*, const int32_t*, int32_t) override { return false; }
    bool Refresh() override { return false; }
    bool enabled = true;
    CPrimitive* owner = nullptr;
};

// The views' notices, counted.
class BuilderHeardHints : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t hint, void*) override
    {
        if (hint == kBuilderSceneArrives)
            ++arrivals;
    }
    int arrivals = 0;
};

struct BuildResult
{
    bool built = false;
    int32_t code = 0;
    QString text;
};

QString BuilderTextOf(CWindow2D& window)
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

class SceneBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        CEventPrimitive::RegisterType();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kBuilderCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_document->AddView(&m_heard);
    }
    void TearDown() override
    {
        if (m_document)
            m_document->RemoveView(&m_heard);
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }

    BuildResult Build(const std::string& xml, CTimelineDoc* document = nullptr, bool withDocument = true)
    {
        pel::CElement* parsed = nullptr;
        const std::u16string wide = QString::fromStdString(xml).toStdU16String();
        EXPECT_GE(pel::ParseXmlString(wide.c_str(), &parsed), 0) << xml;
        CSceneBuilder builder(parsed, withDocument ? (document ? document : m_document.get()) : nullptr);
        if (parsed)
            parsed->Release();
        BuildResult result;
        result.built = builder.BuildScene();
        result.code = builder.GetErrorCode();
        result.text = builder.GetErrorString();
        return result;
    }
    CNode* AddNode(const char* name, CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, m_scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    CNode* Find(const char* name) const { return m_scene->FindNode(name, nullptr); }
    QString Png(const std::string& name, int width, int height)
    {
        Image block(width, height);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                block.SetPixelRGBA(column, row, 0xF08020FF);
        const std::string path = m_files.file(name);
        EXPECT_TRUE(WritePng(path, block));
        return QString::fromStdString(path);
    }
    // "FB(id=<current>, not from XML)", the start of every implied path.
    QString ImpliedBuffer() const
    {
        return QStringLiteral("FB(id=%1, not from XML)").arg(m_buffer->GetNumber());
    }

    CTransformEventsFactory m_factory;
    ScopedService<ITransformEventsFactory> m_factoryService{&m_factory};
    CCurrentTime m_time;
    ScopedService<CCurrentTime> m_timeService{&m_time};
    MessageFrameDefaults m_messageFrame;
    ScopedService<IMessageFrame> m_frameService{&m_messageFrame};
    BuilderPictures m_pictures;
    ScopedService<IImageHost> m_picturesService{&m_pictures};
    BuilderHeardHints m_heard;
    CMainFrame m_mainFrame;
    std::optional<ScopedService<CMainFrame>> m_mainFrameService{std::in_place, &m_mainFrame};
    test::TempDir m_files;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
};

TEST_F(SceneBuilding, TheFirstFailureDecidesTheCodeAndTheDetailNamesItsPath)
{
    const struct
    {
        const char* xml;
        bool built;
        int32_t code;
        const char* textStart;
    } cases[] = {
        {"<weather/>", true, 0, "XML Update completed successfully (No node specified)"},
        {"<scene name=\"Nope\"><node name=\"Box\"/></scene>", false, 5,
         "Scene specified (or implied) could not be resolved: FB(id="},
        {"<framebuffer number=\"-1\"/>", false, 15,
         "Failed to create 2nd pass of XML Parse Tree: No frame buffer specified"},
        {"<framebuffer number=\"9\"><node/></framebuffer>", false, 4,
         "Frame buffer specified (or implied) could not be resolved: FB(id=9) at line: "},
        {"<transition name=\"\"/>", false, 6, "Transition specified (or implied) could not be resolved: FB(id="},
        {"<transition name=\"Nowhere\"/>", false, 6, "Transition specified (or implied) could not be resolved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const BuildResult result = Build(c.xml);
        EXPECT_EQ(result.built, c.built) << result.text.toStdString();
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.text.startsWith(QString::fromLatin1(c.textStart))) << result.text.toStdString();
    }
    const BuildResult missing = Build("<scene name=\"Nope\"/>");
    EXPECT_TRUE(missing.text.contains(ImpliedBuffer() + QStringLiteral(" -> Scene (name=Nope, id=")))
        << missing.text.toStdString();
    EXPECT_TRUE(missing.text.contains(QStringLiteral(" at line: "))) << "the check that failed";
    EXPECT_EQ(m_buffer->GetSceneByName(QStringLiteral("Nope"), CFrameBuffer::kSearchBoth), nullptr);

    const BuildResult orphan = Build("<node name=\"Box\"/>", nullptr, false);
    EXPECT_FALSE(orphan.built);
    EXPECT_EQ(orphan.code, 1);
    EXPECT_EQ(orphan.text, QStringLiteral("Unknown Error: No frame buffer specified"));
    EXPECT_EQ(CSceneBuilder::ErrorCodeText(-1), QStringLiteral("BuildScene() not Called.  (XML might be invalid.)"));
    EXPECT_EQ(CSceneBuilder::ErrorCodeText(42), QStringLiteral("Unknown Error"));
}

TEST_F(SceneBuilding, WithoutTheMainFrameNoFrameBufferIsResolved)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    AddNode("Title", window);
    m_mainFrameService.reset(); // the program is closing
    const BuildResult closing = Build("<textwindow name=\"Title\" text=\"Late\"/>");
    EXPECT_FALSE(closing.built);
    EXPECT_EQ(closing.code, CSceneBuilder::kFrameBufferUnresolved);
    EXPECT_TRUE(BuilderTextOf(*window).isEmpty());
}

TEST_F(SceneBuilding, AutocreateMakesTheSceneAndTransitionItNamesAndNothingElse)
{
    const BuildResult made =
        Build("<scene name=\"Fresh\" autocreate=\"true\"><transition name=\"Sting\"/></scene>");
    EXPECT_TRUE(made.built) << made.text.toStdString();
    CPlayItem* fresh = m_buffer->GetSceneByName(QStringLiteral("Fresh"), CFrameBuffer::kSearchBoth);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->GetScene(), nullptr);
    EXPECT_TRUE(fresh->GetScene()->GetTransformEvents().HasEvent(QStringLiteral("Sting")));
    EXPECT_NE(fresh->GetScene(), m_scene) << "the canvas's message stays";

    // A second build finds them again instead of making more.
    std::vector<CPlayItem*> before;
    m_buffer->GetSceneList(before, false);
    EXPECT_TRUE(Build("<scene name=\"Fresh\" autocreate=\"true\"><transition name=\"Sting\"/></scene>").built);
    std::vector<CPlayItem*> after;
    m_buffer->GetSceneList(after, false);
    EXPECT_EQ(after.size(), before.size());

    // Without autocreate a missing transition is not made.
    const BuildResult refused = Build("<scene name=\"Fresh\"><transition name=\"Other\"/></scene>");
    EXPECT_EQ(refused.code, 6);
    EXPECT_FALSE(fresh->GetScene()->GetTransformEvents().HasEvent(QStringLiteral("Other")));
}

TEST_F(SceneBuilding, ANodeElementSetsInAndOutPointsAndPositionKeysAndAnUnknownOneWarns)
{
    CNode* box = AddNode("Box", new C2DObjectPrimitive);
    test::LogCapture log;
    const BuildResult result = Build("<node name=\"Box\" inpoint=\"5\" outpoint=\"50\">"
                                     "<keyframe frame=\"10\" posXr=\"1.5\" posYr=\"-2\"/></node>"
                                     "");
    EXPECT_TRUE(result.built) << result.text.toStdString();
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(box->GetStartFrame(), 5);
    EXPECT_EQ(box->GetEndFrame(), 50);
    CTransformation* transformation = box->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    KeyFrame key;
    ASSERT_TRUE(transformation->GetKeyData(attr::XPosition, 10 - box->GetStartFrame(), key));
    EXPECT_DOUBLE_EQ(key.value, 1.5);
    ASSERT_TRUE(transformation->GetKeyData(attr::YPosition, 10 - box->GetStartFrame(), key));
    EXPECT_DOUBLE_EQ(key.value, -2.0);

    EXPECT_TRUE(Build("<node name=\"Ghost\"/>").built);
    EXPECT_TRUE(Build("<transition name=\"Default\" autocreate=\"true\"><node name=\"Phantom\"/></transition>").built);
    EXPECT_EQ(Find("Ghost"), nullptr);
    EXPECT_EQ(Find("Phantom"), nullptr) << "a node element never makes a node";
    const auto lines = log.LevelLines("SceneBuilder");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_TRUE(QString::fromStdString(lines[0].second).endsWith(
              QStringLiteral("Encountered warning in node %1 -> Scene (name=%2, id=%3, not from XML) -> Transition "
                             "(name=Default, not from XML) -> Node (name=Ghost): Primitive/Node type given is unknown")
                  .arg(ImpliedBuffer(), m_buffer->GetCurrentItem()->GetName())
                  .arg(m_buffer->GetCurrentItem()->GetId())))
        << lines[0].second;
    EXPECT_NE(lines[1].second.find("Phantom): Unknown Error"), std::string::npos) << lines[1].second;
    EXPECT_NE(lines[2].second.find("Phantom): Primitive/Node type given is unknown"), std::string::npos);
}

TEST_F(SceneBuilding, ATextWindowTakesItsTextAndAnotherKindWarnsButKeepsItsTimes)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    AddNode("Title", window);
    test::LogCapture log;
    EXPECT_TRUE(Build("<textwindow name=\"Title\" text=\"Hello\"/>").built);
    EXPECT_EQ(BuilderTextOf(*window), QStringLiteral("Hello"));
    // A crawl naming a plain text window is a text window too.
    EXPECT_TRUE(Build("<crawl name=\"Title\" text=\"Again\"/>").built);
    EXPECT_EQ(BuilderTextOf(*window), QStringLiteral("Again"));

    // Each change is one step of the window's undo.
    CPelmar2dCGDLObject& editing = window->LegacyWindow().DLObject();
    ASSERT_TRUE(editing.Undo());
    EXPECT_EQ(BuilderTextOf(*window), QStringLiteral("Hello"));
    ASSERT_TRUE(editing.Undo());
    EXPECT_TRUE(BuilderTextOf(*window).isEmpty());
    EXPECT_FALSE(editing.CanUndo());
    ASSERT_TRUE(Build("<crawl name=\"Title\" text=\"Again\"/>").built);

    // An image naming the window: a warning, the window untouched, its in
    // and out points and keys still set.
    const BuildResult mismatch = Build("<image name=\"Title\" filename=\"/none.png\" inpoint=\"3\" outpoint=\"40\">"
                                       "<keyframe frame=\"20\" posZr=\"4\"/></image>");
    EXPECT_TRUE(mismatch.built);
    EXPECT_EQ(mismatch.text, QStringLiteral("XML Update completed successfully (No node specified)"));
    EXPECT_EQ(BuilderTextOf(*window), QStringLiteral("Again"));
    CNode* node = Find("Title");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetStartFrame(), 3);
    EXPECT_EQ(node->GetEndFrame(), 40);
    KeyFrame key;
    EXPECT_TRUE(node->GetActiveTransformation()->GetKeyData(attr::ZPosition, 20 - 3, key));
    EXPECT_EQ(log.Count("SceneBuilder", "Node exists in the scene, and the type specified (or implied) by XML is "
                                        "different"),
              1u);

    // A missing window without autocreate is only a warning.
    EXPECT_TRUE(Build("<textwindow name=\"Absent\" text=\"x\"/>").built);
    EXPECT_EQ(log.Count("SceneBuilder", "Failed to create/resolve 2D Text window in 2nd pass of XML Parse"), 1u);
}

// Names are wide text: a window named outside ASCII is found and keeps
// its name through the update.
TEST_F(SceneBuilding, ANodeNamedOutsideAsciiIsFoundAndKeepsItsName)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = AddNode("Title", window);
    node->SetName(QStringLiteral("M\u00E9t\u00E9o \u5929\u6C14"));
    EXPECT_TRUE(Build("<textwindow name=\"M\u00E9t\u00E9o \u5929\u6C14\" text=\"Sunny\"/>").built);
    EXPECT_EQ(BuilderTextOf(*window), QStringLiteral("Sunny"));
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("M\u00E9t\u00E9o \u5929\u6C14"));
}

TEST_F(SceneBuilding, AWindowsFontColourColoursTheTextItGets)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    AddNode("Title", window);
    ASSERT_TRUE(Build("<textwindow name=\"Title\" text=\"Hello\"><font color=\"0x00FF8000\"/></textwindow>").built);
    const CMyDisplayData& data = window->LegacyWindow().DisplayData();
    int characters = 0;
    for (const auto& element : data.ElementList().Elements()) {
        if (element->IsDeleted() || element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        ++characters;
        const CMyFontEffect* entry = data.FontEntry(static_cast<const CMyCharObj*>(element.get())->CALFontID());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_effects.faceColor, 0x00FF8000u);
        EXPECT_EQ(entry->m_effects.faceHasTexture, 0);
    }
    EXPECT_EQ(characters, 5);
    EXPECT_EQ(window->LegacyWindow().DefaultEffects().faceColor, 0x00FF8000u) << "text typed next takes it too";

    // A font without a colour leaves the window's colour as it is.
    ASSERT_TRUE(Build("<textwindow name=\"Title\" text=\"Again\"><font/></textwindow>").built);
    EXPECT_EQ(window->LegacyWindow().DefaultEffects().faceColor, 0x00FF8000u);
}

TEST_F(SceneBuilding, APictureChangesWithItsOwnSizeOrKeepsItAndAFailedLoadKeepsTheOldObject)
{
    auto* original = new C2DObjectPrimitive;
    ASSERT_TRUE(original->SetImageFile(Png("small.png", 20, 10), false));
    CNode* logo = AddNode("Logo", original);
    ASSERT_EQ(original->m_nOrigWidth, 20);
    const QString wide = Png("wide.png", 80, 10);

    // With samesize the same object takes the picture and keeps its size.
    EXPECT_TRUE(Build("<image name=\"Logo\" samesize=\"true\" filename=\"" + wide.toStdString() + "\"/>").built);
    EXPECT_EQ(logo->GetPrimitive(), original);
    EXPECT_EQ(original->m_nOrigWidth, 20);
    EXPECT_EQ(original->GetPath(), wide);

    // Without it a new object takes the picture at its own size, and the
    // image effect of the old one, switched on again as it was.
    auto owned = std::make_unique<BuilderImageEffect>();
    BuilderImageEffect* effect = owned.get();
    original->SetImageEffect(std::move(owned));
    const BuildResult replaced = Build("<image name=\"Logo\" filename=\"" + wide.toStdString() + "\"/>");
    EXPECT_TRUE(replaced.built);
    auto* fresh = dynamic_cast<C2DObjectPrimitive*>(logo->GetPrimitive());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, original);
    EXPECT_EQ(fresh->GetOwnerNode(), logo);
    EXPECT_EQ(fresh->m_nOrigWidth, 80);
    EXPECT_EQ(fresh->GetImageEffect(), effect);
    EXPECT_EQ(effect->owner, fresh);
    EXPECT_TRUE(effect->enabled);

    // A file that does not load, or is no regular file (a pipe would block
    // the reader): the node keeps its object, the build completes with the
    // failure as its detail.
    const std::string pipe = m_files.file("picture.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& bad : {m_files.file("missing.png"), pipe}) {
        SCOPED_TRACE(bad);
        const BuildResult failed = Build("<image name=\"Logo\" filename=\"" + bad + "\"/>");
        EXPECT_TRUE(failed.built);
        EXPECT_EQ(failed.code, 0);
        EXPECT_TRUE(failed.text.startsWith(QStringLiteral("XML Update completed successfully: ")))
            << failed.text.toStdString();
        EXPECT_TRUE(failed.text.contains(QStringLiteral(" -> Node (name=Logo) :: Image (filename=") +
                                         QString::fromStdString(bad) + QStringLiteral(") at line: ")))
            << failed.text.toStdString();
        EXPECT_EQ(logo->GetPrimitive(), fresh);
        EXPECT_EQ(fresh->GetPath(), wide);
        EXPECT_EQ(fresh->GetImageEffect(), effect) << "the effect stays with the object the node keeps";
        EXPECT_EQ(effect->owner, fresh);
        EXPECT_TRUE(effect->enabled);
    }
}

TEST_F(SceneBuilding, ActivationNamesAreAddedOnceOrReplaceTheEventsAtTheFrame)
{
    const BuildResult first = Build("<transition name=\"Default\" autocreate=\"true\">"
                      "<event name=\"Events\" frame=\"10\"><activation params=\"In, Loop\"/></event></transition>");
    EXPECT_TRUE(first.built) << first.text.toStdString();
    bool create = false;
    CNode* events = m_scene->GetEventsNode(&create, QStringLiteral("Default"));
    ASSERT_NE(events, nullptr);
    auto* holder = dynamic_cast<CEventPrimitive*>(events->GetPrimitive());
    ASSERT_NE(holder, nullptr);
    auto* activation = dynamic_cast<CPBEActivation*>(holder->FindEventOfKind(1, 10));
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(activation->GetTransitions(), (QStringList{"In", "Loop"}));

    EXPECT_TRUE(Build("<event frame=\"10\"><activation params=\"Loop Out\"/></event>").built);
    EXPECT_EQ(activation->GetTransitions(), (QStringList{"In", "Loop", "Out"}));
    EXPECT_TRUE(Build("<event frame=\"10\"><activation params=\"Out,Out,Sting\" replace=\"true\"/></event>").built);
    EXPECT_EQ(activation->GetTransitions(), (QStringList{"Out", "Sting"}));
}

TEST_F(SceneBuilding, EachBuildTellsTheViewsOnce)
{
    AddNode("Title", new CWindow2D(CWindow2D::kText));
    AddNode("Box", new C2DObjectPrimitive);
    m_heard.arrivals = 0;
    EXPECT_TRUE(Build("<transition><textwindow name=\"Title\" text=\"A\"/><node name=\"Box\" inpoint=\"2\"/>"
                      "<node name=\"Ghost\"/></transition>")
                    .built);
    EXPECT_EQ(m_heard.arrivals, 1);
    Build("<scene name=\"Nope\"/>");
    EXPECT_EQ(m_heard.arrivals, 2) << "a failed build too";
}

} // namespace scene_builder_test
