// A node's life: references, the order of its destruction, its children,
// ids, names and labels.

#include "support/scene/SceneTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

class NodeLifetime : public orvia::test::SceneTest
{
};

// A proxy that notes its release.
class NotingProxy : public orvia::IAutomationProxy
{
public:
    explicit NotingProxy(std::function<void()> onRelease) : m_onRelease(std::move(onRelease)) {}
    void Release() override
    {
        m_onRelease();
        delete this;
    }

private:
    std::function<void()> m_onRelease;
};

class NotingProxyFactory : public orvia::INodeProxyFactory
{
public:
    explicit NotingProxyFactory(std::function<void()> onRelease) : m_onRelease(std::move(onRelease)) {}
    orvia::IAutomationProxy* CreateNodeProxy(CNode&) override { return new NotingProxy(m_onRelease); }

private:
    std::function<void()> m_onRelease;
    orvia::ScopedService<orvia::INodeProxyFactory> m_service{this};
};

TEST_F(NodeLifetime, DestructorOrder)
{
    orvia::test::LogCapture log;
    EventLog events;
    auto* parentPrimitive = new TestPrimitive(ptype::Group, &events, "primitive");
    auto* parent = new CNode(parentPrimitive, nullptr, true);
    parent->SetName("Parent");
    auto* childPrimitive = new TestPrimitive(ptype::Image2D, &events, "child primitive");
    auto* child = new CNode(childPrimitive, nullptr, true);
    ASSERT_TRUE(parent->AddChild(child));
    const auto token = parent->GetLivenessToken();
    childPrimitive->onDelete = [&] { events.Note(token->IsAlive() ? "child gone, parent alive" : "child gone, parent detached"); };
    parentPrimitive->onDelete = [&] {
        events.Note(parent->GetChildCount() == 0 ? "children gone" : "children left");
        events.Note(parent->GetTransformationCount() > 0 ? "transformations held" : "transformations gone");
    };
    NotingProxyFactory factory([&] {
        events.Note(parent->GetTransformationCount() == 0 ? "proxy released last" : "proxy released early");
    });
    ASSERT_NE(parent->GetProxy(false), nullptr);
    EXPECT_EQ(parent->GetProxy(false), parent->GetProxy(false));

    parent->AddRef();
    EXPECT_EQ(parent->Release(), 0);

    const std::vector<std::string> expected = {
        "child gone, parent detached", "child primitive deleted", "children gone", "transformations held",
        "primitive deleted", "proxy released last"};
    EXPECT_EQ(events.Events(), expected);
    const auto lines = log.Lines("Noderefs");
    int deleting = -1;
    int destructor = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (deleting < 0 && lines[i].find("(Parent) Deleting in CNode::Release()") != std::string::npos) {
            deleting = i;
        }
        if (destructor < 0 && lines[i].find("CNode::~CNode called for Parent with Refcount 0") != std::string::npos) {
            destructor = i;
        }
    }
    ASSERT_GE(deleting, 0);
    EXPECT_GT(destructor, deleting);
    EXPECT_EQ(log.Count("Noderefs", "EmptyTransformMap called for Parent"), 1u);
}

TEST_F(NodeLifetime, ReferencesAreLoggedAndTheLastReleaseDeletes)
{
    orvia::test::LogCapture log;
    EventLog events;
    auto* node = new CNode(new TestPrimitive(ptype::Group, &events, "p"), nullptr, false);
    node->SetName("Counted");
    const auto token = node->GetLivenessToken();
    EXPECT_EQ(node->AddRef(), 1);
    EXPECT_EQ(node->AddRef("Test"), 2);
    EXPECT_EQ(node->Release(), 1);
    EXPECT_TRUE(token->IsAlive());
    EXPECT_EQ(node->Release("Test"), 0);
    EXPECT_FALSE(token->IsAlive());
    EXPECT_EQ(events.Events(), std::vector<std::string>{"p deleted"});
    EXPECT_EQ(log.Count("Noderefs", "(Counted) AddRef(2) in Test"), 1u);
    EXPECT_EQ(log.Count("Noderefs", "(Counted) Release(1) in Test"), 1u);
    EXPECT_EQ(log.Count("Noderefs", "(Counted) Deleting in CNode::Release()"), 1u);
}

