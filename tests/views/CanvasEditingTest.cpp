// Editing on the canvas with the mouse, driven by Qt's mouse events on the
// real canvas view: a click selects (and records its macro line only for a
// new selection), Alt-clicks walk through stacked objects, a press on empty
// canvas starts a marquee whose release selects what it encloses (300
// objects: more hits than the first hit buffer holds), a Move drag keys the
// position by the pixels dragged and files one undo event, the grid snap
// carries its remainder, groups, locks, the depth move and the manipulator's
// plane handle, rotation by pixels, the page shift commands and the view's
// own messages.

#include "views/MfcglView.h"

#include "objects2d/background/Background.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/PluginCommands.h"
#include "document/undo/UndoList.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "output/compositor/FrameBufferObject.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "render/PixelBlock.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/ports/ImageHost.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/messaging/WindowMessages.h"
#include "output/OutputTextWindowHost.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/CharacterNodeRelease.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/Templates3dTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"
#include "views/CanvasMouseModes.h"
#include "views/CanvasMouseState.h"
#include "views/CanvasOutputs.h"
#include "views/CanvasViewMessages.h"
#include "views/PickHitBuffer.h"
#include "views/ports/ColorPicker.h"
#include "views/ports/HotSpotMarquee.h"
#include "views/ports/Object3DImport.h"
#include "views/ports/PositionStatus.h"
#include "views/ports/SurfacePage.h"
#include "views/ports/PluginMouseEvents.h"
#include "views/ports/Templates3D.h"
#include "views/ports/PropertyBar.h"

#include "support/CanvasCamera.h"
#include "support/scene/SceneTestSupport.h"
#include "support/WidgetApplication.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

const CS kCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class RecordedLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The scene's own proxy as the drag sees it: the key edits it is handed,
// and one line per kept edit when a flush writes them ("<node> <attribute>
// <frame>"). The lines outlive the proxy, which the scene releases.
class KeptKeyEdits : public IAutomationProxy
{
public:
    explicit KeptKeyEdits(std::vector<QString>* written) : m_written(written) {}
    void Release() override { delete this; }
    void RecordKeyFrame(const QString& node, int32_t attribute, int32_t frame, double, int32_t) override
    {
        m_kept.insert(QStringLiteral("%1 %2 %3").arg(node).arg(attribute).arg(frame));
    }
    void FlushKeyFrames(bool write) override
    {
        if (write)
            m_written->insert(m_written->end(), m_kept.begin(), m_kept.end());
        m_kept.clear();
    }

private:
    std::vector<QString>* m_written;
    std::set<QString> m_kept;
};

class KeptKeyEditsFactory : public ISceneOwnProxyFactory
{
public:
    IAutomationProxy* CreateOwnSceneProxy(CSceneGraph&) override { return new KeptKeyEdits(&written); }
    std::vector<QString> written;
};

class StatusLine : public MessageFrameDefaults
{
public:
    void ShowStatusText(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

// The attributes the document's views hear of, per node.
class HeardHints : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t hint, void*) override
    {
        if (hint::Code(hint) == hint::kAttributeChanged)
            attributes.push_back(static_cast<int32_t>(hint::Argument(hint)));
    }
    std::vector<int32_t> attributes;
};

class TakingPlugins : public IPluginCommands
{
public:
    bool OfferCommand(uint32_t command, QString* name) override
    {
        offered.push_back(command);
        if (name)
            *name = QStringLiteral("taken");
        return true;
    }
    std::vector<uint32_t> offered;
};

// Pictures by their file name from the samples' picture folder, as the
// program's "IMAGES" folder gives them.
class SamplePictures : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return kCanvas.GetPixelAspect(); }
    bool ResolveMessagePath(QString& path, const QString&) override
    {
        const QString found = QString::fromStdString(SamplesFolder() + "/images/") + QFileInfo(path).fileName();
        if (!QFileInfo::exists(found))
            return false;
        path = found;
        return true;
    }
    void MessageBox(const QString&, const QString&) override {}
    static std::string SamplesFolder() { return testDataDir() + "/../../samples"; }
};

// Plug-ins that take every press and release of the canvas.
class TakingMouse : public views::IPluginMouseEvents
{
public:
    bool OnMouseDown(int32_t button, uint32_t flags, int32_t x, int32_t y) override
    {
        presses.push_back({button, flags, QPoint(x, y)});
        return true;
    }
    bool OnMouseMove(int32_t button, uint32_t, int32_t x, int32_t y) override
    {
        if (button == views::IPluginMouseEvents::kNoButton)
            hovers.push_back(QPoint(x, y));
        return ++moves > 0;
    }
    bool OnMouseUp(int32_t, uint32_t, int32_t, int32_t) override { return ++releases > 0; }
    struct Press
    {
        int32_t button;
        uint32_t flags;
        QPoint at;
    };
    std::vector<Press> presses;
    std::vector<QPoint> hovers; // the moves with no button held
    int moves = 0;
    int releases = 0;
};

// A colour picker waiting for a colour off the screen.
class WaitingPicker : public views::IColorPicker
{
public:
    void SetColorCodeFlag(bool) override {}
    bool HasWindow() const override { return true; }
    void Show() override {}
    void Create() override {}
    bool IsPickingScreenColor() const override { return waiting; }
    void SetPickedColor(uint32_t colorRef, uint8_t alpha) override
    {
        picked.push_back({colorRef, alpha});
        waiting = false;
    }
    bool IsSolidColor() const override { return true; }
    uint32_t GetColorRef() const override { return 0; }
    int32_t GetTransparencyPercent() const override { return 0; }
    std::unique_ptr<CBackground> MakeRampBackground() const override { return nullptr; }
    void EditSelectionBackground(const CBackground*, uint32_t) override {}
    void EditCanvasBackground(uint32_t, bool) override {}
    bool waiting = true;
    std::vector<std::pair<uint32_t, uint8_t>> picked;
};

