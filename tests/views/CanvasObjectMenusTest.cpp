// The canvas view's object commands and context menus on the real view:
// mask layers (a group's children follow), the bounding box's recorded
// toggle, the locked text window's word moves, renaming, copying and
// pasting an animation state, reversing a scene, the text window's and the
// image's menus, a right click that opens the menu and runs its item, the
// motion path's point menu and the wheel.

#include "views/MfcglView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "effects/paths/SplineWindow.h"
#include "effects/ports/SplinePathEditor.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageHost.h"
#include "output/OutputTextWindowHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/menus/CanvasMenus.h"
#include "views/ports/ObjectChangedPanels.h"
#include "views/ports/CanvasEventClients.h"
#include "views/ports/DataObjectParameters.h"
#include "objects2d/data/params/ParameterTable.h"
#include "scene/ports/ParameterList.h"

#include "support/CanvasCamera.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace orvia::test {
namespace {

namespace menus = views::menus;

const CS kMenusCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class MenuLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class MenuPictures : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return kMenusCanvas.GetPixelAspect(); }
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

// A subscriber's sink: the cursor event (event 2) notes its cursor index.
class CursorSink : public CDispatchObject
{
public:
    CursorSink() = default;
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap table;
            for (const char* name : {"Event1", "SetCursor"}) {
                DispatchMember member;
                member.name = QString::fromLatin1(name);
                member.parameters = {VT_I4};
                member.get = [](CDispatchObject& self, DispatchCall& call) {
                    static_cast<CursorSink&>(self).cursors.push_back(call.Long(0));
                    return Variant();
                };
                table.Add(member);
            }
            return table;
        }();
        return map;
    }
    const char* ClassName() const override { return "CursorSink"; }
    void OnFinalRelease() override {}
    std::vector<int32_t> cursors;
};

class CursorClients : public views::ICanvasEventClients
{
public:
    bool CaretEventsOn() const override { return true; }
    std::vector<CDispatchObject*> Sinks() const override { return sinks; }
    std::vector<CDispatchObject*> sinks;
};

// The canvas document on the program's frame-buffer manager and the canvas
// view showing its canvas buffer, pixel for pixel.
class CanvasObjectMenus : public ::testing::Test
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
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kMenusCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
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
        m_view->resize(kMenusCanvas.width, kMenusCanvas.height);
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

    // A picture of w x h pixels at canvas pixel (x, y), y from the top.
    CNode* AddBox(const char* name, double x, double y, int32_t w, int32_t h)
    {
        const std::string file = m_pictures.file(std::to_string(w) + "x" + std::to_string(h) + ".png");
        if (!QFileInfo::exists(QString::fromStdString(file))) {
            Image block(w, h);
            for (int32_t row = 0; row < h; ++row)
                for (int32_t column = 0; column < w; ++column)
                    block.SetPixelRGBA(column, row, 0x2080F0FF);
            EXPECT_TRUE(WritePng(file, block));
        }
        auto* image = new C2DObjectPrimitive;
        const std::array<double, 3> at = SceneAtPixel(kMenusCanvas, x + w / 2.0, kMenusCanvas.height - y - h / 2.0);
        CNode* node = m_view->CreateNode(image, QString::fromUtf8(name), at[0], at[1], 1.0, 1.0, false, 0, -1);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        EXPECT_TRUE(image->SetImageFileA(file, false));
        return node;
    }
    // Sample message 1, whose text window "Name" stands at (200, 360).
    CWindow2D* OpenNameWindow()
    {
        const QString path =
            QString::fromStdString(MenuPictures::SamplesFolder()) + QStringLiteral("/messages/00000001.orv");
        if (!m_document->OpenMessage(path))
            return nullptr;
        m_scene = m_buffer->GetScene();
        CNode* node = NodeNamed("Name");
        return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    }
    CNode* NodeNamed(const std::string& name)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }
    void Select(CNode* node) { m_document->SelectNode(node, true, false, false, m_scene); }
    cmd::CommandState StateOf(uint32_t command, cmd::CommandState start = {})
    {
        EXPECT_TRUE(m_view->OnUpdateCommand(command, start));
        return start;
    }
    // Runs `step` on the popup menu once it shows (and closes it if the step left it open).
    static void OnPopup(std::function<void(QMenu&)> step)
    {
        QTimer::singleShot(50, [step] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                step(*popup);
                // A menu the step left open (and its open popups) closes.
                QTimer::singleShot(50, [menu = QPointer<QMenu>(popup)] {
                    while (menu && menu->isVisible()) {
                        QWidget* open = QApplication::activePopupWidget();
                        if (!open)
                            break;
                        open->close();
                    }
                });
            }
        });
    }

    COutputTextWindowHost m_textHost;
    ScopedService<ITextWindowHost> m_textHostService{&m_textHost};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    MenuPictures m_samplePictures;
    ScopedService<IImageHost> m_samplePicturesService{&m_samplePictures};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    TempDir m_pictures;
    std::unique_ptr<CMfcglView> m_view;
    std::vector<QString> m_titles;
};