TEST_F(NodeLifetime, NamesAreCutAt128AndEmptyNamesIgnored)
{
    CNode* node = MakeNode(ptype::Group, "First");
    node->AddRef();
    const QString exact(128, QLatin1Char('a'));
    node->SetName(exact);
    EXPECT_EQ(node->GetNodeName(), exact);
    node->SetName(QString(129, QLatin1Char('b')));
    EXPECT_EQ(node->GetNodeName(), QString(128, QLatin1Char('b')));
    node->SetName(QString());
    EXPECT_EQ(node->GetNodeName(), QString(128, QLatin1Char('b')));
    node->SetNameA("Caf\xE9");
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(node->GetName(), "Caf\xE9");
    node->SetNameA("");
    EXPECT_EQ(node->GetName(), "Caf\xE9");
    node->Release();
}

TEST_F(NodeLifetime, DefaultTransformationAndGuidLabel)
{
    CNode* node = MakeNode(ptype::Group, "N");
    node->AddRef();
    EXPECT_EQ(node->GetTransformationName(), "Default");
    EXPECT_EQ(node->GetTransformationCount(), 1);
    const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(guid.match(QString::fromStdString(node->GetLabel())).hasMatch()) << node->GetLabel();
    EXPECT_EQ(node->GetDescription(false), node->GetLabel());
    node->Release();

    auto* bare = new CNode(nullptr, nullptr, false);
    bare->AddRef();
    EXPECT_TRUE(bare->GetLabel().empty());
    EXPECT_EQ(bare->GetTransformation(), nullptr);
    bare->Release();
}

TEST_F(NodeLifetime, AddingAChildTwiceKeepsOneReference)
{
    CNode* parent = MakeNode(ptype::Group, "P");
    CNode* child = MakeNode(ptype::Image2D, "C");
    parent->AddRef();
    child->AddRef();
    EXPECT_TRUE(parent->AddChild(child));
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_TRUE(parent->AddChild(child));
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(child->GetParent(), parent);

    // Another node under the same id is refused and changes nothing.
    CNode* other = MakeNode(ptype::Image2D, "O");
    other->AddRef();
    EXPECT_FALSE(parent->AddChild(other));
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(other->GetParent(), nullptr);
    EXPECT_EQ(parent->GetChildCount(), 1);

    EXPECT_FALSE(parent->AddChild(nullptr));
    EXPECT_FALSE(parent->RemoveChild(nullptr));
    EXPECT_FALSE(parent->RemoveChild(other));
    EXPECT_TRUE(parent->RemoveChild(child));
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    other->Release();
    child->Release();
    parent->Release();
}

TEST_F(NodeLifetime, MovingAChildToAnotherParent)
{
    CNode* first = MakeNode(ptype::Group, "First");
    CNode* second = MakeNode(ptype::Group, "Second");
    CNode* child = MakeNode(ptype::Image2D, "Child");
    first->AddRef();
    second->AddRef();
    ASSERT_TRUE(first->AddChild(child));
    ASSERT_TRUE(second->AddChild(child));
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(first->GetChildCount(), 0);
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_EQ(child->GetFullName(), "Second->Child");
    EXPECT_TRUE(child->MatchesName("second->CHILD"));
    EXPECT_TRUE(child->MatchesName("child"));
    EXPECT_FALSE(child->MatchesName("First->Child"));
    first->Release();
    second->Release();
}

TEST_F(NodeLifetime, ANodeCannotBecomeTheChildOfItsDescendant)
{
    CNode* top = MakeNode(ptype::Group, "Top");
    CNode* middle = MakeNode(ptype::Group, "Middle");
    CNode* bottom = MakeNode(ptype::Group, "Bottom");
    top->SetId(1);
    middle->SetId(2);
    bottom->SetId(3);
    top->AddRef();
    ASSERT_TRUE(top->AddChild(middle));
    ASSERT_TRUE(middle->AddChild(bottom));

    EXPECT_FALSE(bottom->AddChild(top));
    EXPECT_FALSE(middle->AddChild(top));
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_EQ(bottom->GetChildCount(), 0);
    top->Release();
}