// The canvas document on the program's frame-buffer manager, its canvas
// buffer on a 720 x 486 canvas, and the canvas view showing it pixel for
// pixel, shown on the offscreen platform.
class CanvasEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            RegisterCameraAndLightPrimitives();
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        // A new message on the canvas buffer, as the editor starts one.
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        if (!m_scene->GetDefaultFrameBuffer())
            m_scene->SetDefaultFrameBuffer(m_buffer);
        if (!m_scene->GetCamera()) {
            ASSERT_NE(AddCanvasCamera(*m_scene), nullptr);
        }
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kCanvas.width, kCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }

    // A picture of `w` x `h` canvas pixels (one orange block) with its top
    // left corner at canvas pixel (x, y), y from the top.
    CNode* AddBox(const char* name, double x, double y, int32_t w, int32_t h, CNode* parent = nullptr)
    {
        const std::string file = m_pictures.file(std::to_string(w) + "x" + std::to_string(h) + ".png");
        if (!QFileInfo::exists(QString::fromStdString(file))) {
            Image block(w, h);
            for (int32_t row = 0; row < h; ++row)
                for (int32_t column = 0; column < w; ++column)
                    block.SetPixelRGBA(column, row, 0xF08020FF);
            EXPECT_TRUE(WritePng(file, block));
        }
        auto* image = new C2DObjectPrimitive;
        // The picture stands centred on its node's position.
        std::array<double, 3> at = SceneAtPixel(kCanvas, x + w / 2.0, kCanvas.height - y - h / 2.0);
        if (parent) {
            // A child's keys are relative to its group's.
            const std::array<double, 3> group = Position(parent);
            at = {at[0] - group[0], at[1] - group[1], 0.0};
        }
        CNode* node = m_view->CreateNode(image, QString::fromUtf8(name), at[0], at[1], 1.0, 1.0, false, 0, -1);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        if (parent) {
            EXPECT_TRUE(node->SetKeyFrame(attr::ZPosition, 0, 0.0, 0, 0, nullptr, false));
        }
        node->Release();
        EXPECT_TRUE(image->SetImageFileA(file, false));
        return node;
    }
    double Attribute(CNode* node, int32_t attribute)
    {
        CAnimationState* state = node->GetAnimationState(0, 0, false);
        return state ? state->GetAttribute(attribute, true) : std::nan("");
    }
    std::array<double, 3> Position(CNode* node)
    {
        return {Attribute(node, attr::XPosition), Attribute(node, attr::YPosition), Attribute(node, attr::ZPosition)};
    }
    // The scene units of one canvas pixel at the placement depth, down and
    // across (the canvas's pixels are 0.9 as wide as high).
    static double Pixel() { return ScenePerPixel(kCanvas); }
    static double PixelAcross() { return 2.0 * PlacementHalfHeight() * kCanvas.GetDisplayAspect() / kCanvas.width; }

    void Draw() { m_view->DrawNow(); }
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        Draw();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, modifiers, at);
    }
    // A left-button drag through the points (the first is the press).
    void Drag(const std::vector<QPoint>& points, Qt::KeyboardModifiers modifiers = {})
    {
        Draw();
        QTest::mousePress(m_view.get(), Qt::LeftButton, modifiers, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(points[i]), m_view->mapToGlobal(QPointF(points[i])),
                             Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(m_view.get(), &move);
        }
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, modifiers, points.back());
    }
    // A move with no button held.
    void Hover(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(m_view.get(), &move);
    }
    CNode* Selected() { return m_document->GetSelectedNode(m_scene); }
    std::set<CNode*> SelectedSet()
    {
        std::set<CNode*> nodes;
        for (CNode* node = m_document->GetNextTimelineNode(nullptr, m_scene); node;
             node = m_document->GetNextTimelineNode(node, m_scene))
            nodes.insert(node);
        return nodes;
    }

    // Reads sample message `number` into the canvas; its scene.
    CSceneGraph* ReadSample(int32_t number)
    {
        const QString path = QString::fromStdString(SamplePictures::SamplesFolder()) +
                             QStringLiteral("/messages/%1.orv").arg(number, 8, 10, QLatin1Char('0'));
        if (!m_document->OpenMessage(path))
            return nullptr;
        m_scene = m_buffer->GetScene();
        return m_scene;
    }
    CNode* NodeNamed(const std::string& name)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }

    // What the program installs for text windows and message sections.
    COutputTextWindowHost m_textHost;
    ScopedService<ITextWindowHost> m_textHostService{&m_textHost};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    SamplePictures m_samplePictures;
    ScopedService<IImageHost> m_samplePicturesService{&m_samplePictures};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    TempDir m_pictures;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasEditing, AClickSelectsAndRecordsOnlyANewSelectionOrACtrlClick)
{
    RecordedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CNode* plate = AddBox("Lower \"Third\"", 100, 300, 200, 60);
    struct Step
    {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        size_t lines;
    };
    const Step steps[] = {
        {"first click: selected and recorded", {}, 1},
        {"second plain click: nothing recorded", {}, 1},
        {"Ctrl click: recorded again", Qt::ControlModifier, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Click(QPoint(200, 330), step.modifiers);
        EXPECT_EQ(Selected(), plate);
        ASSERT_EQ(recorder.lines.size(), step.lines);
    }
    // The name goes in as a string literal: its quotes cannot end it early.
    EXPECT_EQ(recorder.lines.front(), QStringLiteral("ActiveCanvas.Scene.Select \"Lower \"\"Third\"\"\"\r\n"));
}

TEST_F(CanvasEditing, AClickOnATextWindowOfASampleMessageSelectsThatWindow)
{
    // The lower third: the plate from (60, 326) to (660, 450), the name's
    // window over it from (84, 330), 60 high, the title's from (86, 396), 36
    // high, each 540 wide.
    ASSERT_NE(ReadSample(1), nullptr);
    RecordedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    struct Case
    {
        QPoint at;
        const char* selected;
    };
    const Case cases[] = {
        {{200, 360}, "Name"},
        {{200, 412}, "Title"},
        {{645, 440}, "Plate"},
        {{300, 350}, "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        CNode* expected = NodeNamed(c.selected);
        ASSERT_NE(expected, nullptr);
        recorder.lines.clear();
        Click(c.at);
        EXPECT_EQ(Selected(), expected) << (Selected() ? Selected()->GetName() : "nothing");
        // Each click selects anew: its line is recorded.
        EXPECT_EQ(recorder.lines, std::vector<QString>{QStringLiteral("ActiveCanvas.Scene.Select \"%1\"\r\n")
                                                           .arg(QString::fromUtf8(c.selected))});
    }
}

// The editing bars as a press sees them: which are shown, what each edits,
// and which show themselves on a click.
class PressDialogs : public views::IPropertyBar
{
public:
    using Bar = views::EditingBar;
    void CreateBars(CMfcglView&, CTimelineDoc*) override {}
    bool IsBarShown(const CMfcglView&, Bar bar) const override { return shown.count(bar) != 0; }
    void HideBar(CMfcglView&, Bar bar) override { shown.erase(bar); }
    void RefreshTemplateBar(CMfcglView&) override {}
    void LoadTemplateRecord(CMfcglView&, const tagTemplate0&, int32_t, bool) override {}
    void ShowBar(CMfcglView&, Bar bar) override { shown.insert(bar); }
    void SetTemplateBarTarget(CMfcglView&, CNode&) override {}
    void Set3DTemplateBarTarget(CMfcglView&, CNode&, C3DTemplate*) override {}
    void SetDialogTarget(CMfcglView&, Bar dialog, CPrimitive* primitive) override { targets[dialog] = primitive; }
    void ClearTemplateBarLinks(CMfcglView&, bool) override {}
    void RefreshPages(CTimelineDoc*, CSceneGraph*) override {}
    bool GetFieldDefinition(CMfcglView&, tagTemplate0*) override { return false; }
    bool ShowsOnClick(Bar dialog) const override { return showsOnClick.count(dialog) != 0; }
    bool AreTemplatePropertiesShown() const override { return false; }
    void SetAnimationFrameRate(double) override {}
    void ShowTemplatePage() override {}
    void DetachView(const CMfcglView&) override {}

    std::set<Bar> shown;
    std::set<Bar> showsOnClick;
    std::map<Bar, CPrimitive*> targets;
};

// A press on a picture: the 2D object dialog edits it (and shows itself
// when the application says so), the 3D object dialog and the 3D template
// bar let go and hide, and the 2D template bar hides.
TEST_F(CanvasEditing, APressHandsTheClickedObjectToTheDialogOfItsKind)
{
    using Bar = views::EditingBar;
    PressDialogs dialogs;
    ScopedService<views::IPropertyBar> dialogsService(&dialogs);
    CNode* plate = AddBox("Plate", 100, 300, 300, 80);
    CNode* badge = AddBox("Badge", 480, 80, 120, 120);
    struct Case
    {
        const char* what;
        bool showsOnClick;
        bool shownAfter;
    };
    const Case cases[] = {{"shown on a click", true, true}, {"left hidden", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown = {Bar::Object3DDialog, Bar::TemplateBar, Bar::Template3DBar};
        dialogs.showsOnClick.clear();
        if (c.showsOnClick)
            dialogs.showsOnClick.insert(Bar::Object2DDialog);
        dialogs.targets.clear();
        Click(QPoint(250, 340));
        ASSERT_EQ(Selected(), plate);
        EXPECT_EQ(dialogs.targets[Bar::Object2DDialog], plate->GetPrimitive());
        EXPECT_EQ(dialogs.shown.count(Bar::Object2DDialog) != 0, c.shownAfter);
        for (const Bar other : {Bar::Object3DDialog, Bar::Template3DBar}) {
            EXPECT_EQ(dialogs.targets.count(other), 1u);
            EXPECT_EQ(dialogs.targets[other], nullptr);
            EXPECT_EQ(dialogs.shown.count(other), 0u);
        }
        EXPECT_EQ(dialogs.shown.count(Bar::TemplateBar), 0u);
    }
    // Another picture becomes what the dialog edits.
    Click(QPoint(540, 140));
    ASSERT_EQ(Selected(), badge);
    EXPECT_EQ(dialogs.targets[Bar::Object2DDialog], badge->GetPrimitive());
}

TEST_F(CanvasEditing, ADoubleClickSelectsTheGroupThatHoldsTheClickedObject)
{
    RecordedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CNode* group = AddBox("Group", 100, 100, 60, 60);
    // The child stands apart from its group's own picture.
    CNode* child = AddBox("Child", 400, 300, 40, 40, group);
    CNode* alone = AddBox("Alone", 500, 100, 40, 40);
    struct Case
    {
        const char* what;
        QPoint at;
        CNode* clicked;  // what the press selects
        CNode* selected; // what the double click leaves selected
    };
    const Case cases[] = {
        {"a child: its group", {420, 320}, child, group},
        {"a top-level object: itself", {520, 120}, alone, alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, c.at);
        ASSERT_EQ(Selected(), c.clicked);
        recorder.lines.clear();
        Draw();
        QTest::mouseDClick(m_view.get(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(Selected(), c.selected) << (Selected() ? Selected()->GetName() : "nothing");
        // The object under the point is selected (and recorded) first.
        ASSERT_FALSE(recorder.lines.empty());
        EXPECT_EQ(recorder.lines.back(),
                  QStringLiteral("ActiveCanvas.Scene.Select \"%1\"\r\n").arg(QString::fromStdString(c.clicked->GetName())));
    }
}

// The template under edit as the 3D text subsystem answers for it, taking
// every glyph picked.
class PickingTemplates : public views::I3DTemplates
{
public:
    C3DTemplate* TemplateOfNode(CNode& node) override { return C3DTemplate::FromNode(&node); }
    void ReleaseCacheResources() override {}
    bool HitTextArea(C3DTemplate&, int32_t, int32_t) override { return false; }
    int32_t ReplaceFont(CSceneGraph&, const EFFPAR&, const LOGFONTA&) override { return 0; }
    bool PickTemplateGlyph(C3DTemplate& active, CNode& glyph) override
    {
        picks.push_back({&active, &glyph});
        return true;
    }
    std::vector<std::pair<C3DTemplate*, CNode*>> picks;
};

TEST_F(CanvasEditing, AClickOnATemplatesCharacterSelectsTheTemplateUnlessItsCharactersAnimateOneByOneAndShiftPicksIt)
{
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    // "OK" in a 3D template in the middle of the canvas.
    auto* headline = new C3DTemplate;
    ASSERT_TRUE(m_view->ScreenToInsertPoint(360.0, 243.0));
    const std::array<double, 3> at = m_view->GetInsertPoint();
    CNode* templateNode = m_view->CreateNode(headline, QStringLiteral("Headline"), at[0], at[1], 1.0, 1.0, false, 0, -1);
    ASSERT_NE(templateNode, nullptr);
    templateNode->AddRef();
    ASSERT_GE(m_scene->AddLink(templateNode, nullptr, -1, true), 0);
    templateNode->Release();
    std::vector<CNode*> glyphs;
    for (const auto& [code, x] : {std::pair{'O', 0.0}, std::pair{'K', 0.75}}) {
        auto* glyph = new CCharacterPrimitive(code, font, headline, CCharacterPrimitive::kNoGlyphId,
                                              CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        auto* node = new CNode(glyph, m_scene, true);
        ASSERT_GE(m_scene->AddLink(node, templateNode, -1, true), 0);
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, x, 0, 0, nullptr, false));
        glyphs.push_back(node);
    }
    headline->UpdateLayout();
    // A point of the canvas where the first character is picked.
    Draw();
    QPoint onGlyph(-1, -1);
    for (int y = 120; y < 366 && onGlyph.x() < 0; y += 6) {
        for (int x = 240; x < 600 && onGlyph.x() < 0; x += 6) {
            if (m_view->PickObjectAt(x, y, 0) == glyphs[0]->GetId())
                onGlyph = QPoint(x, y);
        }
    }
    ASSERT_GE(onGlyph.x(), 0) << "the character is drawn for picking";
    struct Case
    {
        const char* what;
        bool oneByOne;
        CNode* selected;
    };
    const Case cases[] = {
        {"the template stands for its characters", false, templateNode},
        {"characters animated one by one are picked alone", true, glyphs[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headline->SetAnimateElements(c.oneByOne);
        m_document->UpdateAllViews(nullptr, hint::kSelectNode, m_scene->GetNodeById(CMfcglView::kSceneNodeId));
        Click(onGlyph);
        EXPECT_EQ(Selected(), c.selected) << (Selected() ? Selected()->GetName() : "nothing");
    }

    // With the template under edit (a character of it selected), Shift on
    // a character picks it into the template's selection; the selection of
    // the scene stays. A template whose characters do not animate one by
    // one draws them under its own name: nothing to pick.
    PickingTemplates templates;
    ScopedService<views::I3DTemplates> service(&templates);
    Click(onGlyph);
    ASSERT_EQ(Selected(), glyphs[0]);
    EXPECT_TRUE(templates.picks.empty()) << "a plain click picks no character";
    Click(onGlyph, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), glyphs[0]);
    EXPECT_EQ(templates.picks, (std::vector<std::pair<C3DTemplate*, CNode*>>{{headline, glyphs[0]}}));
    headline->SetAnimateElements(false);
    Click(onGlyph, Qt::ShiftModifier);
    EXPECT_EQ(templates.picks.size(), 1u) << "the template stands for its characters";
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, m_scene->GetNodeById(CMfcglView::kSceneNodeId));
    headline->SetAnimateElements(true);
    Click(onGlyph, Qt::ShiftModifier);
    EXPECT_EQ(templates.picks.size(), 1u) << "no template under edit";
    ReleaseCachedFont(font);
}

TEST_F(CanvasEditing, APressAndAHoverGoToThePlugInsFirstAndAWaitingColourPickerTakesTheColourUnderIt)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    CNode* other = AddBox("Other", 100, 100, 40, 40);
    Click(QPoint(120, 120));
    ASSERT_EQ(Selected(), other);
    {
        // Plug-ins that take the press, the step and the release: the view
        // neither selects nor drags.
        TakingMouse plugins;
        ScopedService<views::IPluginMouseEvents> service(&plugins);
        const double x = Position(other)[0];
        Drag({QPoint(360, 240), QPoint(380, 240)}, Qt::ShiftModifier);
        EXPECT_EQ(Selected(), other);
        EXPECT_DOUBLE_EQ(Position(other)[0], x);
        ASSERT_EQ(plugins.presses.size(), 1u);
        EXPECT_EQ(plugins.presses[0].button, views::IPluginMouseEvents::kLeftButton);
        EXPECT_EQ(plugins.presses[0].flags, CMfcglView::kMouseLeft | CMfcglView::kMouseShift);
        EXPECT_EQ(plugins.presses[0].at, QPoint(360, 240));
        EXPECT_EQ(plugins.moves, 1);
        EXPECT_EQ(plugins.releases, 1);
        EXPECT_TRUE(plugins.hovers.empty());
    }
    {
        // A move with no button over a handle of the selection frame: the
        // plug-ins take it and the view's hover leaves the cursor; without
        // them the handle's sizing cursor shows.
        Draw();
        ASSERT_TRUE(m_view->IsSelectionFrameShown());
        const QPoint handle = m_view->SelectionHandleRects()[1].center();
        const auto hover = [&] {
            QMouseEvent move(QEvent::MouseMove, QPointF(handle), m_view->mapToGlobal(QPointF(handle)), Qt::NoButton,
                             Qt::NoButton, {});
            QApplication::sendEvent(m_view.get(), &move);
        };
        {
            TakingMouse plugins;
            ScopedService<views::IPluginMouseEvents> service(&plugins);
            hover();
            EXPECT_EQ(plugins.hovers, std::vector<QPoint>{handle});
            EXPECT_FALSE(m_view->testAttribute(Qt::WA_SetCursor)) << "the view's hover did not run";
        }
        hover();
        EXPECT_TRUE(m_view->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(m_view->cursor().shape(), Qt::SizeVerCursor);
        m_view->unsetCursor();
    }
    {
        // The picker takes the box's orange (red low, blue high) and stops
        // waiting; the press selects nothing. The next press selects again.
        WaitingPicker picker;
        ScopedService<views::IColorPicker> service(&picker);
        Click(QPoint(360, 240));
        EXPECT_EQ(Selected(), other);
        ASSERT_EQ(picker.picked.size(), 1u);
        const uint32_t colour = picker.picked[0].first;
        EXPECT_NEAR(static_cast<int>(colour & 0xFF), 0xF0, 8);
        EXPECT_NEAR(static_cast<int>((colour >> 8) & 0xFF), 0x80, 8);
        EXPECT_NEAR(static_cast<int>((colour >> 16) & 0xFF), 0x20, 8);
        EXPECT_EQ(picker.picked[0].second, 0xFF);
        Click(QPoint(360, 240));
        EXPECT_EQ(Selected(), box);
        EXPECT_EQ(picker.picked.size(), 1u);
    }
}

TEST_F(CanvasEditing, AltClicksWalkThroughStackedObjectsInIdOrderAndWrap)
{
    std::vector<CNode*> stack = {AddBox("A", 300, 200, 80, 80), AddBox("B", 310, 210, 80, 80),
                                 AddBox("C", 320, 220, 80, 80)};
    std::sort(stack.begin(), stack.end(), [](CNode* a, CNode* b) { return a->GetId() < b->GetId(); });
    const QPoint inAll(350, 250);
    Click(inAll);
    EXPECT_EQ(Selected(), stack[0]) << "without a selection the lowest id";
    for (CNode* expected : {stack[1], stack[2], stack[0]}) {
        Click(inAll, Qt::AltModifier);
        EXPECT_EQ(Selected(), expected) << expected->GetName();
    }
}

TEST_F(CanvasEditing, APickTakesOnlyObjectNamesKeepsTheSelectedObjectAndWidensAZeroRectangle)
{
    CNode* lower = AddBox("Lower", 300, 200, 80, 80);
    CNode* upper = AddBox("Upper", 300, 200, 80, 80);
    CNode* elsewhere = AddBox("Elsewhere", 600, 400, 40, 40);
    Draw();
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, upper);
    ASSERT_EQ(Selected(), upper);
    EXPECT_EQ(m_view->PickObjectAt(340, 240, 0), upper->GetId()) << "a click on the selected object keeps it";
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, elsewhere);
    ASSERT_EQ(Selected(), elsewhere);
    EXPECT_EQ(m_view->PickObjectAt(340, 240, 0), std::min(lower->GetId(), upper->GetId()))
        << "the selected object is not hit: the lowest id";
    EXPECT_EQ(m_view->PickObjectAt(600, 40, 0), -1) << "empty canvas: only the base name 0 is hit";
    // A rectangle of no size is 4 pixels wide: 1 pixel off the box still
    // hits it, 3 pixels off does not.
    EXPECT_GT(m_view->CollectHits(299, 240, 0, 0), 0);
    EXPECT_EQ(m_view->ClassifyHits(lower, 0, nullptr), std::min(lower->GetId(), upper->GetId()));
    m_view->CollectHits(297, 240, 0, 0);
    EXPECT_EQ(m_view->ClassifyHits(lower, 0, nullptr), -1);
}

TEST_F(CanvasEditing, AMarqueeOverThreeHundredObjectsSelectsEveryOne)
{
    std::set<CNode*> boxes;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column)
            boxes.insert(AddBox("Box", 40 + column * 30, 20 + row * 28, 12, 12));
    }
    ASSERT_EQ(boxes.size(), 300u);
    Drag({QPoint(5, 5), QPoint(400, 300), QPoint(715, 480)});
    ASSERT_NE(m_view->GetHitBuffer(), nullptr);
    EXPECT_GT(m_view->GetHitBuffer()->GetSize(), orvia::views::CPickHitBuffer::kInitialWords)
        << "the 512 words overflowed and the buffer grew";
    EXPECT_GT(m_view->GetHitBuffer()->GetPassCount(), 1);
    EXPECT_EQ(SelectedSet(), boxes);
    EXPECT_FALSE(m_view->IsMarqueeActive());
}