TEST_F(CanvasObjectMenus, AMaskLayerOnAGroupGoesToEveryChildAndTicksByEqualityOnly)
{
    CNode* left = AddBox("Left", 100, 100, 40, 40);
    CNode* right = AddBox("Right", 300, 100, 40, 40);
    Select(left);
    m_document->SelectNode(right, true, false, true, m_scene);
    CNode* group = m_document->GroupSelection(m_scene);
    ASSERT_NE(group, nullptr);
    Select(group);
    m_view->OnCommand(cmd::ID_MASK_LAYER_FIRST + 2);
    EXPECT_EQ(left->GetPrimitive()->GetRenderLayerBits(), 8);
    EXPECT_EQ(right->GetPrimitive()->GetRenderLayerBits(), 8);
    EXPECT_TRUE(StateOf(cmd::ID_MASK_LAYER_FIRST + 2).checked);
    EXPECT_FALSE(StateOf(cmd::ID_MASK_LAYER_FIRST + 1).checked);
    // Two layers at once tick neither.
    group->GetPrimitive()->SetRenderLayerBits(8 | 16);
    EXPECT_FALSE(StateOf(cmd::ID_MASK_LAYER_FIRST + 2).checked);
    EXPECT_FALSE(StateOf(cmd::ID_MASK_LAYER_FIRST + 3).checked);
}

TEST_F(CanvasObjectMenus, TheBoundingBoxRecordsItsNewStateAndTheMaskSwitchesFlip)
{
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    Select(box);
    CPrimitive* primitive = box->GetPrimitive();
    m_view->OnCommand(cmd::ID_TOGGLE_BOUNDING_BOX);
    EXPECT_TRUE(primitive->GetShowBoundingBox());
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Toggle Bounding Box\", true\r\n"));
    m_view->OnCommand(cmd::ID_TOGGLE_BOUNDING_BOX);
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Toggle Bounding Box\", false\r\n"));
    m_view->OnCommand(cmd::ID_SOFT_MASK);
    EXPECT_TRUE(primitive->IsSecondMask());
    m_view->OnCommand(cmd::ID_MASK_INSIDE);
    EXPECT_TRUE(primitive->IsMaskInverted());
    EXPECT_TRUE(StateOf(cmd::ID_SOFT_MASK).checked);
}

TEST_F(CanvasObjectMenus, WithoutASelectionTheSharedHandlerLeavesEveryStateAlone)
{
    for (const uint32_t command : {cmd::ID_MASK_OBJECT, cmd::ID_TOGGLE_BOUNDING_BOX, cmd::ID_SOFT_MASK,
                                   cmd::ID_MASK_LAYER_FIRST, cmd::ID_NEXT_WORD, cmd::ID_INSERT_ROW_TAB}) {
        for (const bool start : {false, true}) {
            const cmd::CommandState state = StateOf(command, {start, start});
            EXPECT_EQ(state.enabled, start) << command;
            EXPECT_EQ(state.checked, start) << command;
        }
    }
}

TEST_F(CanvasObjectMenus, LockedTextEditingGreysTheWordMoves)
{
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    EXPECT_TRUE(StateOf(cmd::ID_NEXT_WORD, {false, false}).enabled);
    // Unlocked, the word step moves the window's caret off the text's start.
    CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
    text.CtrlHomeCursor();
    m_view->OnCommand(cmd::ID_NEXT_WORD);
    const int32_t stepped = text.CaretPosition();
    EXPECT_GT(stepped, 0);
    m_view->SetTextEditLocked(true);
    EXPECT_FALSE(StateOf(cmd::ID_NEXT_WORD).enabled);
    EXPECT_FALSE(StateOf(cmd::ID_PREV_WORD).enabled);
    m_view->OnCommand(cmd::ID_PREV_WORD);
    EXPECT_EQ(text.CaretPosition(), stepped) << "locked editing keeps the caret";
}

TEST_F(CanvasObjectMenus, RenamingToTheSameNameStillRecordsIt)
{
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    CNode* box = AddBox("Goal", 100, 100, 40, 40);
    Select(box);
    m_view->RenameSelectedObject(QStringLiteral("Goal"));
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name \"Goal\"\r\n"));
    m_view->RenameSelectedObject(QString(200, QLatin1Char('n')));
    EXPECT_EQ(box->GetName().size(), 128u);
}

TEST_F(CanvasObjectMenus, PasteBeforeCopyDoesNothingAndAPasteKeysEverySelectedObject)
{
    CNode* source = AddBox("Source", 100, 100, 40, 40);
    CNode* target = AddBox("Target", 300, 100, 40, 40);
    Select(target);
    EXPECT_FALSE(StateOf(cmd::ID_PASTE_ANIMATION_STATE).enabled);
    const double before = target->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true);
    m_view->OnCommand(cmd::ID_PASTE_ANIMATION_STATE);
    EXPECT_EQ(target->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true), before);
    Select(source);
    m_view->OnCommand(cmd::ID_COPY_ANIMATION_STATE);
    EXPECT_TRUE(m_view->HasCopiedAnimationState());
    const double x = source->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true);
    Select(target);
    EXPECT_TRUE(StateOf(cmd::ID_PASTE_ANIMATION_STATE).enabled);
    m_view->OnCommand(cmd::ID_PASTE_ANIMATION_STATE);
    EXPECT_DOUBLE_EQ(target->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true), x);
}

TEST_F(CanvasObjectMenus, ReverseMirrorsANodeThatDoesNotSpanTheWholeAnimation)
{
    CNode* whole = AddBox("Whole", 100, 100, 40, 40);
    CNode* part = AddBox("Part", 300, 100, 40, 40);
    ASSERT_TRUE(whole->SetEndFrame(100, false, false));
    ASSERT_TRUE(part->SetStartFrame(10, false));
    ASSERT_TRUE(part->SetEndFrame(29, false, false));
    ASSERT_EQ(part->GetStartFrame(), 10);
    ASSERT_EQ(part->GetEndFrame(), 29);
    // The camera's node too ends at 100: the animation is 100 frames long.
    for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
        if (node->GetEndFrame() > 100) {
            ASSERT_TRUE(node->SetEndFrame(100, false, false));
        }
    }
    ASSERT_EQ(m_scene->GetMaxEndFrame(), 100);
    m_view->OnCommand(cmd::ID_REVERSE_ANIMATION);
    EXPECT_EQ(part->GetStartFrame(), 71);
    EXPECT_EQ(part->GetEndFrame(), 90);
    EXPECT_EQ(whole->GetStartFrame(), 0);
    EXPECT_EQ(whole->GetEndFrame(), 100);
}

