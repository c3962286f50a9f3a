// The text windows' host asks the canvas document for a scene's message file
// and save range through the files the canvas outputs hand it: a text
// window of the canvas message sees the document's file (on any thread, the
// last name read on the user-interface thread), and an open save range;
// without the canvas outputs bound the host answers neither.

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

const CS kFilesCanvas(320, 180, 1, 1, 0, 0, 25.0f);

class CanvasDocumentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        // The application publishes its canvas document for scenes without one.
        m_documentService = std::make_unique<orvia::ScopedService<orvia::ISceneDocument>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kFilesCanvas);
        m_outputs->Bind(nullptr);
        CSceneGraph* scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(scene, nullptr);
        m_window = new CWindow2D(CWindow2D::kText);
        auto* node = new CNode(m_window, scene, true);
        node->AddRef();
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
    }
    void TearDown() override
    {
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_documentService.reset();
        m_document.reset();
    }
    const orvia::ITextWindowHost& Host() const { return *orvia::Service<orvia::ITextWindowHost>(); }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CWindow2D* m_window = nullptr;
};

TEST_F(CanvasDocumentFiles, ATextWindowSeesItsDocumentsFile)
{
    EXPECT_TRUE(Host().SceneFileName(*m_window).isEmpty()) << "a message never read or saved has no file";
    m_document->SetMessageFile(QStringLiteral("/messages/0042.orv"));
    EXPECT_EQ(Host().SceneFileName(*m_window), QStringLiteral("/messages/0042.orv"));

    // Another thread gets the name last read here, without waiting for this thread.
    m_document->SetMessageFile(QStringLiteral("/messages/0043.orv"));
    QString seen;
    std::thread([&] { seen = Host().SceneFileName(*m_window); }).join();
    EXPECT_EQ(seen, QStringLiteral("/messages/0042.orv"));
    EXPECT_EQ(Host().SceneFileName(*m_window), QStringLiteral("/messages/0043.orv"));
}

TEST_F(CanvasDocumentFiles, TheSaveRangeIsOpenWhileBoundAndMissingAfterwards)
{
    int32_t first = 7;
    int32_t last = 7;
    ASSERT_TRUE(Host().SaveRange(*m_window, &first, &last));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);

    m_document->SetMessageFile(QStringLiteral("/messages/0042.orv"));
    m_outputs->Unbind();
    EXPECT_FALSE(Host().SaveRange(*m_window, &first, &last));
    EXPECT_TRUE(Host().SceneFileName(*m_window).isEmpty());
}

TEST_F(CanvasDocumentFiles, AWindowOutsideAnyDocumentHasNoFile)
{
    m_documentService.reset();
    CSceneGraph loose(false);
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &loose, true);
    node->AddRef();
    ASSERT_GE(loose.AddLink(node, nullptr, -1, true), 0);
    node->Release();
    int32_t first = 0;
    EXPECT_TRUE(Host().SceneFileName(*window).isEmpty());
    EXPECT_FALSE(Host().SaveRange(*window, &first, nullptr));
}

} // namespace