TEST_F(CanvasEditing, APressOnEmptyCanvasStartsAMarqueeAndItsReleaseSelectsWhatItEncloses)
{
    CNode* inside = AddBox("Inside", 100, 100, 20, 20);
    AddBox("Outside", 500, 400, 20, 20);
    Draw();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(m_view->IsMarqueeActive());
    CNode* first = m_scene->GetNodeById(CMfcglView::kSceneNodeId);
    if (first) {
        EXPECT_EQ(Selected(), first) << "the press selects node 1";
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), m_view->mapToGlobal(QPointF(200, 200)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(m_view.get(), &move);
    EXPECT_EQ(m_view->GetMarqueeRect(), QRect(QPoint(60, 60), QPoint(200, 200)));
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(SelectedSet(), std::set<CNode*>{inside});
}

TEST_F(CanvasEditing, AMoveDragKeysThePixelsDraggedAndFilesOneUndoEvent)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    const int before = m_document->GetUndoList().Count();
    const std::array<double, 3> start = Position(box);
    Drag({QPoint(360, 240), QPoint(410, 240), QPoint(460, 240)});
    const double visibleWidth = 2.0 * PlacementHalfHeight() * kCanvas.GetDisplayAspect();
    EXPECT_NEAR(Position(box)[0] - start[0], 100.0 / kCanvas.width * visibleWidth, 1e-3);
    EXPECT_NEAR(Position(box)[1], start[1], 1e-4);
    EXPECT_EQ(m_document->GetUndoList().Count(), before + 1) << "one event for the whole drag";
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    EXPECT_NEAR(Position(box)[0], start[0], 1e-9);
    // A press and release without a step files nothing.
    Drag({QPoint(360, 240), QPoint(360, 240)});
    EXPECT_EQ(m_document->GetUndoList().Count(), before + 1);
}

TEST_F(CanvasEditing, TheGridSnapCarriesItsRemainderUntilMoreThanASpacingGathered)
{
    CPreferences preferences;
    preferences.Set(PrefInt::AlignmentGridSnapToX, 1);
    preferences.Set(PrefInt::AlignmentGridXSpacing, 10);
    ScopedService<CPreferences> preferencesService(&preferences);
    CNode* box = AddBox("Box", 323, 200, 80, 80);
    Click(QPoint(363, 240));
    ASSERT_EQ(Selected(), box);
    // Placed objects go onto the grid: its left edge to a multiple of 10.
    const double placed = Position(box)[0];
    m_view->SnapNodeToGrid(box);
    Draw();
    const double snapped = (Position(box)[0] - placed) / PixelAcross();
    EXPECT_GT(snapped, 0.5);
    EXPECT_LT(snapped, 20.5);
    struct Step
    {
        int dx;
        double movedPixels;
        int remainder;
    };
    const double x0 = Position(box)[0];
    // Each row: the step and where the box stands after it.
    const Step steps[] = {{4, 0.0, 4}, {4, 0.0, 8}, {4, 10.0, 2}};
    QPoint at(370, 240);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at);
    for (const Step& step : steps) {
        at += QPoint(step.dx, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(m_view.get(), &move);
        EXPECT_NEAR((Position(box)[0] - x0) / PixelAcross(), step.movedPixels, 0.05) << "after " << at.x();
        EXPECT_EQ(m_view->GetSnapRemainders().x(), step.remainder);
    }
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at);
    // One step of exactly the spacing is not more than it: nothing moves.
    const double x1 = Position(box)[0];
    Drag({QPoint(375, 240), QPoint(385, 240)});
    EXPECT_NEAR(Position(box)[0], x1, 1e-9);
}

// Hands out a small box for any 3D object file.
class BoxImport : public views::I3DObjectImport
{
public:
    std::unique_ptr<CPrimitive> Create3DObject(const QString&, bool) override
    {
        auto box = std::make_unique<TestPrimitive>();
        const float extents[6] = {-0.1f, 0.1f, -0.1f, 0.1f, 0.0f, 0.0f};
        box->SetExtents(extents);
        return box;
    }
};

TEST_F(CanvasEditing, AnImportedObjectIsPlacedOnTheAlignmentGridWhenItSnaps)
{
    BoxImport importer;
    ScopedService<views::I3DObjectImport> importService(&importer);
    CPreferences preferences;
    ScopedService<CPreferences> preferencesService(&preferences);
    Draw();
    const auto import = [this](const QString& file) {
        EXPECT_TRUE(m_view->Import3DObject(file));
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == QFileInfo(file).completeBaseName().toStdString())
                return Position(node);
        }
        ADD_FAILURE() << "no node for " << file.toStdString();
        return std::array<double, 3>{};
    };
    const std::array<double, 3> loose = import(QStringLiteral("/media/models/loose.obj"));
    EXPECT_EQ(loose[0], 0.0) << "without snapping the object stays where it was placed";
    EXPECT_EQ(loose[1], 0.0);
    preferences.Set(PrefInt::AlignmentGridSnapToX, 1);
    preferences.Set(PrefInt::AlignmentGridSnapToY, 1);
    preferences.Set(PrefInt::AlignmentGridXSpacing, 10);
    preferences.Set(PrefInt::AlignmentGridYSpacing, 10);
    const std::array<double, 3> snapped = import(QStringLiteral("/media/models/snapped.obj"));
    // The box's left and bottom edges in canvas pixels (y up from the
    // bottom) land on multiples of the spacing, to the whole pixel the snap
    // works in; it was placed in the middle.
    const double left = kCanvas.width / 2.0 + (snapped[0] - 0.1) / PixelAcross();
    const double bottom = kCanvas.height / 2.0 + (snapped[1] - 0.1) / Pixel();
    EXPECT_GT(std::abs(snapped[0]), 0.5 * PixelAcross()) << "the snap moved it across";
    EXPECT_GT(std::abs(snapped[1]), 0.5 * Pixel()) << "and up";
    EXPECT_NEAR(std::remainder(left, 10.0), 0.0, 1.0);
    EXPECT_NEAR(std::remainder(bottom, 10.0), 0.0, 1.0);
}

// "Add a Video Object": a picture card on a new selected node, as wide and
// as high as the view at the depth objects are placed at, with its target
// made at once (at the view's size on the canvas buffer, which has no video
// size); its command is the view's and enabled.
TEST_F(CanvasEditing, AVideoObjectIsInsertedSpanningTheView)
{
    Draw();
    EXPECT_TRUE(m_view->HandlesCommand(cmd::ID_INSERT_VIDEO_OBJECT));
    cmd::CommandState state;
    state.enabled = false;
    EXPECT_TRUE(m_view->OnUpdateCommand(cmd::ID_INSERT_VIDEO_OBJECT, state));
    EXPECT_TRUE(state.enabled);
    m_view->OnCommand(cmd::ID_INSERT_VIDEO_OBJECT);
    CNode* node = m_scene->FindNodeW(QStringLiteral("Video Object"), nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_document->GetSelectedNode(m_scene), node);
    auto* card = dynamic_cast<CPicturePrimitive*>(node->GetPrimitive());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetTypeId(), ptype::PictureObject);
    EXPECT_TRUE(card->IsLoaded());
    EXPECT_EQ(card->GetModel()->TriangleCount(), 2u);
    // The square runs from -1 to 1: scaled, it spans the view there.
    EXPECT_NEAR(card->GetScaleY(), PlacementHalfHeight(), 1e-4);
    EXPECT_NEAR(card->GetScaleX(), PlacementHalfHeight() * kCanvas.GetDisplayAspect(), 1e-4);
    // The canvas buffer has no video size of its own: the view's.
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(m_buffer->GetVideoSize(&width, &height));
    ASSERT_NE(card->GetTarget(), nullptr);
    EXPECT_TRUE(card->GetTarget()->HasSize(kCanvas.width, kCanvas.height));
    // A second one is another node of the same name.
    m_view->OnCommand(cmd::ID_INSERT_VIDEO_OBJECT);
    EXPECT_EQ(m_scene->CountNodesWithNamePrefix(QStringLiteral("Video Object")), 2);
}

TEST_F(CanvasEditing, DragTargetsLocksDepthAndThePlaneHandle)
{
    StatusLine frame;
    ScopedService<IMessageFrame> frameService(&frame);
    CNode* group = AddBox("Group", 100, 100, 60, 60);
    CNode* child = AddBox("Child", 100, 100, 20, 20, group);
    CNode* locked = AddBox("Locked", 400, 100, 60, 60);
    locked->GetPrimitive()->SetPositionLocked(true);
    CNode* loose = AddBox("Loose", 400, 300, 60, 60);
    Draw();
    struct Case
    {
        const char* what;
        CNode* node;
        uint32_t flags;
        int32_t viewKind;
        int32_t handleMode;
        double dx, dy;
        CNode* keyed;        // whose position changes
        std::array<bool, 3> changed;
    };
    const uint32_t left = CMfcglView::kMouseLeft;
    const Case cases[] = {
        {"plain drag of a child moves the top group", child, left, CViewAngle::kCamera, -1, 10, 0, group,
         {true, false, false}},
        {"Shift drags the child alone", child, left | CMfcglView::kMouseShift, CViewAngle::kCamera, -1, 10, 0, child,
         {true, false, false}},
        {"Ctrl in the top view changes y, not z", loose, left | CMfcglView::kMouseControl, CViewAngle::kTop, -1, 0,
         10, loose, {false, true, false}},
        {"the YZ plane handle: z horizontally, y vertically", loose, left, CViewAngle::kCamera, 6, 10, 10, loose,
         {false, true, true}},
        {"a locked object keeps its keys", locked, left, CViewAngle::kCamera, -1, 10, 10, nullptr,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle())).SetKind(c.viewKind);
        c.node->GetPrimitive()->SetHandleMode(c.handleMode);
        std::map<CNode*, std::array<double, 3>> before;
        for (CNode* node : {group, child, locked, loose})
            before[node] = Position(node);
        frame.texts.clear();
        m_view->MoveNodeByDelta(c.flags, c.dx, c.dy, c.node);
        for (CNode* node : {group, child, locked, loose}) {
            const std::array<double, 3> after = Position(node);
            for (size_t axis = 0; axis < 3; ++axis) {
                const bool expected = node == c.keyed && c.changed[axis];
                EXPECT_EQ(std::abs(after[axis] - before[node][axis]) > 1e-6, expected)
                    << node->GetName() << " axis " << axis;
            }
        }
        if (!c.keyed) {
            ASSERT_EQ(frame.texts.size(), 1u);
            EXPECT_EQ(frame.texts.front(),
                      QStringLiteral("Position is locked for this object.  Enable via right click menu."));
        }
        c.node->GetPrimitive()->SetHandleMode(-1);
    }
    m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle())).SetKind(CViewAngle::kCamera);
}

TEST_F(CanvasEditing, TheCenterToolMovesTheCentreOfRotationAndALockKeepsIt)
{
    StatusLine frame;
    ScopedService<IMessageFrame> frameService(&frame);
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    m_view->SetTransformTool(3);
    const double y = Attribute(box, attr::YCenter);
    Drag({QPoint(360, 240), QPoint(370, 240)});
    EXPECT_NEAR(Attribute(box, attr::XCenter) / PixelAcross(), 10.0, 0.05);
    EXPECT_NEAR(Attribute(box, attr::YCenter), y, 1e-9);
    box->GetPrimitive()->SetPositionLocked(true);
    const double x = Attribute(box, attr::XCenter);
    Drag({QPoint(370, 240), QPoint(380, 240)});
    EXPECT_DOUBLE_EQ(Attribute(box, attr::XCenter), x);
    ASSERT_FALSE(frame.texts.empty());
    EXPECT_EQ(frame.texts.back(), QStringLiteral("Centering is locked for this object.  Enable via right click menu."));
}

TEST_F(CanvasEditing, ACornerHandleScalesInProportion)
{
    CNode* box = AddBox("Box", 300, 200, 80, 80);
    ASSERT_TRUE(box->SetKeyFrame(attr::YScale, 0, 2.0, 0, 0, nullptr, false));
    box->GetPrimitive()->SetBoolProperty(30, 0, true);
    ASSERT_TRUE(m_document->SetSelectedNode(box, m_scene));
    Draw();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    const double z = Attribute(box, attr::ZScale);
    m_view->HitSelectionFrame(m_view->SelectionHandleRects()[2].center());
    m_view->DragSelectionHandle(CMfcglView::kDragScaleProportional, CMfcglView::kMouseLeft, 10, 0);
    EXPECT_NEAR(Attribute(box, attr::XScale), 1.07, 1e-9);
    EXPECT_NEAR(Attribute(box, attr::YScale), 2.14, 1e-9);
    EXPECT_NEAR(Attribute(box, attr::ZScale), z + 0.14, 1e-9);
}

