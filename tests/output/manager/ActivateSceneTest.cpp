// The current buffer's message put into the canvas when a buffer is
// selected (SelectFrameBuffer, then ActivateScene), against a recording
// document: the scene that leaves and the one that arrives, the undo steps,
// the message's path and length, an empty message for a buffer without one,
// and nothing without a document or a canvas view.

#include "output/manager/FrameBufferMgr.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferMgr;

struct DocumentCall
{
    std::string what;
    uint32_t hint = 0;
    const CSceneGraph* scene = nullptr;
    const CNode* node = nullptr;
    int32_t length = 0;
};

class RecordingDocument : public orvia::IOutputDocument
{
public:
    void ClearUndoList() override { calls.push_back({"undo"}); }
    void NotifyViews(uint32_t hint, CSceneGraph* scene, CNode* node) override
    {
        calls.push_back({"hint", hint, scene, node});
    }
    void TakeCanvasStandard(const CS&) override { calls.push_back({"standard"}); }
    void TakeMessagePath(const QString&) override { calls.push_back({"path"}); }
    void SetAnimationLength(int32_t frames) override { calls.push_back({"length", 0, nullptr, nullptr, frames}); }
    bool HasCanvasView() override { return true; }
    // The buffers' side of the port: these tests follow the manager's calls.
    void UpdateAllViews(uint32_t, orvia::CPlayItem*) override {}
    void ClearTextEditingPage() override {}
    void OnSceneClearing(orvia::CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, orvia::CPlayItem*) override {}
    void ShowScene(orvia::CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const DocumentCall& call : calls)
            names.push_back(call.what == "hint" ? "hint " + std::to_string(call.hint) : call.what);
        return names;
    }
    std::vector<DocumentCall> calls;
};

class ActivateCanvasView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
};

class ActivateSceneTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        m_manager = std::make_unique<CFrameBufferMgr>();
        ASSERT_EQ(m_manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t index = i;
            m_outputs.push_back(m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
            ASSERT_NE(m_outputs.back(), nullptr);
        }
        m_manager->SetDocumentCanvasView(&m_view);
        m_manager->SetDocument(&m_document);
    }
    void TearDown() override
    {
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    }
    // A canvas message `length` frames long on `fb`.
    static orvia::CPlayItem* Message(CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }

    orvia::test::ListTransformEventsScope m_scope;
    RecordingDocument m_document;
    ActivateCanvasView m_view;
    std::unique_ptr<CFrameBufferMgr> m_manager;
    std::vector<CFrameBuffer*> m_outputs;
};

TEST_F(ActivateSceneTest, TheSelectedBuffersMessageArrivesInTheCanvas)
{
    CFrameBuffer& second = *m_outputs[1];
    orvia::CPlayItem* item = Message(second, 40);
    m_document.calls.clear();
    EXPECT_EQ(m_manager->SelectFrameBuffer(second.GetNumber(), true, true), 0);
    EXPECT_EQ(m_manager->GetCurrentNumber(), second.GetNumber());
    EXPECT_EQ(second.GetCanvasView(), &m_view) << "the buffer draws into the canvas view";
    EXPECT_EQ(m_document.Names(), (std::vector<std::string>{"hint 65553", "undo", "path", "hint 65554", "hint 1",
                                                            "length", "hint 23"}));
    ASSERT_EQ(m_document.calls.size(), 7u);
    EXPECT_EQ(m_document.calls[3].scene, item->GetScene());
    // Its scene has no timeline nodes: its first node becomes current.
    EXPECT_EQ(m_document.calls[4].node, item->GetScene()->GetNextNode(nullptr));
    EXPECT_NE(m_document.calls[4].node, nullptr);
    EXPECT_EQ(m_document.calls[5].length, item->GetPlayLength());
}

TEST_F(ActivateSceneTest, ABufferWithoutAMessageGetsAnEmptyOne)
{
    CFrameBuffer& first = *m_outputs[0];
    first.GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_EQ(first.GetCanvasSceneManager()->GetCurrentItem(), nullptr);
    m_document.calls.clear();
    m_manager->SelectFrameBuffer(first.GetNumber(), true, true);
    orvia::CPlayItem* made = m_manager->GetCurrentItem();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetScene(), nullptr);
    // Showing the new message first resets the length; the activation then
    // gives the message's own.
    const auto length = std::find_if(m_document.calls.rbegin(), m_document.calls.rend(),
                                     [](const DocumentCall& call) { return call.what == "length"; });
    ASSERT_NE(length, m_document.calls.rend());
    EXPECT_EQ(length->length, made->GetPlayLength());
    EXPECT_EQ(m_document.Names().back(), "hint 23") << "the selection ends with the scene-changed hint";
}

TEST_F(ActivateSceneTest, NotifyingWithoutPlayStopsAfterThePathAndAPlayingBufferKeepsItsUndoAndLength)
{
    CFrameBuffer& second = *m_outputs[1];
    Message(second, 40);
    m_manager->SetCurrentFrameBuffer(second.GetNumber());
    m_document.calls.clear();
    EXPECT_TRUE(m_manager->ActivateScene(true, false));
    EXPECT_EQ(m_document.Names(), (std::vector<std::string>{"undo", "path"}));

    // A scene without timeline nodes makes its first node current too; a
    // playing buffer keeps its undo steps and the application's length.
    second.SetPlaying(true);
    m_document.calls.clear();
    EXPECT_TRUE(m_manager->ActivateScene(true, true));
    second.SetPlaying(false);
    const std::vector<std::string> names = m_document.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "undo"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "length"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "hint 65554"), 1);
}

TEST_F(ActivateSceneTest, NothingIsActivatedWithoutADocumentOrACanvasView)
{
    m_manager->SetDocument(nullptr);
    EXPECT_FALSE(m_manager->ActivateScene(true, true));
    m_manager->SetDocument(&m_document);
    m_manager->SetDocumentCanvasView(nullptr);
    m_document.calls.clear();
    EXPECT_FALSE(m_manager->ActivateScene(true, true));
    // The selection still makes the buffer current.
    m_manager->SelectFrameBuffer(m_outputs[1]->GetNumber(), true, true);
    EXPECT_EQ(m_manager->GetCurrentNumber(), m_outputs[1]->GetNumber());
    EXPECT_TRUE(m_document.calls.empty());
}

} // namespace
