// "Disable VL Fields" and "Disable DBLink Fields" on the canvas view: a
// text window's regions from 1 on lose their update switches (or their
// data-link switch) while region 0 keeps them, a movie with no picture
// embedded loses its own update words and its remote-control link (or its
// data link, keeping its source), and the operator's No (or no answer) changes nothing; while a
// macro executes neither command asks.

#include "../support/scene/SceneTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MacroEngine.h"
#include "gl/DualGL.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kFieldSwitchCanvas(720, 486, 1, 1, 0, 0, 29.97f);

class ExecutingMacros : public orvia::IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString& text) override
    {
        (void)text;
        return 0;
    }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString& name) const override
    {
        (void)name;
        return false;
    }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

class CanvasFieldSwitches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kFieldSwitchCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachAsCanvasView();
        ASSERT_NE(m_view->GetCurrentScene(), nullptr);

        // A text window with three templates: regions 0 to 3.
        m_window = new CWindow2D(CWindow2D::kText);
        AddNode(m_window);
        m_window->LegacyWindow().DLObject().AddWideText(QStringLiteral("free"));
        for (int32_t number = 1; number <= 3; ++number) {
            tagTemplate0 field;
            field.placement = {10, 40 * number, 310, 40 * number + 30};
            field.number = number;
            field.name = QStringLiteral("Field %1").arg(number);
            field.text = QStringLiteral("text");
            ASSERT_NE(m_window->LegacyWindow().DLObject().AddLegacy2D(&field), nullptr);
        }
        ASSERT_EQ(Regions().GetNumberOfTextRegions(), 4);
        for (int32_t region = 1; region < 4; ++region) {
            Regions().GetTextRegionPtr(region)->SetRemoteUpdate(true);
            Regions().GetTextRegionPtr(region)->SetExternalUpdate(true);
        }
        m_movie = new orvia::CMoviePrimitive();
        AddNode(m_movie);
        // No file opened: the movie has no picture embedded yet.
        ASSERT_EQ(m_movie->GetEmbeddedImage(), nullptr);
        m_movie->SetUpdateWords(1, 1, 0);
        // Both texture flags on, as a stored message gives them.
        m_movie->SetTextureFlags(1, 1);
        // Database links: the regions' link words and the movie's record, all on.
        for (int32_t region = 0; region < 4; ++region) {
            if (CLegacyRowBased* rows = Regions().GetTextRegionPtr(region))
                rows->SetLinkWord(kLinkedWord);
        }
        ::DBLinkInfo link;
        ::DBLinkInfo::CopyText(link.szDataSource, "clips.csv");
        ::DBLinkInfo::CopyText(link.szField, "File");
        link.nRecord = 2;
        link.nOption = 1;
        ASSERT_TRUE(m_movie->SetDataLink(0, &link));
    }
    static constexpr int32_t kLinkedWord = 0x00020001; // on, two decimals
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        if (m_view)
            m_view->DetachDocument();
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }
    void AddNode(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, m_view->GetCurrentScene(), true);
        node->AddRef();
        ASSERT_GE(m_view->GetCurrentScene()->AddLink(node, nullptr, -1, true), 0);
        node->Release();
    }
    CMyElementOL& Regions() { return m_window->LegacyWindow().DisplayData().ElementList(); }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
    CWindow2D* m_window = nullptr;
    orvia::CMoviePrimitive* m_movie = nullptr;
};

TEST_F(CanvasFieldSwitches, NoAnswerChangesNothing)
{
    m_view->OnCommand(orvia::cmd::ID_DISABLE_INTERFACE_FIELDS);
    for (int32_t region = 1; region < 4; ++region) {
        EXPECT_TRUE(Regions().GetTextRegionPtr(region)->RemoteUpdate()) << region;
    }
    EXPECT_EQ(m_movie->GetRemoteUpdate(), 1);
    EXPECT_EQ(m_movie->GetSecondTextureFlag(), 1);
}

TEST_F(CanvasFieldSwitches, WhileAMacroExecutesRegionsFromOneAndTheMovieAreCutLoose)
{
    ExecutingMacros macros;
    orvia::ScopedService<orvia::IMacroEngine> installed(&macros);
    m_view->OnCommand(orvia::cmd::ID_DISABLE_INTERFACE_FIELDS);
    for (int32_t region = 1; region < 4; ++region) {
        SCOPED_TRACE(region);
        EXPECT_FALSE(Regions().GetTextRegionPtr(region)->RemoteUpdate());
        EXPECT_FALSE(Regions().GetTextRegionPtr(region)->ExternalUpdate());
    }
    EXPECT_EQ(m_movie->GetRemoteUpdate(), 0) << "without an embedded picture, the movie's own";
    EXPECT_EQ(m_movie->GetExternalUpdate(), 0);
    EXPECT_EQ(m_movie->GetSecondTextureFlag(), 0) << "its remote-control link is cleared";
    EXPECT_EQ(m_movie->GetFirstTextureFlag(), 1) << "the external-update kind is not the command's";
}

TEST_F(CanvasFieldSwitches, DBLinksStayOnNo)
{
    m_view->OnCommand(orvia::cmd::ID_DISABLE_DBLINK_FIELDS);
    for (int32_t region = 1; region < 4; ++region)
        EXPECT_TRUE(Regions().GetTextRegionPtr(region)->HasDataLink()) << region;
    ::DBLinkInfo link;
    EXPECT_TRUE(m_movie->GetDataLink(&link));
}

TEST_F(CanvasFieldSwitches, DBLinksOfRegionsFromOneAndOfTheMovieAreSwitchedOff)
{
    ExecutingMacros macros;
    orvia::ScopedService<orvia::IMacroEngine> installed(&macros);
    ASSERT_TRUE(CMfcglView::HandlesCommand(orvia::cmd::ID_DISABLE_DBLINK_FIELDS));
    m_view->OnCommand(orvia::cmd::ID_DISABLE_DBLINK_FIELDS);
    if (const CLegacyRowBased* own = Regions().GetTextRegionPtr(0))
        EXPECT_EQ(own->LinkWord(), kLinkedWord) << "region 0 is never touched";
    for (int32_t region = 1; region < 4; ++region) {
        SCOPED_TRACE(region);
        EXPECT_FALSE(Regions().GetTextRegionPtr(region)->HasDataLink());
        EXPECT_EQ(Regions().GetTextRegionPtr(region)->LinkWord(), kLinkedWord & ~0xFF) << "the decimals stay";
        EXPECT_TRUE(Regions().GetTextRegionPtr(region)->RemoteUpdate()) << "the update switches are another command's";
    }
    ::DBLinkInfo link;
    EXPECT_FALSE(m_movie->GetDataLink(&link)) << "the movie's link is off";
    EXPECT_EQ(m_movie->GetRemoteUpdate(), 1);
}

} // namespace