TEST_F(CanvasObjectMenus, TheTextWindowMenuShowsTheWindowsState)
{
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    struct LayerCase
    {
        uint8_t bits;
        int32_t ticked; // 0 none, else the item "&n"
    };
    for (const LayerCase c : {LayerCase{8, 3}, LayerCase{1, 0}, LayerCase{64, 0}, LayerCase{2, 1}}) {
        window->SetRenderLayerBits(c.bits);
        QMenu bar;
        QMenu* popup = m_view->BuildTextWindowMenu(window, bar);
        ASSERT_NE(popup, nullptr);
        for (int32_t n = 1; n <= 5; ++n)
            EXPECT_EQ(menus::IsChecked(*popup, cmd::ID_MASK_LAYER_FIRST + n - 1), n == c.ticked) << int(c.bits) << n;
        EXPECT_TRUE(menus::FindItem(*popup, cmd::ID_DELETE_PAUSE) &&
                    !menus::IsEnabled(*popup, cmd::ID_DELETE_PAUSE));
        EXPECT_FALSE(menus::IsEnabled(*popup, cmd::ID_PAUSE_PROPERTIES));
    }
    // The frames are off: "&2D Frames On" greys. The switch is the whole
    // process's: it is put back for the tests after this one.
    {
        const bool shown = m_view->GetShowTextFrames();
        struct FramesRestore
        {
            CMfcglView& view;
            bool shown;
            ~FramesRestore()
            {
                if (view.GetShowTextFrames() != shown)
                    view.OnCommand(cmd::ID_TOGGLE_WINDOW_FRAMES);
            }
        } restore{*m_view, shown};
        QMenu bar;
        QMenu* popup = m_view->BuildTextWindowMenu(window, bar);
        EXPECT_EQ(menus::IsEnabled(*popup, cmd::ID_TEXT_WINDOW_FRAMES), shown);
        m_view->OnCommand(cmd::ID_TOGGLE_WINDOW_FRAMES);
        QMenu bar2;
        QMenu* popup2 = m_view->BuildTextWindowMenu(window, bar2);
        EXPECT_EQ(menus::IsEnabled(*popup2, cmd::ID_TEXT_WINDOW_FRAMES), !shown);
    }
    // Modify Spline for the spline kind alone; kind 3 greys Squeeze and the rows.
    struct KindCase
    {
        int32_t kind;
        bool spline;
        bool rows;
    };
    for (const KindCase c : {KindCase{0, false, true}, KindCase{7, true, false}, KindCase{3, false, false}}) {
        if (!window->SetKind(c.kind))
            continue;
        QMenu bar;
        QMenu* popup = m_view->BuildTextWindowMenu(window, bar);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(menus::IsEnabled(*popup, cmd::ID_MODIFY_SPLINE), c.spline) << c.kind;
        EXPECT_EQ(menus::IsEnabled(*popup, cmd::ID_SQUEEZE_EXPAND), c.rows) << c.kind;
        EXPECT_EQ(menus::IsEnabled(*popup, cmd::ID_INSERT_ROW), c.rows) << c.kind;
        EXPECT_EQ(menus::IsEnabled(*popup, cmd::ID_DELETE_ROW), c.rows) << c.kind;
    }
    EXPECT_EQ(m_view->BuildTextWindowMenu(nullptr, *std::make_unique<QMenu>()), nullptr);
}

TEST_F(CanvasObjectMenus, AnImagesObjectMenuHasNoTemplateItemsAndAGreyedSoftMask)
{
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    Select(box);
    QMenu bar;
    QMenu* popup = m_view->BuildObjectMenu(*box->GetPrimitive(), bar);
    ASSERT_NE(popup, nullptr);
    for (const uint32_t gone : {cmd::ID_3D_TEMPLATE_PROPERTIES, cmd::ID_ADVANCED_TEXT_EFFECTS, cmd::ID_CONTINUOUS_UPDATE,
                                cmd::ID_TEMPLATE_INSERT_ROW, cmd::ID_TEMPLATE_DELETE_ROW, cmd::ID_TEMPLATE_ROW_SWAP_UP,
                                cmd::ID_TEMPLATE_ROW_SWAP_DOWN, cmd::ID_TEXT_ANIMATION_STATIC,
                                cmd::ID_SHOW_3D_OBJECT_PROPERTIES})
        EXPECT_EQ(menus::FindItem(*popup, gone), nullptr) << gone;
    EXPECT_EQ(menus::FindSubmenu(*popup, QStringLiteral("3D Template Animation")), nullptr);
    ASSERT_NE(menus::FindItem(*popup, cmd::ID_SOFT_MASK), nullptr);
    EXPECT_FALSE(menus::IsEnabled(*popup, cmd::ID_SOFT_MASK));
    EXPECT_TRUE(menus::IsEnabled(*popup, cmd::ID_ALPHA_TRIM_OBJECT));
    EXPECT_NE(menus::FindItem(*popup, cmd::ID_SHOW_2D_OBJECT_PROPERTIES), nullptr);
    EXPECT_FALSE(menus::IsEnabled(*popup, cmd::ID_PASTE_ANIMATION_STATE));
    const QAction* name = menus::FindItem(*popup, cmd::ID_OBJECT_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("\"Box\""))) << name->text().toStdString();
}

