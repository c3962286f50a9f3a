// The canvas view's edits through the document's history, undone and
// redone by the document's Undo and Redo commands: the selected text
// window's background image or colour background set and cleared, a text
// edit of the window recorded for its own node, and a font replaced in
// every text window of the scene.

#include "views/MfcglView.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/message/StoredBackground.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoSetBkg.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kUndoCanvas(320, 180, 1, 1, 0, 0, 25.0f);

class CanvasUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<orvia::ScopedService<orvia::ISceneDocument>>(m_document.get());
        m_current = std::make_unique<orvia::ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kUndoCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_window = AddWindow("Headline");
        m_text = NodeOf(m_window);
        m_logo = AddNode(orvia::test::MakeNode(0, QStringLiteral("Logo"), m_scene));
        m_frame = std::make_unique<QWidget>();
        m_view = new CMfcglView(m_document.get(), m_frame.get());
        (new QVBoxLayout(m_frame.get()))->addWidget(m_view);
    }
    void TearDown() override
    {
        m_frame.reset();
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
    CNode* AddNode(CNode* node)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return node;
    }
    CWindow2D* AddWindow(const char* name)
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        CNode* node = AddNode(new CNode(window, m_scene, true));
        node->SetName(name);
        window->SetSize(300, 100);
        window->SetWindowRect({0, 0, 300, 100});
        window->LegacyWindow().Resize({0, 0, 300, 100});
        return window;
    }
    CNode* NodeOf(const CWindow2D* window)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetPrimitive() == window)
                return node;
        }
        return nullptr;
    }
    bool StartView()
    {
        if (!orvia::EglContext::Root())
            return false;
        CDualGL::Register();
        return m_view->OnCreate();
    }
    void Select(CNode* node)
    {
        m_document->ClearTimelineSelection();
        ASSERT_TRUE(m_document->SetSelectedNode(node));
        m_document->SetCurrentNode(node);
    }
    void Type(CWindow2D* window, const char* text)
    {
        for (const char* c = text; *c; ++c)
            ASSERT_TRUE(window->LegacyWindow().OnChar2DCG(static_cast<uint8_t>(*c)));
    }
    static QString TextOf(CWindow2D* window)
    {
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        QString text;
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() != 0)
                continue;
            const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
            text += QString::fromUcs4(&code, 1);
        }
        return text;
    }
    // The height of the font of the window's first character.
    static int32_t FirstFontHeight(CWindow2D* window)
    {
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        for (const auto& element : data.ElementList().Elements()) {
            LOGFONTA font{};
            EFFPAR effects{};
            if (element->Kind() == 0 && data.GetFontEffect(element.get(), &font, &effects))
                return font.lfHeight;
        }
        return 0;
    }
    CUndoList& History() { return m_document->GetUndoList(); }
    CPelmar2dCGWnd& Engine() { return m_window->LegacyWindow(); }
    QString LastName() { return History().EventAt(History().Count() - 1)->GetName(); }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    CWindow2D* m_window = nullptr;
    CNode* m_text = nullptr;
    CNode* m_logo = nullptr;
    std::unique_ptr<QWidget> m_frame;
    CMfcglView* m_view = nullptr; // owned by its frame
};

#define START_UNDO_VIEW_OR_SKIP()                                                                               \
    do {                                                                                                        \
        if (!StartView())                                                                                       \
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();                         \
    } while (0)