TEST_F(CanvasEditing, AGrabbedManipulatorHandleScalesAndMovesTheCentreAlongItsAxesOnly)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    CPrimitive* primitive = box->GetPrimitive();
    // The Center tool's drag with a handle grabbed (the press of the Center
    // tool picks nothing, so the grabbed axes stay): 10 pixels right, 10 up.
    struct CentreCase
    {
        const char* what;
        int32_t mask;
        std::array<bool, 3> changed;
    };
    const CentreCase centreCases[] = {
        {"the X handle: X alone", 1, {true, false, false}},
        {"the YZ plane: Z across, Y up", 6, {false, true, true}},
    };
    m_view->SetTransformTool(3);
    for (const CentreCase& c : centreCases) {
        SCOPED_TRACE(c.what);
        const double before[3] = {Attribute(box, attr::XCenter), Attribute(box, attr::YCenter),
                                  Attribute(box, attr::ZCenter)};
        primitive->SetHandleMode(c.mask);
        Drag({QPoint(360, 240), QPoint(370, 230)});
        const double after[3] = {Attribute(box, attr::XCenter), Attribute(box, attr::YCenter),
                                 Attribute(box, attr::ZCenter)};
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::abs(after[axis] - before[axis]) > 1e-6, c.changed[axis]) << "axis " << axis;
        if (c.changed[0]) {
            EXPECT_NEAR((after[0] - before[0]) / PixelAcross(), 10.0, 0.05);
        }
        if (c.changed[1]) {
            EXPECT_NEAR((after[1] - before[1]) / Pixel(), 10.0, 0.05);
        }
    }

    // A handle drag of the selection frame with the Z handle grabbed scales
    // Z alone; without a handle the free scale changes Y and, a picture
    // scaling in proportion, X and Z by as much.
    m_view->SetTransformTool(0);
    Draw();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    m_view->HitSelectionFrame(m_view->SelectionHandleRects()[1].center());
    struct ScaleCase
    {
        const char* what;
        int32_t mask;
        std::array<double, 3> step; // the change of XScale, YScale, ZScale
    };
    const ScaleCase scaleCases[] = {
        {"the Z handle", 4, {0.0, 0.0, -0.07}},
        {"no handle: the free scale", -1, {-0.07, -0.07, -0.07}},
    };
    for (const ScaleCase& c : scaleCases) {
        SCOPED_TRACE(c.what);
        primitive->SetHandleMode(c.mask);
        const double before[3] = {Attribute(box, attr::XScale), Attribute(box, attr::YScale),
                                  Attribute(box, attr::ZScale)};
        m_view->DragSelectionHandle(CMfcglView::kDragScaleVertical, CMfcglView::kMouseLeft, 0, 10);
        EXPECT_NEAR(Attribute(box, attr::XScale) - before[0], c.step[0], 1e-9);
        EXPECT_NEAR(Attribute(box, attr::YScale) - before[1], c.step[1], 1e-9);
        EXPECT_NEAR(Attribute(box, attr::ZScale) - before[2], c.step[2], 1e-9);
    }
}

TEST_F(CanvasEditing, APressOnAManipulatorHandleGrabsItsAxisAndTheMoveDragKeepsToIt)
{
    // The selected box's axis handles reach out past its edges: the X
    // handle to the right, the Y handle above. Each case starts where the
    // one before left the box.
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    CPrimitive* primitive = box->GetPrimitive();
    struct HandleCase
    {
        const char* what;
        QPoint press;
        int32_t mask; // the axes the press grabbed
        std::array<bool, 2> moved; // X, Y
    };
    const HandleCase cases[] = {
        {"the X handle: across only", QPoint(430, 240), 1, {true, false}},
        {"the Y handle: up only", QPoint(370, 175), 2, {false, true}},
        {"the box itself: a free move", QPoint(340, 260), CMfcglView::kNoManipulatorAxis, {true, true}},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<double, 3> before = Position(box);
        Draw();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, c.press);
        EXPECT_EQ(Selected(), box);
        EXPECT_EQ(primitive->GetHandleMode(), c.mask);
        const QPoint to = c.press + QPoint(10, -10);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), m_view->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(m_view.get(), &move);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, to);
        const std::array<double, 3> after = Position(box);
        EXPECT_NEAR(after[0] - before[0], c.moved[0] ? 10.0 * PixelAcross() : 0.0, 1e-3);
        EXPECT_NEAR(after[1] - before[1], c.moved[1] ? 10.0 * Pixel() : 0.0, 1e-3);
        EXPECT_NEAR(after[2], before[2], 1e-9);
        EXPECT_EQ(primitive->GetHandleMode(), CMfcglView::kNoManipulatorAxis) << "the release lets go";
    }
}

TEST_F(CanvasEditing, TheSelectedObjectShowsItsHandlesAndAHandleOverItsBodyIsGrabbedBeforeTheBody)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    // Shown pixels beside the box, on the X handle's arm, that are not the
    // canvas's own colour.
    const auto armPixels = [this] {
        Draw();
        const QImage frame = m_view->GetLastFrame();
        const QRgb canvas = frame.pixel(700, 20);
        int count = 0;
        for (int x = 405; x < 440; ++x)
            for (int y = 236; y <= 244; ++y)
                count += frame.pixel(x, y) != canvas ? 1 : 0;
        return count;
    };
    EXPECT_EQ(armPixels(), 0) << "nothing selected, no handles";
    Click(QPoint(340, 260));
    ASSERT_EQ(Selected(), box);
    EXPECT_GT(armPixels(), 0) << "the selected box shows its handles";

    CPrimitive* primitive = box->GetPrimitive();
    struct GrabCase
    {
        const char* what;
        QPoint press;
        int32_t mask;
    };
    const GrabCase cases[] = {
        {"the X handle where it lies over the box", QPoint(392, 240), 1},
        {"the Y handle where it lies over the box", QPoint(360, 212), 2},
        {"the box's body away from the handles", QPoint(340, 265), CMfcglView::kNoManipulatorAxis},
    };
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(c.what);
        Draw();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, c.press);
        EXPECT_EQ(Selected(), box);
        EXPECT_EQ(primitive->GetHandleMode(), c.mask);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, c.press);
    }
}

// The pointer over an axis handle of the selected object lights that axis
// (drawn in the highlight colour); off the handles nothing is lit, and the
// view is drawn again only when what is lit changed.
TEST_F(CanvasEditing, TheManipulatorAxisUnderThePointerLightsUp)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(340, 260));
    ASSERT_EQ(Selected(), box);
    CPrimitive* primitive = box->GetPrimitive();
    struct Case
    {
        const char* what;
        QPoint at;
        int32_t lit;
        bool redrawn;
    };
    const Case cases[] = {
        {"the X handle", QPoint(392, 240), 1, true},
        {"still the X handle", QPoint(393, 240), 1, false},
        {"the Y handle", QPoint(360, 212), 2, true},
        {"the box's body", QPoint(340, 265), CMfcglView::kNoManipulatorAxis, true},
        {"empty canvas", QPoint(600, 60), CMfcglView::kNoManipulatorAxis, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw();
        const int32_t invalidated = m_view->GetInvalidateCount();
        Hover(c.at);
        EXPECT_EQ(primitive->GetHighlightedAxes(), c.lit);
        EXPECT_EQ(m_view->GetInvalidateCount() > invalidated, c.redrawn);
    }
}

TEST_F(CanvasEditing, ShowPathShowsTheKeyPointsAndADragOfOneKeysItAsOneUndoStep)
{
    CNode* box = AddBox("Box", 100, 200, 40, 40);
    const std::array<double, 3> start = Position(box);
    ASSERT_TRUE(box->SetKeyFrame(attr::XPosition, 20, start[0] + 200.0 * PixelAcross(), -1, 1, nullptr, true));
    Click(QPoint(120, 220));
    ASSERT_EQ(Selected(), box);
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    C3DMotionPath* path = box->GetPrimitive()->GetMotionPath(false);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 1);
    EXPECT_TRUE(box->GetPrimitive()->GetShowMotionPath());

    const auto at = [&](int32_t frame) {
        std::array<double, 3> position{};
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(box->GetAttributeAt(static_cast<int32_t>(axis), &position[axis], frame, 0));
        return position;
    };
    const std::array<double, 3> end = at(20);
    struct PointCase
    {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        std::array<double, 3> startMoves; // pixels across, up, and whether z moves
        std::array<double, 3> endMoves;
    };
    const PointCase cases[] = {
        {"the key point alone", {}, {0, 0, 0}, {10, 10, 0}},
        {"with Shift the whole path", Qt::ShiftModifier, {10, 10, 0}, {10, 10, 0}},
        {"with Ctrl the depth only", Qt::ControlModifier, {0, 0, 0}, {0, 0, 1}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = m_document->GetUndoList().UndoableCount();
        // The second key point, off the box, at frame 20's position.
        Drag({QPoint(320, 220), QPoint(325, 215), QPoint(330, 210)}, c.modifiers);
        EXPECT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::KeyPoint);
        EXPECT_EQ(path->GetSelectedIndex(), 1);
        EXPECT_EQ(Selected(), box);
        const std::array<double, 3> movedStart = at(0);
        const std::array<double, 3> movedEnd = at(20);
        for (const auto& [was, now, moves] : {std::tuple{start, movedStart, c.startMoves},
                                              std::tuple{end, movedEnd, c.endMoves}}) {
            EXPECT_NEAR(now[0] - was[0], moves[0] * PixelAcross(), 1e-3);
            EXPECT_NEAR(now[1] - was[1], moves[1] * Pixel(), 1e-3);
            if (moves[2] != 0) {
                EXPECT_GT(now[2] - was[2], 0.0) << "up is deeper toward the viewer";
            } else {
                EXPECT_NEAR(now[2], was[2], 1e-6);
            }
        }
        EXPECT_FLOAT_EQ(path->KeyPointAt(1)[0], static_cast<float>(movedEnd[0])) << "the path follows the keys";
        EXPECT_EQ(m_document->GetUndoList().UndoableCount(), before + 1) << "one event for the whole drag";
        ASSERT_TRUE(m_document->GetUndoList().UndoStep());
        for (const auto& [was, now] : {std::pair{start, at(0)}, std::pair{end, at(20)}}) {
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(now[axis], was[axis], 1e-6);
        }
        EXPECT_FLOAT_EQ(path->KeyPointAt(1)[0], static_cast<float>(end[0])) << "the path is put back too";
    }

    // A press on the box's body lets the path go: a drag moves the box.
    Drag({QPoint(105, 235), QPoint(115, 235)});
    EXPECT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::None);
    EXPECT_FALSE(box->GetPrimitive()->GetMotionPathEditing());
    EXPECT_NEAR(at(0)[0] - start[0], 10.0 * PixelAcross(), 1e-3);
    // Show Path again hides it; a node without position keys to go through gets none.
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    EXPECT_FALSE(box->GetPrimitive()->GetShowMotionPath());
    CNode* still = AddBox("Still", 500, 300, 40, 40);
    Click(QPoint(520, 320));
    ASSERT_EQ(Selected(), still);
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    EXPECT_EQ(still->GetPrimitive()->GetMotionPath(true), nullptr);
}

// While a path is edited its samples are drawn under their point numbers:
// a press on one picks it (and moves nothing), Insert Keyframe makes it a
// point of the path.
TEST_F(CanvasEditing, APressOnAnEditedPathsSamplePicksItForInsertKeyframe)
{
    CNode* box = AddBox("Box", 100, 200, 40, 40);
    const std::array<double, 3> start = Position(box);
    ASSERT_TRUE(box->SetKeyFrame(attr::XPosition, 20, start[0] + 200.0 * PixelAcross(), -1, 1, nullptr, true));
    Click(QPoint(120, 220));
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    C3DMotionPath* path = box->GetPrimitive()->GetMotionPath(false);
    ASSERT_NE(path, nullptr);
    Drag({QPoint(320, 220), QPoint(320, 220)});
    ASSERT_TRUE(box->GetPrimitive()->GetMotionPathEditing());
    // Frame 10 lies halfway, 100 pixels to the right of the start.
    Drag({QPoint(220, 220), QPoint(220, 220)});
    ASSERT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::Sample);
    EXPECT_EQ(path->GetSelectedIndex(), 10);
    EXPECT_EQ(path->GetSelectedFrame(), 10);
    EXPECT_NEAR(path->KeyPointAt(1)[0], start[0] + 200.0 * PixelAcross(), 1e-4) << "a sample moves nothing";
    m_view->OnCommand(cmd::ID_PATH_INSERT_KEYFRAME);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    EXPECT_EQ(path->GetSegments()[0].endFrame, 10);
    double x = 0.0;
    ASSERT_TRUE(box->GetAttributeAt(attr::XPosition, &x, 10, 0));
    EXPECT_NEAR(x, start[0] + 100.0 * PixelAcross(), 1e-4);
}