TEST_F(CanvasObjectMenus, ARightClickOnATextWindowOpensItsMenuWhoseLayerItemIsTickedNextTime)
{
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    m_view->DrawNow();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(200, 360));
    ASSERT_EQ(m_document->GetSelectedNode(m_scene), NodeNamed("Name"));
    QString title;
    OnPopup([&title](QMenu& popup) {
        title = popup.title();
        // "Mask&-To Layer", then "&1".
        QTest::keyClick(&popup, Qt::Key_Minus);
        QTimer::singleShot(50, [] {
            if (QWidget* layers = QApplication::activePopupWidget())
                QTest::keyClick(layers, Qt::Key_1);
        });
    });
    m_view->DrawNow();
    QTest::mouseClick(m_view.get(), Qt::RightButton, {}, QPoint(200, 360));
    EXPECT_EQ(title, QStringLiteral("element"));
    EXPECT_EQ(window->GetRenderLayerBits(), 2);
    QMenu bar;
    QMenu* popup = m_view->BuildTextWindowMenu(window, bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(menus::IsChecked(*popup, cmd::ID_MASK_LAYER_FIRST));
}

TEST_F(CanvasObjectMenus, ARightClickCopiesOneImagesStateAndAnotherPastesIt)
{
    CNode* source = AddBox("Source", 100, 100, 120, 120);
    CNode* target = AddBox("Target", 300, 100, 120, 120);
    const auto choose = [this](const QPoint& at, uint32_t command) {
        m_view->DrawNow();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at);
        OnPopup([command, this](QMenu& popup) {
            m_titles.push_back(popup.title());
            if (QAction* item = menus::FindItem(popup, command)) {
                popup.setActiveAction(item);
                QTest::keyClick(&popup, Qt::Key_Return);
            }
        });
        QTest::mouseClick(m_view.get(), Qt::RightButton, {}, at);
    };
    // Near a corner, away from the manipulator at the object's centre.
    choose(QPoint(108, 108), cmd::ID_COPY_ANIMATION_STATE);
    ASSERT_EQ(m_document->GetSelectedNode(m_scene), source);
    EXPECT_TRUE(m_view->HasCopiedAnimationState());
    ASSERT_TRUE(source->SetKeyFrame(attr::Transparency, 0, 40.0, -1, 1, nullptr, false));
    m_view->OnCommand(cmd::ID_COPY_ANIMATION_STATE);
    ASSERT_DOUBLE_EQ(source->GetAnimationState(0, 0)->GetAttribute(attr::Transparency, true), 40.0);
    const double sourceX = source->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true);
    choose(QPoint(308, 108), cmd::ID_PASTE_ANIMATION_STATE);
    ASSERT_EQ(m_document->GetSelectedNode(m_scene), target) << m_document->GetSelectedNode(m_scene)->GetName();
    EXPECT_EQ(m_titles, (std::vector<QString>{QStringLiteral("Bitmap"), QStringLiteral("Bitmap")}));
    EXPECT_EQ(m_view->GetLastCommand(), cmd::ID_PASTE_ANIMATION_STATE);
    EXPECT_DOUBLE_EQ(target->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true), sourceX);
    EXPECT_DOUBLE_EQ(target->GetAnimationState(0, 0)->GetAttribute(attr::Transparency, true), 40.0);
}

TEST_F(CanvasObjectMenus, ASecondaryTangentHandleOffersResetAccelerationFirstAndNoStateItems)
{
    CNode* box = AddBox("Box", 100, 200, 40, 40);
    const double x = box->GetAnimationState(0, 0)->GetAttribute(attr::XPosition, true);
    for (const int32_t frame : {20, 40})
        ASSERT_TRUE(box->SetKeyFrame(attr::XPosition, frame, x + frame * 0.01, -1, 1, nullptr, true));
    Select(box);
    m_view->OnCommand(cmd::ID_SHOW_PATH);
    CPrimitive* primitive = box->GetPrimitive();
    C3DMotionPath* path = primitive->GetMotionPath(false);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    std::vector<C3DMotionPath::Segment> segments = path->GetSegments();
    for (C3DMotionPath::Segment& segment : segments)
        segment.kind = C3DMotionPath::kSpline;
    path->SetSegments(segments);
    primitive->SetMotionPathEditing(true);
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::SecondaryTangent, 0));
    QMenu bar;
    QMenu* popup = m_view->BuildContextMenu(QPoint(700, 470), bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QStringLiteral("MotionPathBump"));
    const QAction* first = menus::ItemAt(*popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("&Reset Acceleration"));
    for (const uint32_t gone : {cmd::ID_PATH_COPY_X, cmd::ID_PATH_COPY_Y, cmd::ID_PATH_COPY_Z,
                                cmd::ID_PATH_PASTE_X, cmd::ID_PATH_PASTE_Y, cmd::ID_PATH_PASTE_Z,
                                cmd::ID_PATH_COPY_ALL, cmd::ID_PATH_PASTE_ALL,
                                cmd::ID_PATH_INSERT_KEYFRAME, cmd::ID_PATH_DELETE_POINT})
        EXPECT_EQ(menus::FindItem(*popup, gone), nullptr) << gone;
    // A key point keeps Delete and the state items, and has no acceleration.
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 1));
    QMenu keyBar;
    QMenu* keyMenu = m_view->BuildContextMenu(QPoint(700, 470), keyBar);
    ASSERT_NE(keyMenu, nullptr);
    EXPECT_NE(menus::FindItem(*keyMenu, cmd::ID_PATH_DELETE_POINT), nullptr);
    EXPECT_NE(menus::FindItem(*keyMenu, cmd::ID_PATH_COPY_X), nullptr);
    EXPECT_EQ(menus::FindItem(*keyMenu, cmd::ID_PATH_RESET_ACCELERATION), nullptr);
}

