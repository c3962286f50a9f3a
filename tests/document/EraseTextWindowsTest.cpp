// The Erase dialog's "This Window" and "All Windows" on a canvas with two
// text windows that hold templates: with "Templates" chosen, the selected
// window (or every window of the scene) turns its templates into free text,
// each conversion an undoable text edit; the text and background erasers
// are not built yet and change nothing; without the canvas view nothing is
// converted.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/EraseSelection.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/DocumentDialogs.h"
#include "document/undo/UndoList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <functional>
#include <memory>

namespace orvia::test {
namespace {

class EraseCanvasView : public NotedView
{
public:
    bool IsCanvasView() const override { return true; }
    bool HasActiveTextWindow() const override { return true; }
};

// The Erase dialog answered with OK on a mode and its parts.
class AnsweredErase : public IDocumentDialogs
{
public:
    EraseChoice ChooseErase(const EraseDialogSetup&) override { return {true, CEraseSelection(mode, parts)}; }
    int32_t mode = CEraseSelection::kThisWindow;
    uint32_t parts = CEraseSelection::kPartTemplates;
};

class EraseTextWindowsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_scene = std::make_unique<CSceneGraph>(false);
        // The table test sets up again for each case: the nodes of the scene
        // before are gone.
        m_nodes.clear();
        for (CWindow2D*& window : m_windows) {
            window = new CWindow2D(CWindow2D::kText);
            auto* node = new CNode(window, m_scene.get(), true);
            ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
            window->SetSize(800, 200);
            window->SetWindowRect({0, 0, 800, 200});
            window->LegacyWindow().Resize({0, 0, 800, 200});
            // Free text and two templates: three text regions.
            window->LegacyWindow().DLObject().AddWideText(QStringLiteral("free"));
            AddTemplate(*window, "one", {0, 100, 200, 140});
            AddTemplate(*window, "two", {0, 150, 200, 190});
            m_nodes.push_back(node);
        }
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->AddView(&m_view);
        ASSERT_TRUE(m_doc->SetSelectedNode(m_nodes[0]));
        m_doc->SetCurrentNode(m_nodes[0]);
    }
    void TearDown() override
    {
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    static void AddTemplate(CWindow2D& window, const char* text, engine2d::Rect32 placement)
    {
        tagTemplate0 settings;
        settings.placement = placement;
        settings.text = QString::fromLatin1(text);
        window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    }
    int32_t Regions(int window) const
    {
        return m_windows[window]->LegacyWindow().DisplayData().ElementList().GetNumberOfTextRegions();
    }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    EraseCanvasView m_view;
    CWindow2D* m_windows[2] = {nullptr, nullptr};
    std::vector<CNode*> m_nodes;
    AnsweredErase m_dialog;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialog};
};

TEST_F(EraseTextWindowsTest, TheWindowModesTurnTemplatesIntoFreeTextAndLeaveTheRestAsItIs)
{
    const struct
    {
        const char* label;
        int32_t mode;
        uint32_t parts;
        int32_t regions[2]; // of each window afterwards (3: untouched)
        int events;         // undoable edits added
        size_t notBuilt;    // "not built yet" lines
    } cases[] = {
        {"this window, templates", CEraseSelection::kThisWindow, CEraseSelection::kPartTemplates, {1, 3}, 1, 0},
        {"all windows, templates", CEraseSelection::kAllWindows, CEraseSelection::kPartTemplates, {1, 1}, 2, 0},
        {"all windows, templates and background", CEraseSelection::kAllWindows,
         CEraseSelection::kPartTemplates | CEraseSelection::kPartBackground, {1, 1}, 2, 1},
        {"this window, text", CEraseSelection::kThisWindow, CEraseSelection::kPartText, {3, 3}, 0, 1},
        {"all windows, text", CEraseSelection::kAllWindows, CEraseSelection::kPartText, {3, 3}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        LogCapture log;
        m_dialog.mode = c.mode;
        m_dialog.parts = c.parts;
        ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
        EXPECT_EQ(Regions(0), c.regions[0]);
        EXPECT_EQ(Regions(1), c.regions[1]);
        int events = 0;
        while (m_doc->GetUndoList().CanUndo() && events < 5) {
            ASSERT_TRUE(m_doc->GetUndoList().UndoStep());
            ++events;
        }
        EXPECT_EQ(events, c.events);
        // Undone, every window holds its templates again.
        EXPECT_EQ(Regions(0), 3);
        EXPECT_EQ(Regions(1), 3);
        EXPECT_EQ(log.Count("Main", "2D text window erasers are not built yet"), c.notBuilt);
    }
}

TEST_F(EraseTextWindowsTest, WithoutTheCanvasViewNoTemplateIsConverted)
{
    m_doc->RemoveView(&m_view);
    EXPECT_FALSE(m_doc->DeleteTemplates());
    EXPECT_EQ(m_doc->DeleteAllTemplates(), 0);
    EXPECT_EQ(Regions(0), 3);
    EXPECT_EQ(Regions(1), 3);
    m_doc->AddView(&m_view);
    // A window without templates has nothing to convert.
    ASSERT_TRUE(m_doc->DeleteTemplates());
    EXPECT_FALSE(m_doc->DeleteTemplates());
    EXPECT_EQ(m_doc->DeleteAllTemplates(), 1);
}

} // namespace
} // namespace orvia::test