TEST_F(CanvasEditing, APathsTangentHandlesTurnTogetherAndASecondaryHandleSlidesAlongItsLine)
{
    CNode* box = AddBox("Box", 100, 200, 40, 40);
    const std::array<double, 3> start = Position(box);
    for (const int32_t frame : {20, 40})
        ASSERT_TRUE(box->SetKeyFrame(attr::XPosition, frame, start[0] + frame * 10.0 * PixelAcross(), -1, 1,
                                     nullptr, true));
    Click(QPoint(120, 220));
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    C3DMotionPath* path = box->GetPrimitive()->GetMotionPath(false);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    // Spline segments (as the interpolation commands make them) with the
    // middle key point's end side broken on the second one only.
    // Their ease points halfway along the handle lines (the linear keys
    // gave the whole line, putting them on the handles), the handles a
    // third of the way along the segments (a new segment's stand just
    // below and above its points).
    std::vector<C3DMotionPath::Segment> segments = path->GetSegments();
    for (C3DMotionPath::Segment& segment : segments) {
        segment.kind = C3DMotionPath::kSpline;
        segment.ease1 = 0.5f;
        segment.ease2 = 0.5f;
        for (size_t axis = 0; axis < 3; ++axis) {
            const float third = (segment.end[axis] - segment.start[axis]) / 3.0f;
            segment.handle1[axis] = segment.start[axis] + third;
            segment.handle2[axis] = segment.end[axis] - third;
        }
    }
    segments[1].dashStart = true;
    path->SetSegments(segments);
    // A key point's press starts editing: the handles show and can be grabbed.
    Drag({QPoint(320, 220), QPoint(320, 220)});
    ASSERT_TRUE(box->GetPrimitive()->GetMotionPathEditing());
    const C3DMotionPath::Point key = path->KeyPointAt(1);
    const auto pixelOf = [&](const C3DMotionPath::Point& point) {
        return QPoint(static_cast<int>(std::lround(120 + (point[0] - start[0]) / PixelAcross())),
                      static_cast<int>(std::lround(220 - (point[1] - start[1]) / Pixel())));
    };
    struct TangentCase
    {
        const char* what;
        int32_t index; // 2 x segment + side
        bool mirrored;
    };
    const TangentCase cases[] = {
        {"entering the middle point: the next segment's handle turns with it", 1, true},
        {"leaving it on the broken side: the other stays", 2, false},
    };
    for (const TangentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<C3DMotionPath::Segment> before = path->GetSegments();
        const int32_t other = c.index == 1 ? 2 : 1;
        const C3DMotionPath::Point otherBefore =
            other == 1 ? before[0].handle2 : before[1].handle1;
        const C3DMotionPath::Point grabbed = c.index == 1 ? before[0].handle2 : before[1].handle1;
        const QPoint press = pixelOf(grabbed);
        Drag({press, press + QPoint(0, -10)});
        ASSERT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::Tangent);
        ASSERT_EQ(path->GetSelectedIndex(), c.index);
        const C3DMotionPath::Point moved = *path->GetSelectedHandle();
        EXPECT_NEAR(moved[1] - grabbed[1], 10.0 * Pixel(), 1e-3);
        const C3DMotionPath::Point otherAfter =
            other == 1 ? path->GetSegments()[0].handle2 : path->GetSegments()[1].handle1;
        for (size_t axis = 0; axis < 3; ++axis) {
            const float expected = c.mirrored ? 2.0f * key[axis] - moved[axis] : otherBefore[axis];
            EXPECT_NEAR(otherAfter[axis], expected, 1e-4) << "axis " << axis;
        }
        EXPECT_NEAR(path->KeyPointAt(1)[0], key[0], 1e-5) << "a handle keys nothing";
    }
    // The first segment's secondary handle leaving the first key point (at
    // half of its handle's line) slides along that line and stops at its end.
    const C3DMotionPath::Point secondary = path->SecondaryHandleAt(0, 0);
    const float lineLength = path->GetSegments()[0].handle1[0] - path->KeyPointAt(0)[0];
    ASSERT_GT(lineLength, 0.0f);
    struct SlideCase
    {
        const char* what;
        int dx;
        float ease;
    };
    const SlideCase slides[] = {
        {"ten pixels along", 10, 0.5f + static_cast<float>(10.0 * PixelAcross()) / lineLength},
        {"past the tangent handle: held at its end", 400, 1.0f},
    };
    for (const SlideCase& slide : slides) {
        SCOPED_TRACE(slide.what);
        const QPoint press = pixelOf(path->SecondaryHandleAt(0, 0));
        Drag({press, press + QPoint(slide.dx, -30)});
        ASSERT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::SecondaryTangent);
        EXPECT_NEAR(path->GetSegments()[0].ease1, slide.ease, 1e-3);
        EXPECT_NEAR(path->SecondaryHandleAt(0, 0)[1], secondary[1], 1e-5) << "it stays on its line";
    }
    // The handle drags are undone as the key drags are.
    const float eased = path->GetSegments()[0].ease1;
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    EXPECT_NE(path->GetSegments()[0].ease1, eased);
}

TEST_F(CanvasEditing, AGuideOfAnAutoSpacingGroupIsGrabbedAndSizesTheGroupsArea)
{
    // A vertical group whose area runs from canvas y 100 to 300 at x 100..540.
    auto* group = new CAutoSpacingPrimitive();
    CNode* groupNode = m_view->CreateNode(group, QStringLiteral("Agenda"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    groupNode->AddRef();
    ASSERT_GE(m_scene->AddLink(groupNode, nullptr, -1, true), 0);
    groupNode->Release();
    group->SetRegionBounds(100.0, 540.0, 100.0, 300.0);
    AddBox("One", 300, 150, 40, 20, groupNode);
    m_view->SetOutlinesShown(true);
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, groupNode);
    ASSERT_EQ(Selected(), groupNode);
    // The guides as shown: green rows down the middle of the area.
    const auto guideRows = [this] {
        Draw();
        const QImage frame = m_view->GetLastFrame();
        std::vector<int> rows;
        for (int y = 0; y < frame.height(); ++y) {
            const QRgb p = frame.pixel(200, y);
            if (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60 && (rows.empty() || y > rows.back() + 4))
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> rows = guideRows();
    ASSERT_EQ(rows.size(), 2u) << "the top and the bottom guide";
    struct GuideCase
    {
        const char* what;
        bool locked;
        double topMoves; // canvas pixels, down positive
    };
    const GuideCase cases[] = {
        {"the top guide dragged up", false, -10.0},
        {"a locked group keeps its area", true, 0.0},
    };
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.what);
        group->SetPositionLocked(c.locked);
        const std::array<double, 4> before = group->GetRegionBounds();
        const QPoint press(200, guideRows().front() + 1);
        Drag({press, press + QPoint(0, -5), press + QPoint(0, -10)});
        const std::array<double, 4> after = group->GetRegionBounds();
        EXPECT_NEAR(after[2] - before[2], c.topMoves, 1e-6);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[3], before[3]) << "the bottom stays";
        EXPECT_EQ(group->GetDragHandle(), 408) << "the release lets the guide go";
        EXPECT_EQ(Selected(), groupNode);
    }
}

TEST_F(CanvasEditing, TheHandleUnderThePointerChoosesWhatADragDoesAndThePointerShowsIt)
{
    // The name's text window of the lower third, selected and sizable.
    ASSERT_NE(ReadSample(1), nullptr);
    Click(QPoint(200, 360));
    CNode* name = NodeNamed("Name");
    ASSERT_EQ(Selected(), name);
    auto* window = dynamic_cast<CWindow2D*>(name->GetPrimitive());
    ASSERT_NE(window, nullptr);
    window->SetSelectMode(1);
    Draw();
    // A point of a handle's region in view pixels (the regions count y up
    // from the bottom): a bar's or a square's middle; for a corner's two
    // arms a pixel in from where they meet, the corner of the bounds
    // opposite the one the region leaves out.
    const auto middleOf = [&](int32_t region) {
        const std::vector<engine2d::Point32>& polygon = window->GetHandleRegion(region);
        int32_t left = INT32_MAX, right = INT32_MIN, low = INT32_MAX, high = INT32_MIN;
        for (const engine2d::Point32& point : polygon) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            low = std::min(low, point.y);
            high = std::max(high, point.y);
        }
        const auto has = [&](int32_t x, int32_t y) {
            return std::any_of(polygon.begin(), polygon.end(),
                               [&](const engine2d::Point32& point) { return point.x == x && point.y == y; });
        };
        QPoint inside((left + right) / 2, (low + high) / 2);
        for (const int32_t x : {left, right}) {
            for (const int32_t y : {low, high}) {
                if (!has(left + right - x, low + high - y))
                    inside = QPoint(x == left ? x + 1 : x - 1, y == low ? y + 1 : y - 1);
            }
        }
        return QPoint(inside.x(), kCanvas.height - inside.y());
    };
    constexpr int32_t kNoHandle = -1;
    constexpr int32_t kOverText = -1;
    constexpr int32_t kOffWindow = -2;
    struct HoverCase
    {
        const char* what;
        int32_t tool;
        int32_t region; // a handle, or one of the two points off every handle
        int32_t mode;
        Qt::CursorShape cursor;
    };
    const HoverCase cases[] = {
        {"top-left corner", 0, 0, 5, Qt::SizeBDiagCursor},
        {"top edge", 0, 1, 7, Qt::SizeVerCursor},
        {"top-right corner", 0, 2, 4, Qt::SizeFDiagCursor},
        {"right edge", 0, 3, 6, Qt::SizeHorCursor},
        {"bottom-right corner", 0, 4, 5, Qt::SizeBDiagCursor},
        {"bottom edge", 0, 5, 7, Qt::SizeVerCursor},
        {"bottom-left corner", 0, 6, 4, Qt::SizeFDiagCursor},
        {"left edge", 0, 7, 6, Qt::SizeHorCursor},
        {"move bar", 0, 8, 8, Qt::SizeAllCursor},
        {"the move square inside a corner", 0, 9, 8, Qt::SizeAllCursor},
        // Over the edited window's text the window claims the pointer (the
        // text beam) whatever the tool; the tool still chooses the drag.
        {"over the text: the tool", 0, kOverText, 0, Qt::IBeamCursor},
        {"a corner with the rotate tool", 1, 2, 4, Qt::SizeFDiagCursor},
        {"over the text: the rotate tool", 1, kOverText, 1, Qt::IBeamCursor},
        {"over the text: the scale tool", 2, kOverText, 2, Qt::IBeamCursor},
        {"over the text: the centre tool", 3, kOverText, 3, Qt::IBeamCursor},
        // Off the window the tool's own pointer shows.
        {"off the window: the tool", 0, kOffWindow, 0, Qt::ArrowCursor},
        {"off the window: the rotate tool", 1, kOffWindow, 1, Qt::BitmapCursor},
        {"off the window: the scale tool", 2, kOffWindow, 2, Qt::BitmapCursor},
        {"off the window: the centre tool", 3, kOffWindow, 3, Qt::BitmapCursor},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_view->SetTransformTool(c.tool);
        Hover(c.region >= 0 ? middleOf(c.region) : c.region == kOverText ? QPoint(300, 350) : QPoint(20, 20));
        EXPECT_EQ(m_view->GetMouseMode(), c.mode);
        EXPECT_EQ(m_view->cursor().shape(), c.cursor);
        if (c.cursor == Qt::BitmapCursor) {
            // The tool's own picture, one for each tool.
            EXPECT_EQ(m_view->cursor().pixmap().toImage(), views::CursorForMouseMode(c.mode).pixmap().toImage());
            EXPECT_NE(m_view->cursor().pixmap().toImage(), views::CursorForMouseMode(c.mode == 1 ? 2 : 1).pixmap().toImage());
        }
        EXPECT_EQ(window->GetRowHandleMode(), std::max(c.region, kNoHandle)) << "the window remembers the handle, none off them";
        EXPECT_EQ(m_view->GetTransformTool(), c.tool) << "the tool stays chosen";
    }
    // Choosing a tool sets the mode as well.
    Hover(middleOf(1));
    ASSERT_EQ(m_view->GetMouseMode(), 7);
    m_view->SetTransformTool(3);
    EXPECT_EQ(m_view->GetMouseMode(), 3);
}

TEST_F(CanvasEditing, AGuideOfAnAutoSpacingGroupUnderThePointerSizesAndTheHoverPicksNothing)
{
    // A vertical group whose area runs from canvas y 100 to 300; its top
    // guide sizes the area up and down.
    auto* group = new CAutoSpacingPrimitive();
    CNode* groupNode = m_view->CreateNode(group, QStringLiteral("Agenda"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    groupNode->AddRef();
    ASSERT_GE(m_scene->AddLink(groupNode, nullptr, -1, true), 0);
    groupNode->Release();
    group->SetRegionBounds(100.0, 540.0, 100.0, 300.0);
    AddBox("One", 300, 150, 40, 20, groupNode);
    m_view->SetOutlinesShown(true);
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, groupNode);
    ASSERT_EQ(Selected(), groupNode);
    Draw();
    const QImage frame = m_view->GetLastFrame();
    int topGuide = -1;
    for (int y = 0; y < frame.height() && topGuide < 0; ++y) {
        const QRgb p = frame.pixel(200, y);
        if (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60)
            topGuide = y;
    }
    ASSERT_GE(topGuide, 0);
    // The hover's pick leaves what the group had picked as it was.
    groupNode->SetSubObjectIndex(2);
    group->SetSubElementIndex(1);
    group->SetSubObjectSelected(true);
    struct GuideCase
    {
        const char* what;
        QPoint at;
        int32_t mode;
        Qt::CursorShape cursor;
    };
    const GuideCase cases[] = {
        {"on the top guide", QPoint(200, topGuide + 1), 7, Qt::SizeVerCursor},
        {"inside the area", QPoint(200, 200), 0, Qt::ArrowCursor},
    };
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.what);
        Hover(c.at);
        EXPECT_EQ(m_view->GetMouseMode(), c.mode);
        EXPECT_EQ(m_view->cursor().shape(), c.cursor);
        EXPECT_EQ(group->GetDragHandle(), 408) << "a hover grabs no guide";
        EXPECT_EQ(groupNode->GetSubObjectIndex(), 2);
        EXPECT_EQ(group->GetSubElementIndex(), 1);
        EXPECT_TRUE(group->IsSubObjectSelected());
    }
}

TEST_F(CanvasEditing, APressOrAReleaseOverAManipulatorHandleShowsTheArrow)
{
    // The selected box's X handle reaches out to the right of it.
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    m_view->SetTransformTool(1);
    struct PointerCase
    {
        const char* what;
        QPoint press;
        QPoint release;
        Qt::CursorShape pressed; // the pointer while the button is down
        Qt::CursorShape released;
    };
    const PointerCase cases[] = {
        {"on the X handle and back", QPoint(430, 240), QPoint(430, 240), Qt::ArrowCursor, Qt::ArrowCursor},
        {"on the body", QPoint(340, 265), QPoint(340, 265), Qt::BitmapCursor, Qt::BitmapCursor},
        {"from the body onto the handle", QPoint(340, 265), QPoint(430, 240), Qt::BitmapCursor,
         Qt::ArrowCursor},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Draw();
        Hover(c.press);
        ASSERT_EQ(m_view->GetMouseMode(), 1) << "the manipulator leaves the mode to the tool";
        ASSERT_EQ(m_view->cursor().shape(), Qt::BitmapCursor) << "the rotate tool's own pointer";
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, c.press);
        EXPECT_EQ(m_view->cursor().shape(), c.pressed);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, c.release);
        EXPECT_EQ(m_view->cursor().shape(), c.released);
        EXPECT_EQ(Selected(), box);
    }
}