TEST_F(CanvasObjectMenus, AShiftWheelNotchZoomsByATenthAndHalfANotchDoesNothing)
{
    CViewAngle& angle = m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle()));
    const double zoom = angle.GetZoom();
    const auto wheel = [this](int32_t delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 200);
        QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &event);
    };
    wheel(120, Qt::ShiftModifier);
    EXPECT_NEAR(angle.GetZoom(), zoom + 0.1, 1e-9);
    wheel(60, Qt::ShiftModifier);
    EXPECT_NEAR(angle.GetZoom(), zoom + 0.1, 1e-9);
    for (int32_t i = 0; i < 20; ++i)
        wheel(120, Qt::ShiftModifier);
    EXPECT_NEAR(angle.GetZoom(), 1.0, 1e-9);
    // Without Shift the eye moves towards the scene by the notch at the zoom.
    const float distance = angle.GetDistance();
    wheel(120, {});
    EXPECT_NEAR(angle.GetDistance(), distance - 120.0 / 30.0 * 1.0, 1e-4);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

TEST_F(CanvasObjectMenus, APointerChangeIsFiredToTheSubscribersAndWithoutOneNothingIsFiredOrLogged)
{
    const auto hover = [this](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         {});
        QApplication::sendEvent(m_view.get(), &move);
    };
    LogCapture log;
    CursorClients clients;
    {
        ScopedService<views::ICanvasEventClients> none(&clients);
        hover(QPoint(50, 50));
        m_view->SetTransformTool(1);
        hover(QPoint(60, 60));
    }
    EXPECT_EQ(log.Count("PluginEvent", "Firing SetCursor"), 0u);
    CursorSink sink;
    clients.sinks = {&sink};
    ScopedService<views::ICanvasEventClients> one(&clients);
    m_view->SetTransformTool(2);
    hover(QPoint(70, 70));
    ASSERT_EQ(sink.cursors.size(), 1u);
    EXPECT_EQ(sink.cursors.back(), 2);
    // The same pointer again fires nothing.
    hover(QPoint(80, 80));
    EXPECT_EQ(sink.cursors.size(), 1u);
    EXPECT_EQ(log.Count("PluginEvent", "Firing SetCursor to server (1 connections)"), 1u);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

TEST_F(CanvasObjectMenus, AColourCodeGoesToEveryTopLevelObjectAndACancelChangesNothing)
{
    CNode* first = AddBox("First", 100, 100, 40, 40);
    CNode* second = AddBox("Second", 300, 100, 40, 40);
    Select(first);
    const auto answer = [](bool accept) {
        QTimer::singleShot(50, [accept] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            }
        });
    };
    answer(false);
    m_view->OnCommand(cmd::ID_COLOR_CODE_OBJECT);
    EXPECT_EQ(CMfcglView::GetColorCode(*first), 0u);
    answer(true);
    m_view->OnCommand(cmd::ID_COLOR_CODE_OBJECT);
    // Red in the low byte.
    EXPECT_EQ(CMfcglView::GetColorCode(*first), 0x302010u);
    EXPECT_EQ(CMfcglView::GetColorCode(*second), 0x302010u);
}

TEST_F(CanvasObjectMenus, SelectNextObjectWalksTheObjectsAndWrapsAround)
{
    CNode* first = AddBox("First", 100, 100, 40, 40);
    CNode* second = AddBox("Second", 300, 100, 40, 40);
    Select(first);
    m_view->OnCommand(cmd::ID_SELECT_NEXT_OBJECT);
    EXPECT_EQ(m_document->GetSelectedNode(m_scene), second);
    std::set<CNode*> seen{second};
    for (int32_t i = 0; i < 8; ++i) {
        m_view->OnCommand(cmd::ID_SELECT_NEXT_OBJECT);
        seen.insert(m_document->GetSelectedNode(m_scene));
    }
    EXPECT_TRUE(seen.count(first) == 1);
}

TEST_F(CanvasObjectMenus, NormalAndModifiedSpaceSetTheTextWindowsSpaceAndAreRecordedEveryTime)
{
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    ASSERT_TRUE(window->GetApplyNodeScale());
    EXPECT_TRUE(StateOf(cmd::ID_NORMAL_SPACE).checked);
    m_view->OnCommand(cmd::ID_MODIFIED_SPACE);
    EXPECT_FALSE(window->GetApplyNodeScale());
    EXPECT_TRUE(StateOf(cmd::ID_MODIFIED_SPACE).checked);
    EXPECT_FALSE(StateOf(cmd::ID_NORMAL_SPACE).checked);
    // The same space again changes nothing and is still recorded.
    m_view->OnCommand(cmd::ID_MODIFIED_SPACE);
    ASSERT_GE(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[lines.lines.size() - 2], QStringLiteral("ActiveCanvas.Selection.Execute(\"Modified Space\")\r\n"));
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Execute(\"Modified Space\")\r\n"));
    m_view->OnCommand(cmd::ID_NORMAL_SPACE);
    EXPECT_TRUE(window->GetApplyNodeScale());
    // Locked editing greys both and leaves the window's space alone.
    m_view->SetTextEditLocked(true);
    EXPECT_FALSE(StateOf(cmd::ID_NORMAL_SPACE, {true, true}).enabled);
    m_view->OnCommand(cmd::ID_MODIFIED_SPACE);
    EXPECT_TRUE(window->GetApplyNodeScale());
}

