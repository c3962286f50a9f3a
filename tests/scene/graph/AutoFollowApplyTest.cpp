// What surrounds the placing of followers: the primitives are enabled with
// their states before they are measured, the scene's automation proxy is
// busy while the list applies, a thread without a GL context borrows the
// output's or the document's canvas view, and the list build is timed.

#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;

class ReadyProxy : public orvia::IAutomationProxy
{
public:
    void Release() override {}
    void SetReady(bool ready) override
    {
        m_ready = ready;
        changes.push_back(ready);
    }
    bool IsReady() const override { return m_ready; }
    std::vector<bool> changes;

private:
    bool m_ready = true;
};

// One enable of a primitive with what held at that moment.
struct EnableRecord
{
    std::string name;
    bool withState = false;
    bool proxyReady = true;
    bool contextCurrent = false;
};

// Notes every enable with a state (slot 14 as the measurement calls it).
class ProbePrimitive : public orvia::test::TestPrimitive
{
public:
    ProbePrimitive(std::vector<EnableRecord>& records, const ReadyProxy& proxy, std::string name)
        : TestPrimitive(ptype::Image2D), m_records(records), m_proxy(proxy), m_name(std::move(name))
    {
    }
    void EnableWithState(CAnimationState* state) override
    {
        m_records.push_back({m_name, state != nullptr, m_proxy.IsReady(),
                             GL(ContextTypeCurrent)->GetCurrentContext() != nullptr});
    }

private:
    std::vector<EnableRecord>& m_records;
    const ReadyProxy& m_proxy;
    std::string m_name;
};

// A document whose canvas view lends its GL context: the owner role, which
// the shared fake leaves out, makes the context current on the calling thread.
class ViewDocument : public orvia::test::FakeSceneDocument, public orvia::ICanvasViewOwner
{
public:
    explicit ViewDocument(orvia::test::RecordingGL& gl) : m_gl(gl) {}
    orvia::ITransportView* GetCanvasTransportView() override { return nullptr; }
    bool MakeCanvasViewContextCurrent() override
    {
        ++made;
        return withView && m_gl.MakeCurrent(&m_context, nullptr);
    }
    void ReleaseCanvasViewContext() override
    {
        ++released;
        m_gl.MakeCurrent(nullptr, nullptr);
    }
    bool withView = true;
    int made = 0;
    int released = 0;

private:
    orvia::test::RecordingGL& m_gl;
    int m_context = 0;
};