// The hot-spot dialog, open and editing or not, and the rectangles it was given.
class HotSpotDialogFake : public views::IHotSpotMarquee
{
public:
    bool IsEditingHotSpots() const override { return editing; }
    void DefineHotSpot(const QPoint& start, const QPoint& end, int32_t width, int32_t height) override
    {
        defined.push_back({start, end, QSize(width, height)});
    }
    struct Defined
    {
        QPoint start;
        QPoint end;
        QSize viewport;
    };
    bool editing = true;
    std::vector<Defined> defined;
};

TEST_F(CanvasEditing, WhileHotSpotsAreEditedAMarqueeDefinesAHotSpotAndSelectsNothing)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    HotSpotDialogFake dialog;
    ScopedService<views::IHotSpotMarquee> service(&dialog);
    // Even over an object the press draws the rectangle.
    Drag({QPoint(340, 220), QPoint(380, 240), QPoint(420, 260)});
    EXPECT_EQ(Selected(), nullptr);
    ASSERT_EQ(dialog.defined.size(), 1u);
    EXPECT_EQ(dialog.defined[0].start, QPoint(340, 220));
    EXPECT_EQ(dialog.defined[0].end, QPoint(420, 260));
    EXPECT_EQ(dialog.defined[0].viewport, QSize(kCanvas.width, kCanvas.height));
    EXPECT_FALSE(m_view->IsMarqueeActive());
    // Not editing hot spots, the same press selects the object again.
    dialog.editing = false;
    Click(QPoint(340, 220));
    EXPECT_EQ(Selected(), box);
    EXPECT_EQ(dialog.defined.size(), 1u);
}

class PositionPane : public views::IPositionStatus
{
public:
    void ShowPositionText(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

TEST_F(CanvasEditing, APressAndAReleasePlaceTheCursorAndThePositionTextShowsItWithTheSelectedObject)
{
    PositionPane pane;
    ScopedService<views::IPositionStatus> service(&pane);
    AddBox("Box", 320, 200, 80, 80);
    struct CursorCase
    {
        const char* what;
        std::vector<QPoint> drag;
    };
    const CursorCase cases[] = {
        {"a click on the box", {QPoint(360, 240)}},
        {"a drag from the box ends where it was released", {QPoint(370, 250), QPoint(390, 250), QPoint(420, 230)}},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.drag.size() > 1 ? c.drag : std::vector<QPoint>{c.drag.front(), c.drag.front()});
        const QPoint at = c.drag.back();
        const std::array<double, 3> expected = SceneAtPixel(kCanvas, at.x(), kCanvas.height - at.y() - 1);
        const orvia::views::Cursor3D& cursor = m_view->GetCursor();
        EXPECT_NEAR(cursor.scene[0], expected[0], 1e-3);
        EXPECT_NEAR(cursor.scene[1], expected[1], 1e-3);
        ASSERT_FALSE(pane.texts.empty());
        EXPECT_EQ(pane.texts.back(), QStringLiteral("X: %1  Y: %2 Obj: Box")
                                         .arg(cursor.scene[0], -7, 'f', 3)
                                         .arg(cursor.scene[1], -7, 'f', 3));
    }
    // Off the canvas there is no position to show.
    m_view->SetCursorFromPoint(QPoint(-5, 10));
    EXPECT_EQ(pane.texts.back(), QStringLiteral("X:  Y:  Z:  "));
}

// A 3D character whose pick names its left and right halves as sub-objects 0
// and 1, the whole as sub-object 2 and as sub-element 7, with its surface 3
// (name 2) nearer over the right half.
class PickedParts : public TestPrimitive
{
public:
    PickedParts(float halfWidth, float halfHeight) : TestPrimitive(ptype::Character3D), m_w(halfWidth), m_h(halfHeight)
    {
        const float extents[6] = {-halfWidth, halfWidth, -halfHeight, halfHeight, 0.0f, 0.0f};
        SetExtents(extents);
    }
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        GLint mode = GL_RENDER;
        glGetIntegerv(GL_RENDER_MODE, &mode);
        Quad(-m_w, m_w, 0.0f);
        if (mode != GL_SELECT)
            return;
        const auto named = [](uint32_t name, const std::function<void()>& draw) {
            glPushName(name);
            draw();
            glPopName();
        };
        named(CMfcglView::kNameSubElementFirst + 7, [this] { Quad(-m_w, m_w, 0.0f); });
        named(2, [this] { Quad(0.0f, m_w, 0.05f); });
        named(CMfcglView::kNameSubObjectFirst, [this] { Quad(-m_w, 0.0f, 0.0f); });
        named(CMfcglView::kNameSubObjectFirst + 1, [this] { Quad(0.0f, m_w, 0.0f); });
        named(CMfcglView::kNameSubObjectFirst + 2, [this] { Quad(-m_w, m_w, 0.0f); });
    }

private:
    void Quad(float left, float right, float z) const
    {
        glBegin(GL_QUADS);
        glVertex3f(left, -m_h, z);
        glVertex3f(right, -m_h, z);
        glVertex3f(right, m_h, z);
        glVertex3f(left, m_h, z);
        glEnd();
    }
    float m_w;
    float m_h;
};

class SurfacePageFake : public views::ISurfacePage
{
public:
    bool IsLocked() const override { return locked; }
    void SetCurrentSurface(int32_t surface) override { surfaces.push_back(surface); }
    int32_t CurrentChannel() const override { return 0; }
    bool locked = false;
    std::vector<int32_t> surfaces;
};

TEST_F(CanvasEditing, APickSelectsTheSubObjectSubElementAndSurfaceUnderThePoint)
{
    SurfacePageFake page;
    ScopedService<views::ISurfacePage> service(&page);
    auto* parts = new PickedParts(static_cast<float>(40.0 * PixelAcross()), static_cast<float>(40.0 * Pixel()));
    const std::array<double, 3> at = SceneAtPixel(kCanvas, 360, kCanvas.height - 240);
    CNode* node = m_view->CreateNode(parts, QStringLiteral("Parts"), at[0], at[1], 1.0, 1.0, false, 0, -1);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), node);
    struct PartCase
    {
        const char* what;
        QPoint click;
        bool alt;
        bool lockedPage;
        int32_t subObject;
        std::vector<int32_t> surfaces; // what the page was given, all told
    };
    const QPoint left(340, 255);
    const QPoint right(380, 255);
    const PartCase cases[] = {
        {"the left half: the first sub-object under the point", left, false, false, 0, {}},
        {"the right half: the first other one, and the surface over it", right, false, false, 1, {3}},
        {"the right half again keeps it; a locked page takes no surface", right, false, true, 1, {3}},
        {"Alt walks on to the next one under the point", right, true, true, 2, {3}},
        {"past the last one Alt wraps to the first one before it", right, true, true, 1, {3}},
        {"on the left Alt walks on past the one before it", left, true, true, 2, {3}},
        {"a plain pick keeps the walked-to one while it is under the point", left, false, true, 2, {3}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        page.locked = c.lockedPage;
        // Alt walks the selected object's own sub-objects while its path is
        // edited (else it walks through the objects).
        parts->SetMotionPathEditing(c.alt);
        Click(c.click, c.alt ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(Selected(), node);
        EXPECT_EQ(node->GetSubObjectIndex(), c.subObject);
        EXPECT_TRUE(parts->IsSubObjectSelected());
        EXPECT_EQ(parts->GetSubElementIndex(), 7);
        EXPECT_EQ(page.surfaces, c.surfaces);
    }
}

TEST_F(CanvasEditing, RotationByPixelsFollowsTheViewAndAQuaternionReleaseAnnouncesItsAttributes)
{
    HeardHints heard;
    m_document->AddView(&heard);
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    m_view->SetTransformTool(1);
    // Pressed on the object away from its manipulator handles (a handle
    // would hold the turn to its axis), then dragged in the top view.
    Draw();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(340, 265));
    m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle())).SetKind(CViewAngle::kTop);
    QMouseEvent move(QEvent::MouseMove, QPointF(341, 265), m_view->mapToGlobal(QPointF(341, 265)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(m_view.get(), &move);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(341, 265));
    EXPECT_NEAR(Attribute(box, attr::ZRotation), -1.0, 1e-9);
    EXPECT_NEAR(Attribute(box, attr::XRotation), 0.0, 1e-9);
    m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle())).SetKind(CViewAngle::kCamera);
    m_scene->LoadUseQuaternions(true);
    heard.attributes.clear();
    Drag({QPoint(340, 265), QPoint(341, 265)});
    EXPECT_EQ(heard.attributes, (std::vector<int32_t>{3, 4, 5, 48, 49, 50, 51, 52, 53}));
    EXPECT_NEAR(Attribute(box, attr::QuaternionRotationY), std::sin(0.5 * M_PI / 180.0), 1e-6);
    m_document->RemoveView(&heard);
}

TEST_F(CanvasEditing, AGrabbedHandleKeepsTheRotationToItsAxesAndAPickedAxisHoldsIt)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    CPrimitive* primitive = box->GetPrimitive();
    const uint32_t left = CMfcglView::kMouseLeft;
    // One step of 3 pixels right and 2 up in the camera view: a free turn
    // is X by -2 and Y by +3 degrees.
    struct AxisCase
    {
        const char* what;
        int32_t handleMode;
        int32_t pickedAxis;
        uint32_t flags;
        std::array<double, 3> turned; // X, Y, Z, degrees
    };
    const AxisCase cases[] = {
        {"no handle: a free turn", -1, -1, left, {-2.0, 3.0, 0.0}},
        {"the X handle turns X alone", 1, -1, left, {-2.0, 0.0, 0.0}},
        {"the Y handle turns Y alone", 2, -1, left, {0.0, 3.0, 0.0}},
        {"the Z handle turns Z by the vertical step", 4, -1, left, {0.0, 0.0, 2.0}},
        {"the XZ plane: Z by the horizontal step, X by the vertical one", 5, -1, left, {2.0, 0.0, 3.0}},
        {"held to Z: Z alone by the vertical step", -1, 3, left, {0.0, 0.0, 2.0}},
        {"held to Y: Y alone", -1, 2, left, {0.0, 3.0, 0.0}},
        {"Ctrl: Z alone by the vertical step", -1, -1, left | CMfcglView::kMouseControl, {0.0, 0.0, 2.0}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<double, 3> before = {Attribute(box, attr::XRotation), Attribute(box, attr::YRotation),
                                               Attribute(box, attr::ZRotation)};
        primitive->SetHandleMode(c.handleMode);
        m_view->SetPickedAxis(c.pickedAxis);
        m_view->RotateNodeBy(c.flags, 3, 2, box);
        EXPECT_NEAR(Attribute(box, attr::XRotation) - before[0], c.turned[0], 1e-9);
        EXPECT_NEAR(Attribute(box, attr::YRotation) - before[1], c.turned[1], 1e-9);
        EXPECT_NEAR(Attribute(box, attr::ZRotation) - before[2], c.turned[2], 1e-9);
    }
    primitive->SetHandleMode(-1);
    m_view->SetPickedAxis(-1);

    // A press on the X handle (where it crosses the box) with the Rotate
    // tool grabs it: the drag turns X alone.
    Click(QPoint(360, 240));
    ASSERT_EQ(Selected(), box);
    m_view->SetTransformTool(1);
    const double yBefore = Attribute(box, attr::YRotation);
    const double xBefore = Attribute(box, attr::XRotation);
    Draw();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(385, 240));
    ASSERT_EQ(primitive->GetHandleMode(), 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(388, 238), m_view->mapToGlobal(QPointF(388, 238)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(m_view.get(), &move);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(388, 238));
    EXPECT_NEAR(Attribute(box, attr::XRotation) - xBefore, -2.0, 1e-9);
    EXPECT_NEAR(Attribute(box, attr::YRotation), yBefore, 1e-9);

    // In a quaternion scene the XY plane keeps its two turns apart, each
    // taken in view space: the Y turn comes after the X turn.
    m_scene->LoadUseQuaternions(true);
    primitive->SetHandleMode(3);
    m_view->RotateNodeBy(left, 3, 2, box);
    const double sx = std::sin(-2.0 * M_PI / 360.0), cx = std::cos(-2.0 * M_PI / 360.0);
    const double sy = std::sin(3.0 * M_PI / 360.0), cy = std::cos(3.0 * M_PI / 360.0);
    EXPECT_NEAR(Attribute(box, attr::QuaternionRotationX), cy * sx, 1e-6);
    EXPECT_NEAR(Attribute(box, attr::QuaternionRotationY), sy * cx, 1e-6);
    EXPECT_NEAR(Attribute(box, attr::QuaternionRotationZ), -sx * sy, 1e-6);
    EXPECT_NEAR(Attribute(box, attr::QuaternionRotationW), cx * cy, 1e-6);
    primitive->SetHandleMode(-1);
}

TEST_F(CanvasEditing, TheMiddleButtonPansTheViewAngleWithTheMouseAndLeavesTheObjects)
{
    CNode* box = AddBox("Box", 320, 200, 80, 80);
    const std::array<double, 3> before = Position(box);
    CViewAngle& angle = m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle()));
    const std::array<float, 2> start = angle.GetPan();
    const auto moveTo = [this](const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), m_view->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::MiddleButton, {});
        QApplication::sendEvent(m_view.get(), &move);
    };
    QTest::mousePress(m_view.get(), Qt::MiddleButton, {}, QPoint(360, 240));
    struct PanStep
    {
        const char* what;
        QPoint to;
        std::array<float, 2> pan; // since the press
    };
    const PanStep steps[] = {
        {"right and up: the view follows", QPoint(370, 230), {1.0f, 1.0f}},
        {"half of it back to the left", QPoint(365, 230), {0.5f, 1.0f}},
        {"down past the press", QPoint(365, 260), {0.5f, -2.0f}},
    };
    for (const PanStep& step : steps) {
        SCOPED_TRACE(step.what);
        moveTo(step.to);
        EXPECT_NEAR(angle.GetPan()[0] - start[0], step.pan[0], 1e-5);
        EXPECT_NEAR(angle.GetPan()[1] - start[1], step.pan[1], 1e-5);
    }
    QTest::mouseRelease(m_view.get(), Qt::MiddleButton, {}, QPoint(365, 260));
    EXPECT_EQ(Position(box), before) << "a pan moves no object";
    EXPECT_EQ(Selected(), nullptr) << "nor selects one";
}