TEST_F(CanvasObjectMenus, NormalSpaceOnAPictureIsGreyedAndChangesNothing)
{
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    Select(box);
    for (const uint32_t command : {cmd::ID_NORMAL_SPACE, cmd::ID_MODIFIED_SPACE, cmd::ID_USE_SCENE_CAMERA})
        EXPECT_FALSE(StateOf(command, {true, false}).enabled) << command;
    const int32_t before = m_view->GetInvalidateCount();
    m_view->OnCommand(cmd::ID_NORMAL_SPACE);
    EXPECT_GT(m_view->GetInvalidateCount(), before);
}

TEST_F(CanvasObjectMenus, UseSceneCameraTogglesAndRecordsItsNewState)
{
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    const bool before = window->GetUseSceneCamera();
    m_view->OnCommand(cmd::ID_USE_SCENE_CAMERA);
    EXPECT_EQ(window->GetUseSceneCamera(), !before);
    EXPECT_EQ(StateOf(cmd::ID_USE_SCENE_CAMERA).checked, !before);
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Use Scene Camera\", %1\r\n")
                                      .arg(before ? QStringLiteral("false") : QStringLiteral("true")));
    m_view->OnCommand(cmd::ID_USE_SCENE_CAMERA);
    EXPECT_EQ(window->GetUseSceneCamera(), before);
}

// The message parameters of the scenes the fixture makes: the data
// provider's tables, as the program makes them.
class MenusParameterLists : public IParameterListFactory
{
public:
    std::unique_ptr<IParameterList> Create() override { return std::make_unique<data::CParameterTable>(); }
};

// The parameters dialog as the operator answers it.
class MenusParametersDialog : public views::IDataObjectParameters
{
public:
    enum class Answer { Accept, Cancel, Throw };
    bool EditParameters(IParameterList& list, QWidget*) override
    {
        ++opened;
        if (answer == Answer::Throw)
            throw std::runtime_error("dialog failed");
        if (answer == Answer::Cancel)
            return false;
        return list.FromXml(QStringLiteral("<Parameters><Parameter key=\"Team\">Reds</Parameter></Parameters>"));
    }
    bool SaveApplicationParameters(QString* file) override
    {
        ++saved;
        *file = QStringLiteral("/nowhere/ApplicationParameters.xml");
        return saves;
    }
    Answer answer = Answer::Accept;
    bool saves = true;
    int opened = 0;
    int saved = 0;
};

class CanvasDataObjectCommands : public CanvasObjectMenus
{
protected:
    MenusParameterLists m_lists;
    ScopedService<IParameterListFactory> m_listsService{&m_lists};
    MenusParametersDialog m_dialog;
};

TEST_F(CanvasDataObjectCommands, TheParametersDialogsFailuresAreLoggedAndItsEditsStayWithTheScene)
{
    ASSERT_NE(m_scene->GetParameterList(), nullptr);
    EXPECT_FALSE(StateOf(cmd::ID_DATA_OBJECT_PARAMETERS, {true, false}).enabled);
    ScopedService<views::IDataObjectParameters> dialog(&m_dialog);
    EXPECT_TRUE(StateOf(cmd::ID_DATA_OBJECT_PARAMETERS).enabled);
    LogCapture log;
    m_document->SetModified(false);
    m_dialog.answer = MenusParametersDialog::Answer::Throw;
    m_dialog.saves = false;
    m_view->OnCommand(cmd::ID_DATA_OBJECT_PARAMETERS);
    EXPECT_FALSE(m_document->IsModified()) << "a dialog that failed changes nothing";
    m_dialog.answer = MenusParametersDialog::Answer::Accept;
    m_dialog.saves = true;
    m_view->OnCommand(cmd::ID_DATA_OBJECT_PARAMETERS);
    EXPECT_EQ(m_dialog.opened, 2);
    EXPECT_EQ(m_dialog.saved, 2);
    EXPECT_EQ(log.Count("Main", "Exception closing Data Object Parameters Dialog"), 1u);
    EXPECT_EQ(log.Count("Main", "Failed to Save Application Parameters to /nowhere/ApplicationParameters.xml"), 1u);
    // The dialog edited the scene's own list, and the message counts as changed.
    EXPECT_TRUE(m_scene->GetParameterList()->ToXml().contains(QStringLiteral("Reds")));
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(CanvasDataObjectCommands, UpdateDataObjectFieldsWantsADataObjectAndIsRecorded)
{
    EXPECT_FALSE(StateOf(cmd::ID_UPDATE_DATA_OBJECT_FIELDS, {true, false}).enabled);
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    m_view->OnCommand(cmd::ID_UPDATE_DATA_OBJECT_FIELDS);
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Execute(\"Update Data Object Fields\")\r\n"));
}

// The select hints the document gives its views.
class MenusSelectHints : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t code, void*) override { selected += code == hint::kSelectNode ? 1 : 0; }
    int selected = 0;
};

// The main window's conditional-transition (flag 8) and hot-spot (flag 16)
// panels an automation client's change shows anew.
class ChangedPanels : public views::IObjectChangedPanels
{
public:
    void RefreshConditionalTransitions() override { ++transitions; }
    void RefreshHotSpots() override { ++hotSpots; }
    int transitions = 0;
    int hotSpots = 0;
};