TEST_F(CanvasUndo, TheSelectedWindowsBackgroundImageIsSetClearedAndPutBackByUndoAndRedo)
{
    START_UNDO_VIEW_OR_SKIP();
    Select(m_text);
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetObjectName(QStringLiteral("Skyline"));
    CPrimitive* skyline = image.get();
    ASSERT_TRUE(m_view->SetBackgroundWithUndo(std::move(image), CUndoSetBkg::kKindImage));
    EXPECT_EQ(Engine().BackgroundImage(), skyline);
    EXPECT_EQ(Engine().BackgroundMode(), CUndoSetBkg::kKindImage);
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastName(), QStringLiteral("Headline: Set background: Skyline"));
    EXPECT_EQ(History().EventAt(0)->GetKind(), CUndoEvent::kKindSetBkg);
    EXPECT_TRUE(m_document->IsModified());

    ASSERT_TRUE(m_view->SetBackgroundWithUndo(nullptr, CUndoSetBkg::kKindNone));
    EXPECT_EQ(Engine().BackgroundImage(), nullptr);
    EXPECT_EQ(LastName(), QStringLiteral("Headline: Clear background"));

    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Engine().BackgroundImage(), skyline) << "the very image comes back";
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Engine().BackgroundImage(), nullptr);
    EXPECT_EQ(Engine().BackgroundMode(), CUndoSetBkg::kKindNone);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_REDO));
    EXPECT_EQ(Engine().BackgroundImage(), skyline);
    // Dropping the redoable clear while the image shows leaves it shown and alive.
    ASSERT_TRUE(m_view->SetBackgroundWithUndo(std::make_unique<orvia::CStoredBackground>(), CUndoSetBkg::kKindSolid));
    EXPECT_EQ(History().Count(), 2);
    EXPECT_EQ(LastName(), QStringLiteral("Headline: Set background: Solid/Ramp Color"));
    EXPECT_EQ(Engine().BackgroundImage(), skyline);
    EXPECT_EQ(skyline->GetObjectName(), QStringLiteral("Skyline"));
}

TEST_F(CanvasUndo, TheWindowsColourBackgroundComesBackWithItsKind)
{
    START_UNDO_VIEW_OR_SKIP();
    Select(m_text);
    auto ramp = std::make_unique<orvia::CStoredBackground>(orvia::CStoredBackground::kRamp);
    CPrimitive* first = ramp.get();
    ASSERT_TRUE(m_view->SetBackgroundWithUndo(std::move(ramp), CUndoSetBkg::kKindRamp));
    auto solid = std::make_unique<orvia::CStoredBackground>();
    CPrimitive* second = solid.get();
    ASSERT_TRUE(m_view->SetBackgroundWithUndo(std::move(solid), CUndoSetBkg::kKindSolid));
    EXPECT_EQ(Engine().BackgroundObject(), second);
    EXPECT_EQ(Engine().BackgroundMode(), CUndoSetBkg::kKindSolid);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Engine().BackgroundObject(), first);
    EXPECT_EQ(Engine().BackgroundMode(), CUndoSetBkg::kKindRamp);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Engine().BackgroundObject(), nullptr);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_REDO));
    EXPECT_EQ(Engine().BackgroundObject(), first);
}

TEST_F(CanvasUndo, WithoutASelectedWindowOrAnythingToClearNoBackgroundChanges)
{
    START_UNDO_VIEW_OR_SKIP();
    Select(m_logo);
    EXPECT_FALSE(m_view->SetBackgroundWithUndo(std::make_unique<orvia::CStoredBackground>(), 2));
    Select(m_text);
    EXPECT_FALSE(m_view->SetBackgroundWithUndo(nullptr, CUndoSetBkg::kKindNone)) << "nothing to clear";
    m_view->SetTextEditLocked(true);
    EXPECT_FALSE(m_view->SetBackgroundWithUndo(std::make_unique<orvia::CStoredBackground>(), 2));
    EXPECT_EQ(History().Count(), 0);
}

