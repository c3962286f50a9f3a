// The Erase dialog's "This Window" and "All Windows" on a canvas with two
// text windows that hold free text and two templates: with "Templates"
// chosen, the selected window (or every window of the scene) turns its
// templates into free text, each conversion an undoable text edit; with
// "Text" the templates' text goes as one undoable erase, which undo puts
// back entry for entry and redo takes out again; the free text stays.
// Without the canvas view nothing is converted.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/EraseSelection.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/DocumentChoices.h"
#include "document/undo/UndoList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/LegacyRowBased.h"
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
        m_docService = std::make_unique<ScopedService<CTimelineDoc>>(m_doc.get());
        ASSERT_TRUE(m_doc->SetSelectedNode(m_nodes[0]));
        m_doc->SetCurrentNode(m_nodes[0]);
    }
    void TearDown() override
    {
        m_docService.reset();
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
    // The templates' text, template after template, "|" between them.
    std::string TemplateText(int window) const
    {
        const CMyElementOL& list = m_windows[window]->LegacyWindow().DisplayData().ElementList();
        QStringList texts;
        for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
            texts << list.GetTextRegionPtr(region)->GetUnicodeText(true, 13);
        return texts.join(QLatin1Char('|')).toStdString();
    }
    size_t FreeTextCount(int window) const
    {
        size_t count = 0;
        for (const auto& element : m_windows[window]->LegacyWindow().DisplayData().ElementList().Elements())
            count += element->Kind() == engine2d::kElementCharacter && !element->IsDeleted() ? 1 : 0;
        return count;
    }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_docService;
    EraseCanvasView m_view;
    CWindow2D* m_windows[2] = {nullptr, nullptr};
    std::vector<CNode*> m_nodes;
    AnsweredErase m_dialog;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialog};
};

TEST_F(EraseTextWindowsTest, TheWindowModesEraseTextOrTurnTemplatesIntoFreeTextAndUndoPutsAllBack)
{
    const struct
    {
        const char* label;
        int32_t mode;
        uint32_t parts;
        int32_t regions[2];      // of each window afterwards (3: untouched)
        const char* templates[2]; // the templates' text afterwards
        int events;              // undoable edits added
    } cases[] = {
        {"this window, templates", CEraseSelection::kThisWindow, CEraseSelection::kPartTemplates, {1, 3},
         {"", "one|two"}, 1},
        {"all windows, templates", CEraseSelection::kAllWindows, CEraseSelection::kPartTemplates, {1, 1},
         {"", ""}, 2},
        {"all windows, templates and background", CEraseSelection::kAllWindows,
         CEraseSelection::kPartTemplates | CEraseSelection::kPartBackground, {1, 1}, {"", ""}, 2},
        {"this window, text", CEraseSelection::kThisWindow, CEraseSelection::kPartText, {3, 3}, {"|", "one|two"}, 1},
        {"all windows, text", CEraseSelection::kAllWindows, CEraseSelection::kPartText, {3, 3}, {"|", "|"}, 1},
        {"all windows, text and background", CEraseSelection::kAllWindows,
         CEraseSelection::kPartText | CEraseSelection::kPartBackground, {3, 3}, {"|", "|"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        m_dialog.mode = c.mode;
        m_dialog.parts = c.parts;
        ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(Regions(w), c.regions[w]);
            EXPECT_EQ(TemplateText(w), c.templates[w]);
        }
        int events = 0;
        while (m_doc->GetUndoList().CanUndo() && events < 5) {
            ASSERT_TRUE(m_doc->GetUndoList().UndoStep());
            ++events;
        }
        EXPECT_EQ(events, c.events);
        // Undone, every window holds its templates and their text again.
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(Regions(w), 3);
            EXPECT_EQ(TemplateText(w), "one|two");
            EXPECT_EQ(FreeTextCount(w), 4u) << "the free text stays";
        }
        // Redone, the same is erased again; undone again, it is back.
        while (m_doc->GetUndoList().CanRedo())
            ASSERT_TRUE(m_doc->GetUndoList().RedoStep());
        for (int w = 0; w < 2; ++w)
            EXPECT_EQ(TemplateText(w), c.templates[w]);
        while (m_doc->GetUndoList().CanUndo())
            ASSERT_TRUE(m_doc->GetUndoList().UndoStep());
        for (int w = 0; w < 2; ++w)
            EXPECT_EQ(TemplateText(w), "one|two");
    }
}

TEST_F(EraseTextWindowsTest, TheErasesAreNamedAndKeepTheirKinds)
{
    m_dialog.parts = CEraseSelection::kPartText;
    m_nodes[0]->SetName("Lower third");
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
    m_dialog.mode = CEraseSelection::kAllWindows;
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
    CUndoList& history = m_doc->GetUndoList();
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.EventAt(0)->GetKind(), CUndoEvent::kKindEraseTextInWindow);
    EXPECT_EQ(history.EventAt(0)->GetName(), QStringLiteral("Lower third: Erase all text in current 2D window."));
    EXPECT_EQ(history.EventAt(1)->GetKind(), CUndoEvent::kKindEraseAllText);
    EXPECT_EQ(history.EventAt(1)->GetName(), QStringLiteral("Erase all text in 2D Windows."));
    // Two erases of the first window, undone one after the other.
    ASSERT_TRUE(history.UndoStep());
    EXPECT_EQ(TemplateText(0), "|");
    EXPECT_EQ(TemplateText(1), "one|two");
    ASSERT_TRUE(history.UndoStep());
    EXPECT_EQ(TemplateText(0), "one|two");
}

// Text typed into an erased template and taken back by the engine's own
// undo leaves the erase's kept entries in place for the erase's undo.
TEST_F(EraseTextWindowsTest, AnEraseUndoneAfterAnEditUndoneStillPutsTheTextBack)
{
    m_dialog.parts = CEraseSelection::kPartText;
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
    CPelmar2dCGDLObject& engine = m_windows[0]->LegacyWindow().DLObject();
    CLegacyRowBased* first =
        m_windows[0]->LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(1);
    ASSERT_NE(first, nullptr);
    engine.CreateUndoModel();
    first->SetText(QStringLiteral("new"));
    ASSERT_TRUE(engine.BuildUndoEntry(2));
    ASSERT_EQ(TemplateText(0), "new|");
    ASSERT_TRUE(engine.Undo());
    EXPECT_EQ(TemplateText(0), "|");
    ASSERT_TRUE(m_doc->GetUndoList().UndoStep());
    EXPECT_EQ(TemplateText(0), "one|two");
}

TEST_F(EraseTextWindowsTest, WithoutATextWindowSelectedNothingIsErasedOrRecorded)
{
    m_doc->ClearTimelineSelection();
    m_doc->SetCurrentNode(nullptr);
    ASSERT_EQ(m_doc->GetSelectedNode(), nullptr);
    m_dialog.parts = CEraseSelection::kPartText;
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_ERASE));
    EXPECT_EQ(m_doc->GetUndoList().Count(), 0);
    EXPECT_EQ(TemplateText(0), "one|two");
    EXPECT_FALSE(m_doc->EraseCurrentWindowText());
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