TEST_F(CanvasObjectMenus, AnObjectChangedMessageRefreshesTheTransitionAndHotSpotPanelsByItsFlags)
{
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    ChangedPanels panels;
    ScopedService<views::IObjectChangedPanels> panelsService(&panels);
    const auto send = [&](uintptr_t flags) {
        EXPECT_EQ(m_view->OnViewMessage(msg::UWM_OBJECT_CHANGED, flags, reinterpret_cast<intptr_t>(box->GetPrimitive()),
                                        nullptr),
                  0);
    };
    send(2);
    EXPECT_EQ(panels.transitions + panels.hotSpots, 0);
    send(8);
    EXPECT_EQ(panels.transitions, 1);
    EXPECT_EQ(panels.hotSpots, 0);
    send(16);
    EXPECT_EQ(panels.hotSpots, 1);
    send(8 | 16);
    EXPECT_EQ(panels.transitions, 2);
    EXPECT_EQ(panels.hotSpots, 2);
}

TEST_F(CanvasObjectMenus, AnObjectChangedMessageTellsTheViewsOnlyForTheSelectedObjectsBars)
{
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    CNode* other = AddBox("Other", 300, 100, 40, 40);
    Select(box);
    MenusSelectHints hints;
    m_document->AddView(&hints);
    struct Case
    {
        uintptr_t flags;
        CNode* node;
        int hinted;
    };
    for (const Case c : {Case{1, box, 0}, Case{2, other, 0}, Case{2, box, 1}, Case{6, box, 1}}) {
        hints.selected = 0;
        EXPECT_EQ(m_view->OnViewMessage(msg::UWM_OBJECT_CHANGED, c.flags,
                                        reinterpret_cast<intptr_t>(c.node->GetPrimitive()), nullptr),
                  0);
        EXPECT_EQ(hints.selected > 0 ? 1 : 0, c.hinted) << c.flags;
    }
    EXPECT_EQ(m_view->OnViewMessage(msg::UWM_OBJECT_CHANGED, 2, 0, nullptr), 0);
    m_document->RemoveView(&hints);
}

TEST_F(CanvasObjectMenus, TheSelectedTextWindowClaimsThePointerOverItsTextUnlessEditingIsLocked)
{
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    // The pointer crosses the canvas; over the window's text it is the text beam.
    const auto beamSeen = [this] {
        bool beam = false;
        for (int32_t y = 10; y < kMenusCanvas.height && !beam; y += 20) {
            for (int32_t x = 10; x < kMenusCanvas.width && !beam; x += 20) {
                QTest::mouseMove(m_view.get(), QPoint(x, y));
                QApplication::processEvents();
                beam = m_view->cursor().shape() == Qt::IBeamCursor;
            }
        }
        return beam;
    };
    EXPECT_TRUE(beamSeen());
    m_view->SetTextEditLocked(true);
    EXPECT_FALSE(beamSeen());
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// The remote's go-to-frame as the view answers it: only kind 2 (the S
// request) goes to a frame; the F, K and T kinds and the codes the scene
// has no frame for are refused with -1 and leave the frame where it was.
TEST_F(CanvasObjectMenus, TheRemotesGoToFrameMovesTheViewOnlyForFrameCodesOfKindTwo)
{
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    box->SetStartFrame(10, false);
    box->SetEndFrame(120, false, false);
    // The frames the scene's lookup finds (an event past the last: the end).
    const int32_t end = m_scene->GetEventFrame(7);
    const int32_t first = m_scene->GetEventFrame(0);
    ASSERT_NE(end, 50);
    m_view->GoToFrame(50);
    struct Case
    {
        const char* what;
        int32_t kind;
        int32_t code;
        intptr_t answer;
        int32_t frame;
    };
    const Case cases[] = {
        {"kind 0 (F)", 0, 7, -1, 50},
        {"kind 1 (K)", 1, 7, -1, 50},
        {"kind 3 (T)", 3, 7, -1, 50},
        {"code -2 (R) has no frame", 2, -2, -1, 50},
        {"code -5 (F) has no frame", 2, -5, -1, 50},
        {"a code below the last event", 2, -7, -1, 50},
        {"an event past the last goes to the end", 2, 7, 0, end},
        {"code 0 goes to the first start", 2, 0, 0, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_view->OnViewMessage(msg::UWM_REMOTE_GOTO_FRAME, static_cast<uintptr_t>(c.kind), c.code, nullptr),
                  c.answer);
        EXPECT_EQ(m_view->GetCurrentFrame(), c.frame);
    }
    // Sent to the view's receiver, as the main frame forwards it.
    m_view->GoToFrame(50);
    intptr_t answer = 1;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_REMOTE_GOTO_FRAME, 2, 7, nullptr, 1000, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(m_view->GetCurrentFrame(), end);
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_REMOTE_GOTO_FRAME, 3, 0, nullptr, 1000, &answer));
    EXPECT_EQ(answer, -1);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// "Mask C&haracter" makes the character before the edited window's caret a
