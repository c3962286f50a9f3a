// The Erase command as the canvas view takes it: the view hands ID_ERASE to
// its document, whose dialog (answered here) chooses "This Window" or "All
// Windows" with "Text" and "Background"; the text windows' templates lose
// their text and the windows their background image and colour background,
// each an undo step of its own, and undo brings everything back. "Delete
// Templates/Leave Text" from the menu reaches the document through the
// view and is enabled only with a text window to work on.

#include "views/MfcglView.h"

#include "document/DocumentCommands.h"
#include "document/EraseSelection.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandMap.h"
#include "document/message/StoredBackground.h"
#include "document/ports/DocumentChoices.h"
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
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"

#include <QStringList>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kEraseCanvas(320, 180, 1, 1, 0, 0, 25.0f);

// The Erase dialog answered with OK on a mode and its parts.
class EraseAnswer : public orvia::IDocumentDialogs
{
public:
    orvia::EraseChoice ChooseErase(const orvia::EraseDialogSetup& setup) override
    {
        offeredThisWindow = setup.textWindowSelected;
        return {true, orvia::CEraseSelection(mode, parts)};
    }
    int32_t mode = orvia::CEraseSelection::kThisWindow;
    uint32_t parts = orvia::CEraseSelection::kPartText;
    bool offeredThisWindow = false;
};

class CanvasErase : public ::testing::Test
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
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kEraseCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_nodes.clear();
        m_windows[0] = AddWindow("Name");
        m_windows[1] = AddWindow("Title");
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
    CWindow2D* AddWindow(const char* name)
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        auto* node = new CNode(window, m_scene, true);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        node->SetName(name);
        window->SetSize(300, 100);
        window->SetWindowRect({0, 0, 300, 100});
        window->LegacyWindow().Resize({0, 0, 300, 100});
        tagTemplate0 settings;
        settings.placement = {0, 10, 200, 40};
        settings.text = QString::fromLatin1(name);
        window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        settings.placement = {0, 50, 200, 80};
        settings.text = QStringLiteral("live");
        window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        m_nodes.push_back(node);
        return window;
    }
    // Both places of the window's background hold something.
    void GiveBackgrounds(CWindow2D& window)
    {
        window.SetBackgroundImage(window.AdoptBackgroundObject(std::make_unique<C2DObjectPrimitive>()));
        window.SetBackground(window.AdoptBackgroundObject(std::make_unique<orvia::CStoredBackground>()),
                             CUndoSetBkg::kKindSolid);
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
    static std::string TemplateText(CWindow2D* window)
    {
        const CMyElementOL& list = window->LegacyWindow().DisplayData().ElementList();
        QStringList texts;
        for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
            texts << list.GetTextRegionPtr(region)->GetUnicodeText(true, 13);
        return texts.join(QLatin1Char('|')).toStdString();
    }
    static int Backgrounds(CWindow2D* window)
    {
        const CPelmar2dCGWnd& engine = window->LegacyWindow();
        return (engine.BackgroundImage() ? 1 : 0) + (engine.BackgroundObject() ? 1 : 0);
    }
    CUndoList& History() { return m_document->GetUndoList(); }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    EraseAnswer m_dialog;
    orvia::ScopedService<orvia::IDocumentDialogs> m_dialogService{&m_dialog};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    CWindow2D* m_windows[2] = {nullptr, nullptr};
    std::vector<CNode*> m_nodes;
    std::unique_ptr<QWidget> m_frame;
    CMfcglView* m_view = nullptr; // owned by its frame
};

#define START_ERASE_VIEW_OR_SKIP()                                                                              \
    do {                                                                                                        \
        if (!StartView())                                                                                       \
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();                         \
    } while (0)

TEST_F(CanvasErase, TheDialogsTextAndBackgroundChoicesEraseAndUndoBringsAllBack)
{
    START_ERASE_VIEW_OR_SKIP();
    using Selection = orvia::CEraseSelection;
    const struct
    {
        const char* label;
        int32_t mode;
        uint32_t parts;
        const char* templates[2]; // each window's templates' text afterwards
        int backgrounds[2];       // the background places still holding something
        int steps;                // undo steps added
    } cases[] = {
        {"this window, text", Selection::kThisWindow, Selection::kPartText, {"|", "Title|live"}, {2, 2}, 1},
        {"this window, background", Selection::kThisWindow, Selection::kPartBackground, {"Name|live", "Title|live"},
         {0, 2}, 2},
        {"this window, text and background", Selection::kThisWindow, Selection::kPartText | Selection::kPartBackground,
         {"|", "Title|live"}, {0, 2}, 3},
        {"all windows, background", Selection::kAllWindows, Selection::kPartBackground, {"Name|live", "Title|live"},
         {0, 0}, 4},
        {"all windows, text and background", Selection::kAllWindows, Selection::kPartText | Selection::kPartBackground,
         {"|", "|"}, {0, 0}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartView());
        GiveBackgrounds(*m_windows[0]);
        GiveBackgrounds(*m_windows[1]);
        Select(m_nodes[0]);
        m_dialog.mode = c.mode;
        m_dialog.parts = c.parts;
        m_view->OnCommand(orvia::cmd::ID_ERASE);
        EXPECT_TRUE(m_dialog.offeredThisWindow);
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(TemplateText(m_windows[w]), c.templates[w]) << "window " << w;
            EXPECT_EQ(Backgrounds(m_windows[w]), c.backgrounds[w]) << "window " << w;
        }
        EXPECT_EQ(History().Count(), c.steps);
        for (int step = 0; step < c.steps; ++step)
            ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(TemplateText(m_windows[w]), w == 0 ? "Name|live" : "Title|live") << "window " << w;
            EXPECT_EQ(Backgrounds(m_windows[w]), 2) << "window " << w;
        }
    }
}

TEST_F(CanvasErase, DeleteTemplatesFromTheMenuReachesTheDocumentThroughTheView)
{
    START_ERASE_VIEW_OR_SKIP();
    orvia::cmd::CommandState state;
    m_document->ClearTimelineSelection();
    m_document->SetCurrentNode(nullptr);
    ASSERT_TRUE(m_document->OnUpdateCommand(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT, state));
    EXPECT_FALSE(state.enabled) << "no text window to work on";
    Select(m_nodes[1]);
    ASSERT_TRUE(m_document->OnUpdateCommand(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT, state));
    EXPECT_TRUE(state.enabled);

    m_view->OnCommand(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT);
    EXPECT_EQ(m_windows[1]->LegacyWindow().DisplayData().ElementList().GetNumberOfTextRegions(), 1);
    EXPECT_EQ(TemplateText(m_windows[0]), "Name|live");
    ASSERT_EQ(History().Count(), 1);
    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(TemplateText(m_windows[1]), "Title|live") << "the templates come back with their text";
}

} // namespace