// The event belongs to the edited window's node, so its undo steps that
// window's engine even when another node is selected by then; the window is
// the edited one again afterwards.
TEST_F(CanvasUndo, ATextEditIsUndoneInTheWindowThatWasEditedWhichIsSelectedAgain)
{
    START_UNDO_VIEW_OR_SKIP();
    CWindow2D* other = AddWindow("Ticker");
    Select(NodeOf(other));
    Type(m_window, "N");
    ASSERT_TRUE(m_view->RecordTextUndo(m_window, CUndoEditText::kEditAddCharacter, QStringLiteral("N")));
    EXPECT_EQ(LastName(), QStringLiteral("Headline: add character \"N\""));
    EXPECT_EQ(History().EventAt(0)->GetNode(), m_text);
    EXPECT_FALSE(m_view->RecordTextUndo(m_window, CUndoEditText::kEditAddCharacter)) << "no new engine record";
    EXPECT_FALSE(m_view->RecordTextUndo(nullptr, CUndoEditText::kEditAddCharacter));

    Type(other, "T");
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(TextOf(m_window), QString());
    EXPECT_EQ(TextOf(other), QStringLiteral("T")) << "the other window keeps its text";
    EXPECT_EQ(m_document->GetSelectedNode(), m_text);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_REDO));
    EXPECT_EQ(TextOf(m_window), QStringLiteral("N"));
}

TEST_F(CanvasUndo, AFontReplacedInTheScenesWindowsIsOneTextEditPerWindowChanged)
{
    START_UNDO_VIEW_OR_SKIP();
    CWindow2D* other = AddWindow("Ticker");
    Type(m_window, "Ab");
    Type(other, "Cd");
    const EFFPAR effects = Engine().DLObject().CurrentEffects();
    const int32_t before = FirstFontHeight(m_window);
    LOGFONTA font = Engine().DLObject().CurrentFont();
    font.lfHeight = before - 17;
    const int32_t changed = m_view->ReplaceFontInScene(effects, font);
    EXPECT_GE(changed, 2);
    EXPECT_EQ(FirstFontHeight(m_window), before - 17);
    // One event per window whose characters carried the font.
    const bool otherChanged = FirstFontHeight(other) == before - 17;
    ASSERT_EQ(History().Count(), otherChanged ? 2 : 1);
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("Headline: change font"));
    if (otherChanged) {
        EXPECT_EQ(History().EventAt(1)->GetName(), QStringLiteral("Ticker: change font"));
    }
    EXPECT_TRUE(m_document->IsModified());

    for (int i = History().Count(); i > 0; --i)
        ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(FirstFontHeight(m_window), before);
    EXPECT_EQ(TextOf(m_window), QStringLiteral("Ab"));
}

// "Delete Background" through the view's command: the selected window's
// background, else the canvas's; each undone through the document.
TEST_F(CanvasUndo, DeleteBackgroundTakesTheWindowsElseTheCanvasBackgroundAndIsUndone)
{
    START_UNDO_VIEW_OR_SKIP();
    Select(m_text);
    auto image = std::make_unique<C2DObjectPrimitive>();
    CPrimitive* skyline = image.get();
    ASSERT_TRUE(m_view->SetBackgroundWithUndo(std::move(image), CUndoSetBkg::kKindImage));
    m_view->OnCommand(orvia::cmd::ID_DELETE_BACKGROUND);
    EXPECT_EQ(Engine().BackgroundImage(), nullptr);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Engine().BackgroundImage(), skyline);

    auto solid = std::make_unique<orvia::CStoredBackground>();
    CPrimitive* canvas = solid.get();
    m_document->SetBackgroundPrimitive(std::move(solid), true);
    Select(m_logo);
    m_view->OnCommand(orvia::cmd::ID_DELETE_BACKGROUND);
    EXPECT_EQ(m_document->GetBackgroundPrimitive(), nullptr);
    EXPECT_EQ(LastName(), QStringLiteral("Clear Canvas Solid/Ramp Color Background"));
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(m_document->GetBackgroundPrimitive(), canvas);
    const int32_t count = History().Count();
    m_document->SetBackgroundPrimitive(nullptr, true);
    EXPECT_FALSE(m_view->DeleteBackground()) << "nothing to delete";
    EXPECT_EQ(History().Count(), count);
}

} // namespace