// matte of its text, and back; it is ticked by the character's state and
// recorded with it, and greyed (doing nothing) with no character there.
TEST_F(CanvasObjectMenus, MaskCharacterTogglesTheCaretsCharacterAndIsRecordedWithItsState)
{
    MenuLines lines;
    ScopedService<IMacroRecorder> recorder(&lines);
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    ASSERT_EQ(m_view->GetActiveTextWindow(false), window);
    CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
    text.CtrlHomeCursor();
    EXPECT_FALSE(StateOf(cmd::ID_MASK_CHARACTER, {true, true}).enabled) << "nothing before the caret";
    m_view->OnCommand(cmd::ID_MASK_CHARACTER);
    EXPECT_TRUE(lines.lines.empty());
    ASSERT_TRUE(text.MoveCaretPos(1));
    auto* character = dynamic_cast<CMyCharObj*>(text.CurrentElement());
    ASSERT_NE(character, nullptr);
    ASSERT_FALSE(character->IsMask());
    cmd::CommandState state = StateOf(cmd::ID_MASK_CHARACTER);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
    m_view->OnCommand(cmd::ID_MASK_CHARACTER);
    EXPECT_TRUE(character->IsMask());
    EXPECT_TRUE(StateOf(cmd::ID_MASK_CHARACTER).checked);
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Mask Character\", true\r\n"));
    m_view->OnCommand(cmd::ID_MASK_CHARACTER);
    EXPECT_FALSE(character->IsMask());
    EXPECT_EQ(lines.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Mask Character\", false\r\n"));
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// An editor that takes the path as it is and counts its openings.
class CountingSplineEditor : public ISplineEditor
{
public:
    bool Edit(CFxData&, SplineEditSettings&) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

// "Modif&y Spline" opens the selected spline window's editor, and is
// greyed (doing nothing) for any other object.
TEST_F(CanvasObjectMenus, ModifySplineOpensTheSplineWindowsEditorOnly)
{
    CountingSplineEditor editor;
    ScopedService<ISplineEditor> editorService(&editor);
    CNode* box = AddBox("Box", 100, 100, 40, 40);
    Select(box);
    EXPECT_FALSE(StateOf(cmd::ID_MODIFY_SPLINE, {true, false}).enabled);
    m_view->OnCommand(cmd::ID_MODIFY_SPLINE);
    EXPECT_EQ(editor.calls, 0);
    auto* spline = new CSplineWindow;
    auto* node = new CNode(spline, m_scene, true);
    node->SetName(QStringLiteral("Path"));
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    Select(node);
    m_document->SetModified(false);
    EXPECT_TRUE(StateOf(cmd::ID_MODIFY_SPLINE).enabled);
    m_view->OnCommand(cmd::ID_MODIFY_SPLINE);
    EXPECT_EQ(editor.calls, 1);
    EXPECT_TRUE(m_document->IsModified()) << "an accepted edit changes the message";
    // While the frame buffer plays: greyed in the window's menu too, and nothing opens.
    m_buffer->SetPlaying(true);
    EXPECT_FALSE(StateOf(cmd::ID_MODIFY_SPLINE).enabled);
    QMenu bar;
    QMenu* popup = m_view->BuildTextWindowMenu(spline, bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(menus::IsEnabled(*popup, cmd::ID_MODIFY_SPLINE));
    m_view->OnCommand(cmd::ID_MODIFY_SPLINE);
    m_buffer->SetPlaying(false);
    EXPECT_EQ(editor.calls, 1);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// A right click on the selected object's manipulator opens the Transform
// menu with "Coord Space" and "Manipulator" below its tools; one on the
// object away from the manipulator opens the object's own menu.
TEST_F(CanvasObjectMenus, AManipulatorHandleClickShowsTheCoordinateSpaceAndManipulatorMenus)
{
    AddBox("Box", 100, 100, 120, 120);
    Select(NodeNamed("Box"));
    m_view->DrawNow();
    QMenu cornerBar;
    QMenu* corner = m_view->BuildContextMenu(QPoint(108, 108), cornerBar);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->title(), QStringLiteral("Bitmap"));
    EXPECT_EQ(menus::FindSubmenu(*corner, QStringLiteral("Coord Space")), nullptr);
    // The manipulator stands at the object's centre, its handles along the axes.
    bool found = false;
    for (int32_t dx = 0; dx <= 60 && !found; dx += 2) {
        for (const QPoint& at : {QPoint(160 + dx, 160), QPoint(160, 160 - dx)}) {
            QMenu bar;
            QMenu* popup = m_view->BuildContextMenu(at, bar);
            if (!popup || !menus::FindSubmenu(*popup, QStringLiteral("Coord Space")))
                continue;
            EXPECT_NE(menus::FindSubmenu(*popup, QStringLiteral("Manipulator")), nullptr);
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found) << "no manipulator handle near the object's centre";
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// In a template of the text window the row items follow the rows: 999 rows
// grey "&Insert Row", a single row greys "&Delete Row".
TEST_F(CanvasObjectMenus, InATemplateTheRowLimitGreysInsertRowAndASingleRowDeleteRow)
{
    CWindow2D* window = OpenNameWindow();
    ASSERT_NE(window, nullptr);
    Select(NodeNamed("Name"));
    const auto insertField = [window] {
        tagTemplate0 settings;
        settings.text = QStringLiteral("field");
        settings.number = 1;
        return window->InsertTemplate(&settings) != nullptr;
    };
    const auto rowItems = [this, window](bool* insert, bool* remove) {
        QMenu bar;
        QMenu* popup = m_view->BuildTextWindowMenu(window, bar);
        ASSERT_NE(popup, nullptr);
        *insert = menus::IsEnabled(*popup, cmd::ID_INSERT_ROW);
        *remove = menus::IsEnabled(*popup, cmd::ID_DELETE_ROW);
    };
    CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
    text.CtrlEndCursor();
    ASSERT_TRUE(insertField());
    ASSERT_TRUE(text.InTemplate()) << "the caret stands in the new field";
    bool insert = false;
    bool remove = false;
    rowItems(&insert, &remove);
    EXPECT_TRUE(insert);
    EXPECT_FALSE(remove) << "a single row";
    // Typed row ends go into the field: 999 rows and more.
    text.AddWideText(QString(999, QChar(13)));
    ASSERT_TRUE(text.InTemplate());
    rowItems(&insert, &remove);
    EXPECT_FALSE(insert) << "999 rows";
    EXPECT_TRUE(remove);
}

} // namespace
} // namespace orvia::test