class AutoFollowApply : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_scene->SetProxy(&m_proxy);
        m_reference = Add("Reference", 40);
        m_follower = Add("Follower", 10);
    }
    void TearDown() override
    {
        m_scene.reset();
        m_gl.MakeCurrent(nullptr, nullptr);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    CNode* Add(const std::string& name, float width)
    {
        auto* node = new CNode(new ProbePrimitive(m_records, m_proxy, name), m_scene.get(), true);
        node->SetName(QString::fromStdString(name));
        const float box[6] = {0, width, 0, 10, 0, 0};
        node->GetPrimitive()->SetExtents(box);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    // The follower's left edge on the reference's right edge, applied as keys.
    void FollowAsKeys()
    {
        CAutoFollowSettings settings;
        settings.referenceName = QStringLiteral("Reference");
        settings.referenceKind = CAutoFollowSettings::kKindName;
        settings.anchor = {2, -1, -1};
        settings.connect = {0, -1, -1};
        settings.flags = CNode::kSettingsAsKeys;
        ASSERT_TRUE(m_follower->SetAutoFollow(&settings));
        ASSERT_TRUE(m_scene->BuildAutoFollowList(nullptr, nullptr));
        m_records.clear();
        m_proxy.changes.clear();
    }
    double KeyX() const
    {
        KeyFrame* key = m_follower->FindTransformation("Default")->FindKey(attr::XPosition, 0);
        return key ? key->value : -1.0;
    }
    std::vector<std::string> EnabledNames() const
    {
        std::vector<std::string> names;
        for (const EnableRecord& record : m_records) {
            names.push_back(record.name);
        }
        return names;
    }

    orvia::test::RecordingGL m_gl;
    int m_context = 0;
    ReadyProxy m_proxy;
    ViewDocument m_document{m_gl};
    std::vector<EnableRecord> m_records;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_reference = nullptr;
    CNode* m_follower = nullptr;
};

TEST_F(AutoFollowApply, PrimitivesAreEnabledWithTheirStatesBeforeMeasuring)
{
    FollowAsKeys();
    struct Case
    {
        const char* what;
        bool running;
        bool referenceVisible;
        std::vector<std::string> enabled;
    };
    const Case cases[] = {
        {"editing", false, true, {"Follower", "Reference"}},
        {"running, reference shown: already enabled", true, true, {}},
        {"running, reference hidden", true, false, {"Follower", "Reference"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_scene->SetPlayStateWord(c.running ? 0x4u : 0u);
        m_reference->GetPrimitive()->SetVisibleFlag(c.referenceVisible);
        m_records.clear();
        m_scene->ApplyAutoFollow(0, nullptr, false);
        EXPECT_EQ(EnabledNames(), c.enabled);
        for (const EnableRecord& record : m_records) {
            EXPECT_TRUE(record.withState) << record.name;
        }
    }
    m_scene->SetPlayStateWord(0);
    m_reference->GetPrimitive()->SetVisibleFlag(true);
    EXPECT_TRUE(m_scene->ApplyAutoFollow(0, nullptr, false));
    EXPECT_DOUBLE_EQ(KeyX(), 40.0);
}

TEST_F(AutoFollowApply, ProxyIsBusyWhileTheListApplies)
{
    FollowAsKeys();
    EXPECT_TRUE(m_scene->ApplyAutoFollow(0, nullptr, false));
    ASSERT_FALSE(m_records.empty());
    for (const EnableRecord& record : m_records) {
        EXPECT_FALSE(record.proxyReady) << record.name;
    }
    EXPECT_EQ(m_proxy.changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(m_proxy.IsReady());

    // With the node given the proxy is marked the same way.
    m_proxy.changes.clear();
    EXPECT_TRUE(m_scene->ApplyAutoFollow(0, m_reference, false));
    EXPECT_EQ(m_proxy.changes, (std::vector<bool>{false, true}));

    // Nothing to apply: the proxy is left alone.
    m_proxy.changes.clear();
    m_follower->ClearAutoFollow();
    ASSERT_FALSE(m_scene->BuildAutoFollowList(nullptr, nullptr));
    EXPECT_FALSE(m_scene->ApplyAutoFollow(0, nullptr, false));
    EXPECT_TRUE(m_proxy.changes.empty());
}

TEST_F(AutoFollowApply, ThreadWithoutContextBorrowsTheDocumentsView)
{
    FollowAsKeys();
    m_gl.MakeCurrent(nullptr, nullptr);
    EXPECT_TRUE(m_scene->ApplyAutoFollow(0, nullptr, false));
    ASSERT_FALSE(m_records.empty());
    for (const EnableRecord& record : m_records) {
        EXPECT_TRUE(record.contextCurrent) << record.name;
    }
    EXPECT_EQ(m_document.made, 1);
    EXPECT_EQ(m_document.released, 1);
    EXPECT_EQ(m_gl.GetCurrentContext(), nullptr) << "the context is given back";

    // A document without a view lends nothing and takes nothing back.
    m_document.withView = false;
    m_records.clear();
    m_scene->ApplyAutoFollow(0, nullptr, false);
    EXPECT_EQ(m_document.made, 2);
    EXPECT_EQ(m_document.released, 1);
    ASSERT_FALSE(m_records.empty());
    EXPECT_FALSE(m_records.front().contextCurrent);

    // A thread with a context of its own does not ask.
    ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
    m_scene->ApplyAutoFollow(0, nullptr, false);
    EXPECT_EQ(m_document.made, 2);
}

TEST_F(AutoFollowApply, ListBuildIsTimed)
{
    orvia::test::LogCapture log;
    FollowAsKeys();
    const std::vector<std::string> lines = log.Lines("AutoFollow");
    bool timed = false;
    for (const std::string& line : lines) {
        if (line.find("AutoFollow List built, 1 items [") != std::string::npos
            && line.find(" secs]") != std::string::npos) {
            timed = true;
        }
    }
    EXPECT_TRUE(timed);
}

} // namespace