TEST_F(NodeLifetime, LoadedPlaceholdersAreFilledByTheirChild)
{
    CNode* parent = MakeNode(ptype::Group, "P");
    parent->AddRef();
    ASSERT_TRUE(parent->AddChildPlaceholder(3));
    ASSERT_TRUE(parent->AddChildPlaceholder(7));
    EXPECT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetNextChild(nullptr), nullptr);
    std::vector<int32_t> unresolved;
    parent->CollectChildIds(unresolved, true);
    EXPECT_EQ(unresolved, (std::vector<int32_t>{3, 7}));

    CNode* child = MakeNode(ptype::Image2D, "C");
    child->SetId(7);
    EXPECT_FALSE(parent->AddChild(child)); // filled, no new entry
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetNextChild(nullptr), child); // skips the leading placeholder
    EXPECT_EQ(parent->GetNextChildId(-1), 3);
    EXPECT_EQ(parent->GetNextChildId(3), 7);
    EXPECT_EQ(parent->GetNextChildId(7), -1);
    EXPECT_EQ(parent->PurgeUnresolvedChildren(), 1);
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(parent->RemoveChildEntry(9), -1);
    EXPECT_EQ(parent->RemoveChildEntry(7), -2);
    parent->Release();
}

TEST_F(NodeLifetime, ChildrenWalksAndEnumeration)
{
    CNode* parent = MakeNode(ptype::Group, "P");
    parent->AddRef();
    std::vector<CNode*> children;
    for (int32_t id : {4, 1, 9}) {
        CNode* child = MakeNode(ptype::Image2D, QStringLiteral("C%1").arg(id));
        child->SetId(id);
        ASSERT_TRUE(parent->AddChild(child));
        children.push_back(child);
    }
    EXPECT_EQ(parent->GetNextChild(nullptr), children[1]);
    EXPECT_EQ(parent->GetNextChild(children[1]), children[0]);
    EXPECT_EQ(parent->GetPrevChild(nullptr), children[2]);
    EXPECT_EQ(children[0]->GetNextSibling(), children[2]);
    EXPECT_EQ(children[0]->GetPrevSibling(), children[1]);

    EXPECT_EQ(parent->EnumChildren(nullptr, nullptr), orvia::E_INVALIDARG);
    std::vector<std::string> seen;
    auto visit = [](CNode* child, void* argument) -> int32_t {
        auto* names = static_cast<std::vector<std::string>*>(argument);
        names->push_back(child->GetName());
        return child->GetName() == "C4" ? -5 : 0;
    };
    EXPECT_EQ(parent->EnumChildren(visit, &seen), -5);
    EXPECT_EQ(seen, (std::vector<std::string>{"C1", "C4"}));

    // A new id moves the entry and keeps the child's one reference.
    children[2]->SetId(2);
    EXPECT_EQ(children[2]->GetRefCount(), 1);
    EXPECT_EQ(parent->GetNextChild(children[1]), children[2]);
    parent->Release();
}

TEST_F(NodeLifetime, AParentsDeathLeavesChildrenHeldElsewhere)
{
    CNode* parent = MakeNode(ptype::Group, "P");
    CNode* child = MakeNode(ptype::Image2D, "C");
    parent->AddRef();
    child->AddRef();
    ASSERT_TRUE(parent->AddChild(child));
    parent->Release();
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetFullName(), "C");
    child->Release();
}

TEST_F(NodeLifetime, ReplacingThePrimitiveHandsTheOldOneBack)
{
    CNode* node = MakeNode(ptype::Group, "N");
    node->AddRef();
    CPrimitive* old = node->GetPrimitive();
    auto* replacement = new TestPrimitive(ptype::Image2D);
    EXPECT_EQ(node->SetPrimitive(replacement), old);
    EXPECT_EQ(replacement->GetOwnerNode(), node);
    EXPECT_EQ(old->GetOwnerNode(), nullptr);
    delete old;
    node->Release();
}

} // namespace