TEST_F(CanvasEditing, PageShiftsMoveEveryObjectAndRecordTheirNames)
{
    RecordedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CNode* a = AddBox("A", 100, 100, 20, 20);
    CNode* b = AddBox("B", 300, 300, 20, 20);
    Draw();
    const int undoBefore = m_document->GetUndoList().Count();
    const double ax = Position(a)[0];
    const double by = Position(b)[1];

    m_view->OnCommand(cmd::ID_SUPER_SHIFT_PAGE_RIGHT);
    EXPECT_NEAR((Position(a)[0] - ax) / PixelAcross(), 10.0, 0.05);
    m_view->OnCommand(cmd::ID_SHIFT_PAGE_DOWN);
    EXPECT_NEAR((Position(b)[1] - by) / Pixel(), -1.0, 0.05);
    EXPECT_GE(m_document->GetUndoList().Count(), undoBefore + 4) << "one event per object and shift";
    EXPECT_EQ(recorder.lines, (std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Execute(\"SuperShiftPageRight\")\r\n"),
                                                    QStringLiteral("ActiveCanvas.Selection.Execute(\"ShiftPageDown\")\r\n")}));
}

TEST_F(CanvasEditing, UnclaimedNamedCommandsGoToThePlugInsAndUnnamedOnesDoNot)
{
    TakingPlugins plugins;
    ScopedService<IPluginCommands> service(&plugins);
    EXPECT_TRUE(m_view->RouteCommandToPlugins(cmd::ID_NEXT_WORD));
    EXPECT_FALSE(m_view->RouteCommandToPlugins(cmd::ID_SHIFT_FONT_KEY_FIRST)) << "no name, not offered";
    EXPECT_EQ(plugins.offered, std::vector<uint32_t>{cmd::ID_NEXT_WORD});
}

// The view's window as the operator sees it.
Image ShownImage(CMfcglView& view)
{
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

TEST_F(CanvasEditing, TheSelectionFrameAndAMarqueeShowAsTheOperatorSeesThem)
{
    AddBox("Plate", 100, 300, 300, 80);
    AddBox("Badge", 480, 80, 120, 120);
    Click(QPoint(250, 340));
    Draw();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    ExpectImageMatchesReference(ShownImage(*m_view), "views/selection_frame", 24);
    // A band from empty canvas across the badge, mid-drag.
    Draw();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(440, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(640, 240), m_view->mapToGlobal(QPointF(640, 240)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(m_view.get(), &move);
    ASSERT_TRUE(m_view->IsMarqueeActive());
    ExpectImageMatchesReference(ShownImage(*m_view), "views/marquee", 24);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(640, 240));
}

TEST_F(CanvasEditing, OutlinesShowTheSelectedObjectAndTheOthersWithTheirAxisHandles)
{
    // Outlines on. The selected plate's box is outlined in green under the
    // manipulator; the badge, in the timeline beside it and playing its part
    // of the active transition, is outlined in yellow with its own axis
    // handles.
    AddBox("Plate", 100, 300, 300, 80);
    CNode* badge = AddBox("Badge", 480, 80, 120, 120);
    m_view->SetOutlinesShown(true);
    Click(QPoint(250, 340));
    m_scene->AddTimelineNode(badge);
    Draw();
    ExpectImageMatchesReference(ShownImage(*m_view), "views/outline_handles", 24);
}

// Character nodes a template let go of, sent to the view: they leave their
// scene and every reference the message held is let go; a release the view
// never hears lets go of its references and leaves the scene as it was.
TEST_F(CanvasEditing, TheViewTakesReleasedCharacterNodesOutOfTheirScene)
{
    auto* owner = new CNode(new TestPrimitive, m_scene, true);
    ASSERT_GE(m_scene->AddLink(owner, nullptr, -1, true), 0);
    std::vector<CNode*> letters;
    for (int i = 0; i < 3; ++i) {
        letters.push_back(new CNode(new TestPrimitive, m_scene, true));
        ASSERT_GE(m_scene->AddLink(letters.back(), owner, -1, true), 0);
    }
    const int32_t ownerReferences = owner->GetRefCount();
    const int32_t letterReferences = letters[0]->GetRefCount();
    {
        CCharacterNodeRelease unheard(owner, {letters[0], letters[0], nullptr});
        EXPECT_EQ(unheard.GetNodeCount(), 1u) << "repeats and nulls are passed over";
        EXPECT_EQ(owner->GetRefCount(), ownerReferences + 1);
        EXPECT_EQ(letters[0]->GetRefCount(), letterReferences + 1);
    }
    EXPECT_EQ(owner->GetRefCount(), ownerReferences);
    EXPECT_EQ(letters[0]->GetRefCount(), letterReferences);
    EXPECT_TRUE(m_scene->ContainsNode(letters[0]));

    intptr_t gone = 0;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0,
                            MakePayload<CCharacterNodeRelease>(owner, std::vector<CNode*>{letters[0], letters[2]}),
                            1000, &gone));
    EXPECT_EQ(gone, 0) << "the view answers 0 whatever went";
    EXPECT_FALSE(m_scene->ContainsNode(letters[0]));
    EXPECT_FALSE(m_scene->ContainsNode(letters[2]));
    EXPECT_TRUE(m_scene->ContainsNode(letters[1]));
    EXPECT_EQ(owner->GetRefCount(), ownerReferences);
    m_scene->RemoveNode(owner, true, false);
}

TEST_F(CanvasEditing, TheViewsOwnMessagesAnswerTheirSenders)
{
    const ReceiverRef view = m_view->GetMessageReceiver();
    struct Case
    {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool nonZero;
    };
    const Case cases[] = {
        {"create kind 2: nothing", msg::UWM_VIEW_CREATE_PRIMITIVE, 2, 0, false},
        {"background size with the flag", msg::UWM_VIEW_BACKGROUND_SIZE, 0, 1, true},
        {"background size without it", msg::UWM_VIEW_BACKGROUND_SIZE, 0, 0, false},
        {"a payload missing: nothing", msg::UWM_VIEW_GRID_SPACING, 0, 0, false},
        {"a service not built: nothing", msg::UWM_VIEW_ADD_CUSTOM_PROPERTY, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intptr_t result = -7;
        ASSERT_TRUE(SendMessage(view, c.message, c.wParam, c.lParam, nullptr, 1000, &result));
        EXPECT_EQ(result != 0, c.nonZero);
    }
    for (const auto& [kind, type] : {std::pair{views::kCreateImage, int32_t{ptype::Image2D}},
                                     std::pair{views::kCreateFlipbook, int32_t{ptype::Flipbook}},
                                     std::pair{views::kCreateMedia, int32_t{ptype::Media}}}) {
        SCOPED_TRACE(kind);
        intptr_t created = 0;
        ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_CREATE_PRIMITIVE, kind, 0, nullptr, 1000, &created));
        ASSERT_NE(created, 0);
        std::unique_ptr<CPrimitive> made(reinterpret_cast<CPrimitive*>(created));
        EXPECT_EQ(made->GetTypeId(), type);
    }

    m_view->SetGrid(20, 0);
    int32_t horizontal = 0;
    int32_t vertical = 0;
    intptr_t answered = 0;
    ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_GRID_SPACING, 0, 0,
                            MakePayload<views::GridSpacingRequest>(views::GridSpacingRequest{&horizontal, &vertical}),
                            1000, &answered));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(horizontal, 20);
    EXPECT_EQ(vertical, -1) << "a grid that is off";
}


namespace {

// A picture of width x height in 4-byte pixels, its rows numbered by colour.
std::unique_ptr<C2DObjectPrimitive> EmbeddedTestPicture(int32_t width, int32_t height, const char* name)
{
    auto picture = std::make_unique<C2DObjectPrimitive>();
    picture->SetPixels(PixelBlock::Create(width, height, 4));
    for (int32_t i = 0; i < width * height * 4; ++i)
        picture->m_pPixels->pBits[i] = static_cast<uint8_t>(i * 7);
    picture->m_nBytesPerPixel = 4;
    picture->m_nWidth = width;
    picture->m_nHeight = height;
    picture->SetNamesFromText(name);
    picture->SetName(name);
    return picture;
}

std::vector<uint8_t> StoredBytes(CMemFile& file)
{
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

// The embedded-picture messages: the bytes a text window's pictures (or one
// picture) take, the window's pictures streamed out and read back into
// another window's, and one picture, which a request always stores.
TEST_F(CanvasEditing, TheEmbeddedPictureMessagesSizeAndStreamAWindowsPictures)
{
    const ReceiverRef view = m_view->GetMessageReceiver();
    using views::EmbeddedPictures;
    CWindow2D window(CWindow2D::kText);
    auto first = EmbeddedTestPicture(4, 2, "first");
    auto second = EmbeddedTestPicture(3, 3, "second picture");
    C2DObjectPrimitive* a = first.get();
    C2DObjectPrimitive* b = second.get();
    ASSERT_NE(window.AddEmbeddedPrimitive(std::move(first), 1), 0xFFFF);
    ASSERT_NE(window.AddEmbeddedPrimitive(std::move(second), 1), 0xFFFF);
    // Not a picture: no part of the size or the stream.
    ASSERT_NE(window.AddEmbeddedPrimitive(std::make_unique<CPrimitive>(), 10), 0xFFFF);

    const auto send = [&](uint32_t message, EmbeddedPictures request) {
        intptr_t answer = -7;
        EXPECT_TRUE(SendMessage(view, message, 0, 0, MakePayload<EmbeddedPictures>(request), 1000, &answer));
        return answer;
    };
    EXPECT_EQ(send(msg::UWM_VIEW_EMBEDDED_SIZE, {&window, nullptr, nullptr}),
              static_cast<intptr_t>(a->GetMemorySize() + b->GetMemorySize()));
    EXPECT_EQ(send(msg::UWM_VIEW_EMBEDDED_SIZE, {nullptr, b, nullptr}), static_cast<intptr_t>(b->GetMemorySize()));
    EXPECT_EQ(send(msg::UWM_VIEW_EMBEDDED_SIZE, {}), 0);
    intptr_t none = -7;
    ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_EMBEDDED_SIZE, 0, 0, nullptr, 1000, &none));
    EXPECT_EQ(none, 0) << "no payload";

    // Out, then into a window whose pictures are new.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        EXPECT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&window, nullptr, &ar}), 1);
        ar.Close();
    }
    const std::vector<uint8_t> stored = StoredBytes(out);
    CWindow2D copy(CWindow2D::kText);
    auto blankA = std::make_unique<C2DObjectPrimitive>();
    auto blankB = std::make_unique<C2DObjectPrimitive>();
    C2DObjectPrimitive* readA = blankA.get();
    C2DObjectPrimitive* readB = blankB.get();
    copy.AddEmbeddedPrimitive(std::move(blankA), 1);
    copy.AddEmbeddedPrimitive(std::move(blankB), 1);
    {
        CMemFile in(std::span<const uint8_t>(stored.data(), stored.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&copy, nullptr, &ar}), 1);
        ar.Close();
    }
    EXPECT_EQ(readA->GetName(), "first");
    EXPECT_EQ(readA->m_nWidth, 4);
    EXPECT_EQ(readB->GetName(), "second picture");
    EXPECT_EQ(readB->m_nHeight, 3);
    EXPECT_EQ(send(msg::UWM_VIEW_EMBEDDED_SIZE, {&copy, nullptr, nullptr}),
              send(msg::UWM_VIEW_EMBEDDED_SIZE, {&window, nullptr, nullptr}));

    // A record cut short is refused, not read past its end.
    {
        const std::vector<uint8_t> cut(stored.begin(), stored.begin() + 40);
        CMemFile in(std::span<const uint8_t>(cut.data(), cut.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&copy, nullptr, &ar}), 0);
    }

    // One picture: stored as it stores itself; a loading archive is refused.
    CMemFile one;
    {
        CArchive ar(&one, CArchive::store);
        EXPECT_EQ(send(msg::UWM_VIEW_SERIALIZE_OBJECT, {nullptr, b, &ar}), 1);
        ar.Close();
    }
    CMemFile direct;
    {
        CArchive ar(&direct, CArchive::store);
        b->SerializeEmbedded(ar);
        ar.Close();
    }
    EXPECT_EQ(StoredBytes(one), StoredBytes(direct));
    {
        const std::vector<uint8_t> record = StoredBytes(direct);
        CMemFile in(std::span<const uint8_t>(record.data(), record.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(send(msg::UWM_VIEW_SERIALIZE_OBJECT, {nullptr, readA, &ar}), 0);
        EXPECT_EQ(readA->GetName(), "first") << "nothing read";
    }
    EXPECT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&window, nullptr, nullptr}), 0) << "no archive";
}

