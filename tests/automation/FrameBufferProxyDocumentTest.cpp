// The frame-buffer proxy on the outputs of a real canvas document: a scene a
// script selects by its GUID is recorded as the document's selected scene and
// in the document's current output.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia;
using namespace orvia::automation;

class DocumentBuffers : public IFrameBufferHost
{
public:
    explicit DocumentBuffers(CFrameBufferMgr*& manager) : m_manager(manager) {}
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        return m_manager ? m_manager->FindFrameBuffer(number) : nullptr;
    }
    int32_t CurrentFrameBufferNumber() const override { return m_manager ? m_manager->GetCurrentNumber() : -1; }
    bool HasMainFrame() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

private:
    CFrameBufferMgr*& m_manager;
};

// FB0 the canvas buffer (the document's current output) and FB1 a virtual
// output whose canvas holds a scene with a GUID.
class FrameBufferProxyDocument : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        document = std::make_unique<CTimelineDoc>();
        manager = dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        manager->SetFrameBufferRole(0, kRoleAir, 0);
        const int32_t board = 0;
        int32_t index = 0;
        ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
        manager->SetCurrentFrameBuffer(0);
        auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        item->SetGuidText(QStringLiteral("{G}"));
        ASSERT_TRUE(manager->FindFrameBuffer(1)->GetCanvasSceneManager()->AddToPlayMap(item, nullptr));
        root = new COrviaObject();
    }
    void TearDown() override
    {
        root->Release();
        document.reset();
        manager = nullptr;
        SceneTest::TearDown();
    }
    Variant Call(CDispatchObject* on, const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(on->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }

    std::unique_ptr<CTimelineDoc> document;
    CFrameBufferMgr* manager = nullptr;
    DocumentBuffers host{manager};
    ScopedService<IFrameBufferHost> hostService{&host};
    CSceneProxyFactory factory;
    ScopedService<ISceneProxyFactory> factoryService{&factory};
    COrviaObject* root = nullptr;
};

TEST_F(FrameBufferProxyDocument, SceneSelectedByGuidIsRecordedByTheDocumentAndItsCurrentOutput)
{
    CDispatchObject* proxy = DispatchOf(Call(root, "FrameBuffer", {Variant::FromI4(1)}));
    ASSERT_NE(proxy, nullptr);
    const auto guid = QStringLiteral("{G}");
    CDispatchObject* found = DispatchOf(Call(proxy, "SceneByGUID", {Variant::FromString(guid), Variant::FromBool(false)}));
    ASSERT_NE(found, nullptr);
    found->Release();
    EXPECT_EQ(document->GetSelectedSceneGUID(), QString()) << "found without selecting";

    found = DispatchOf(Call(proxy, "SceneByGUID", {Variant::FromString(guid), Variant::FromBool(true)}));
    ASSERT_NE(found, nullptr);
    found->Release();
    EXPECT_EQ(document->GetSelectedSceneGUID(), guid);
    EXPECT_EQ(manager->FindFrameBuffer(0)->GetSelectedSceneGUID(), guid) << "the document's current output";
    EXPECT_EQ(manager->FindFrameBuffer(1)->GetSelectedSceneGUID(), QString());
    proxy->Release();
}

} // namespace