// A window's picture read from the stream hands its pixels to the texture
// pool and, enabled, draws the pool's texture of them. A second copy read
// while the pool holds that name keeps its own pixels (the pool takes no
// second block of a name) and uploads them itself.
TEST_F(CanvasEditing, AStreamedInPictureGivesItsPixelsToThePoolAndShows)
{
    const ReceiverRef view = m_view->GetMessageReceiver();
    using views::EmbeddedPictures;
    const auto send = [&](uint32_t message, EmbeddedPictures request) {
        intptr_t answer = -7;
        EXPECT_TRUE(SendMessage(view, message, 0, 0, MakePayload<EmbeddedPictures>(request), 1000, &answer));
        return answer;
    };
    CWindow2D window(CWindow2D::kText);
    auto source = EmbeddedTestPicture(4, 2, "streamed picture");
    const std::vector<uint8_t> bits(source->m_pPixels->pBits, source->m_pPixels->pBits + 4 * 2 * 4);
    ASSERT_NE(window.AddEmbeddedPrimitive(std::move(source), 1), 0xFFFF);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ASSERT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&window, nullptr, &ar}), 1);
        ar.Close();
    }
    const std::vector<uint8_t> stored = StoredBytes(out);
    const auto readInto = [&](CWindow2D& into) {
        auto blank = std::make_unique<C2DObjectPrimitive>();
        C2DObjectPrimitive* picture = blank.get();
        EXPECT_NE(into.AddEmbeddedPrimitive(std::move(blank), 1), 0xFFFF);
        CMemFile in(std::span<const uint8_t>(stored.data(), stored.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(send(msg::UWM_VIEW_STREAM_EMBEDDED, {&into, nullptr, &ar}), 1);
        ar.Close();
        return picture;
    };
    // The texture the picture draws with holds the streamed pixels.
    const auto shows = [&](C2DObjectPrimitive* picture) {
        EXPECT_TRUE(m_view->MakeCurrent());
        picture->EnableTexture();
        const uint32_t name = picture->TextureNameInUse();
        std::vector<uint8_t> drawn;
        if (name != 0 && GL(ContextTypeCurrent)->IsTexture(name)) {
            GLint width = 0;
            GLint height = 0;
            glBindTexture(GL_TEXTURE_2D, name);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            drawn.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        m_view->ReleaseContext(true);
        return drawn;
    };

    CWindow2D first(CWindow2D::kText);
    C2DObjectPrimitive* pooled = readInto(first);
    EXPECT_EQ(pooled->m_pPixels, nullptr) << "the pool took the pixels";
    ASSERT_NE(pooled->m_TexData.pPixels, nullptr) << "attached to the pool's entry";
    EXPECT_EQ(std::vector<uint8_t>(pooled->m_TexData.pPixels->pBits, pooled->m_TexData.pPixels->pBits + bits.size()),
              bits);
    EXPECT_EQ(shows(pooled), bits);

    CWindow2D second(CWindow2D::kText);
    C2DObjectPrimitive* own = readInto(second);
    ASSERT_NE(own->m_pPixels, nullptr) << "the name is the pool's already: the picture keeps its block";
    EXPECT_EQ(std::vector<uint8_t>(own->m_pPixels->pBits, own->m_pPixels->pBits + bits.size()), bits);
    EXPECT_EQ(shows(own), bits);
    EXPECT_EQ(pooled->m_TexData.pPixels->pBits[5], bits[5]) << "the pool's entry is untouched";
}

// A drag whose keys land past the message's end lengthens the message, and
// the keys it set go to the macro being recorded through the scene's own
// proxy, flushed once at the release (each attribute and frame once, however
// many steps the drag took). The box holds its last frame: it shows after
// its end.
TEST_F(CanvasEditing, ADragPastTheEndLengthensTheMessageAndFlushesItsKeysAtTheRelease)
{
    RecordedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    KeptKeyEditsFactory ownProxies;
    ScopedService<ISceneOwnProxyFactory> ownProxiesService(&ownProxies);
    CNode* box = AddBox("Box \"A\"", 100, 100, 40, 40);
    // Everything of the message ends at frame 20 and holds its last frame.
    for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
        if (!node->GetActiveTransformation())
            continue;
        ASSERT_TRUE(node->SetEndFrame(20, false, false)) << node->GetName();
        node->GetActiveTransformation()->SetHoldLast(true);
    }
    ASSERT_EQ(m_scene->GetMaxEndFrame(), 20);
    m_buffer->SetEndFrame(20);
    m_view->SetCurrentFrame(20);
    Draw();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(120, 120));
    ASSERT_EQ(Selected(), box);
    // The drag's steps at frame 30.
    m_view->SetCurrentFrame(30);
    for (const QPoint at : {QPoint(130, 124), QPoint(140, 130)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(m_view.get(), &move);
    }
    EXPECT_TRUE(ownProxies.written.empty()) << "nothing is written while the drag goes on";
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(140, 130));
    EXPECT_EQ(m_buffer->GetEndFrame(), 30);
    EXPECT_EQ(box->GetEndFrame(), 30);
    EXPECT_EQ(ownProxies.written,
              (std::vector<QString>{QStringLiteral("Box \"A\" %1 30").arg(attr::XPosition),
                                    QStringLiteral("Box \"A\" %1 30").arg(attr::YPosition)}));
    for (const QString& line : recorder.lines) {
        EXPECT_FALSE(line.contains(QLatin1String("SetKeyFrame"))) << "the view writes no key lines of its own";
    }

    // A release after a press that moved nothing records no keys and keeps
    // the end.
    ownProxies.written.clear();
    Click(QPoint(140, 130));
    EXPECT_TRUE(ownProxies.written.empty());
    EXPECT_EQ(m_buffer->GetEndFrame(), 30);
}

// A 3D template moves under a drag only while the press armed it; with its
// arming off it stays.
TEST_F(CanvasEditing, ATemplateWhoseArmingIsOffStaysUnderADrag)
{
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    auto* headline = new C3DTemplate;
    ASSERT_TRUE(m_view->ScreenToInsertPoint(360.0, 243.0));
    const std::array<double, 3> at = m_view->GetInsertPoint();
    CNode* templateNode = m_view->CreateNode(headline, QStringLiteral("Headline"), at[0], at[1], 1.0, 1.0, false, 0, -1);
    ASSERT_NE(templateNode, nullptr);
    templateNode->AddRef();
    ASSERT_GE(m_scene->AddLink(templateNode, nullptr, -1, true), 0);
    templateNode->Release();
    auto* glyph = new CCharacterPrimitive('O', font, headline, CCharacterPrimitive::kNoGlyphId,
                                          CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
    auto* glyphNode = new CNode(glyph, m_scene, true);
    ASSERT_GE(m_scene->AddLink(glyphNode, templateNode, -1, true), 0);
    // The template stands for its characters: a press on one is the template's.
    headline->SetAnimateElements(false);
    headline->UpdateLayout();
    Draw();
    QPoint onGlyph(-1, -1);
    for (int y = 120; y < 366 && onGlyph.x() < 0; y += 6) {
        for (int x = 240; x < 600 && onGlyph.x() < 0; x += 6) {
            const int32_t picked = m_view->PickObjectAt(x, y, 0);
            if (picked == glyphNode->GetId() || picked == templateNode->GetId())
                onGlyph = QPoint(x, y);
        }
    }
    ASSERT_GE(onGlyph.x(), 0) << "the character is drawn for picking";
    struct Case
    {
        const char* what;
        bool arming;
        bool moves;
    };
    const Case cases[] = {
        {"arming off: it stays", false, false},
        {"armed by the press: it follows the drag", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headline->SetDragArming(c.arming);
        const std::array<double, 3> before = Position(templateNode);
        Drag({onGlyph, onGlyph + QPoint(10, 0), onGlyph + QPoint(20, 0)});
        EXPECT_EQ(Selected(), templateNode);
        EXPECT_EQ(Position(templateNode)[0] != before[0], c.moves);
        EXPECT_FALSE(headline->IsDragArmed()) << "the release disarms it";
    }
    ReleaseCachedFont(font);
}

// A page shift in the top view moves in the front plane, as it would in
// the front view, and the top view stays the one shown.
TEST_F(CanvasEditing, APageShiftInTheTopViewMovesAlongTheFrontViewAndTheTopViewStays)
{
    CNode* box = AddBox("A", 100, 100, 20, 20);
    Draw();
    const std::array<double, 16> cameraMatrix = m_buffer->GetViewAngle(0).GetModelView();
    const int32_t cameraKind = m_buffer->GetViewAngle(0).GetKind();
    m_buffer->SetCurrentViewAngle(1);
    ASSERT_EQ(m_buffer->GetViewAngle(1).GetKind(), CViewAngle::kTop);
    Draw();
    const std::array<double, 3> start = Position(box);
    m_view->OnCommand(cmd::ID_SUPER_SHIFT_PAGE_RIGHT);
    const std::array<double, 3> right = Position(box);
    EXPECT_NEAR((right[0] - start[0]) / PixelAcross(), 10.0, 0.05) << "ten pixels along the front view's x";
    EXPECT_NEAR(right[1], start[1], 1e-9);
    EXPECT_NEAR(right[2], start[2], 1e-9);
    m_view->OnCommand(cmd::ID_SUPER_SHIFT_PAGE_UP);
    const std::array<double, 3> up = Position(box);
    EXPECT_NEAR((up[1] - right[1]) / Pixel(), 10.0, 0.05) << "up is the front view's y, not the depth";
    EXPECT_NEAR(up[2], start[2], 1e-9);
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 1u) << "the top view stays";
    EXPECT_EQ(m_buffer->GetViewAngle(1).GetKind(), CViewAngle::kTop);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), cameraKind);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetModelView(), cameraMatrix) << "view angle 0's matrix comes back";
    m_buffer->SetCurrentViewAngle(0);
}

// Every text window on the canvas at the view's frame shows its frame, the
// current one (the scene's announcement node) marked, and its label in the
// caption font; off, nothing is drawn over the picture.
TEST_F(CanvasEditing, TheTextWindowsOnScreenShowTheirFramesAndLabels)
{
    ASSERT_NE(ReadSample(1), nullptr);
    CNode* name = NodeNamed("Name");
    CNode* title = NodeNamed("Title");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(title, nullptr);
    m_view->SetCurrentFrame(10);
    ASSERT_TRUE(name->IsFrameInRange(10));
    ASSERT_TRUE(title->IsFrameInRange(10));
    m_scene->SetEventAnnouncementNode(title);
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, m_scene->GetNodeById(CMfcglView::kSceneNodeId));
    Draw();
    const Image plain = ShownImage(*m_view);
    EXPECT_FALSE(m_view->AreOverlaysShown()) << "off unless the view's setting is on";

    m_view->SetTextWindowOverlays(true, true);
    Draw();
    const Image overlaid = ShownImage(*m_view);
    EXPECT_EQ(m_view->GetCurrentOverlayWindow(), title->GetPrimitive());
    ExpectImageMatchesReference(overlaid, "views/text_window_overlays", 24);
    // The frames stand on the windows' borders.
    auto* window = dynamic_cast<CWindow2D*>(name->GetPrimitive());
    ASSERT_NE(window, nullptr);
    const engine2d::Rect32& rect = window->GetCanvasRect();
    const int midX = (rect.left + rect.right) / 2;
    EXPECT_NE(overlaid.PixelRGBA(midX, rect.top), plain.PixelRGBA(midX, rect.top)) << "the frame's top edge";

    m_view->SetTextWindowOverlays(false, false);
    Draw();
    const Image again = ShownImage(*m_view);
    EXPECT_EQ(again.PixelRGBA(midX, rect.top), plain.PixelRGBA(midX, rect.top));
    m_scene->SetEventAnnouncementNode(nullptr);
}


// In the multi view the borders two views share are split bars: over one
// the mouse mode is its split action, a press on one drags the split (kept
// within 10 % to 90 %), and a press inside a view makes that view current.
TEST_F(CanvasEditing, TheMultiViewsSharedBordersAreSplitBarsAndAPressPicksItsView)
{
    AddBox("A", 100, 100, 20, 20);
    m_view->SetMultiView(true);
    ASSERT_TRUE(m_view->IsMultiView());
    const auto viewportOf = [this](int32_t index) {
        std::array<int32_t, 4> viewport{};
        m_buffer->GetViewAngle(index).GetViewport(viewport.data());
        return viewport;
    };
    // 720 x 486 split at 0.5 / 0.5 (y up from the bottom).
    EXPECT_EQ(viewportOf(0), (std::array<int32_t, 4>{0, 243, 360, 243}));
    EXPECT_EQ(viewportOf(2), (std::array<int32_t, 4>{360, 0, 360, 243}));
    struct HoverCase
    {
        QPoint at;
        int32_t mode;
    };
    const HoverCase hovers[] = {
        {{360, 100}, views::kModeSizeAcross},  // the vertical split line
        {{362, 400}, views::kModeSizeAcross},
        {{150, 243}, views::kModeSizeUpDown},  // the horizontal one
        {{600, 241}, views::kModeSizeUpDown},
        {{360, 243}, views::kModeSizeFalling}, // the crossing
        {{100, 100}, views::kModeMove},        // inside a view: the tool
        {{0, 243}, views::kModeMove},          // the raster's own border
    };
    for (const HoverCase& c : hovers) {
        SCOPED_TRACE(::testing::Message() << c.at.x() << "," << c.at.y());
        Hover(c.at);
        EXPECT_EQ(m_view->GetMouseMode(), c.mode);
    }
    // Dragging the vertical line moves the split across only.
    Hover({360, 100});
    Drag({{360, 100}, {430, 110}, {540, 120}});
    EXPECT_DOUBLE_EQ(m_view->GetSplitRatios()[0], 0.75);
    EXPECT_DOUBLE_EQ(m_view->GetSplitRatios()[1], 0.5);
    EXPECT_EQ(viewportOf(0), (std::array<int32_t, 4>{0, 243, 540, 243}));
    EXPECT_EQ(viewportOf(1), (std::array<int32_t, 4>{540, 243, 180, 243}));
    // The crossing dragged to a corner stops at 90 % across and 10 % down.
    Drag({{540, 243}, {719, 0}});
    EXPECT_DOUBLE_EQ(m_view->GetSplitRatios()[0], 0.9);
    EXPECT_DOUBLE_EQ(m_view->GetSplitRatios()[1], 0.1);
    EXPECT_FALSE(m_view->IsSplitDragging()) << "the release ends the split drag";
    // A press inside the bottom-right view makes it current.
    Click({680, 400});
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 2u);
    Click({100, 400});
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 3u);
    m_view->SetMultiView(false);
    m_buffer->SetCurrentViewAngle(0);
    m_view->LayoutViewAngles();
}


} // namespace
} // namespace orvia::test
