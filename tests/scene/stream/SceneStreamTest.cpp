// The primitive factory and the scene's message stream: header, entries and
// trailer at version 17, an empty list, older headers, and damaged streams.

#include "StreamTestSupport.h"

#include "support/scene/SceneTestSupport.h"

#include "gl/CS.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/StopRequest.h"
#include "platform/threads/UiThread.h"
#include "platform/archive/MemFile.h"
#include "support/LogCapture.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace orvia::test::stream;

class SceneStream : public orvia::test::SceneTest
{
protected:

    MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

// The header of a version-17 message stream with settings, next id 0.
const Bytes kHeader = {
    0x11, 0x00, 0x00, 0x00,                         //  0 version 17
    0x00,                                           //  4 selective lighting
    0x07, 'D', 'e', 'f', 'a', 'u', 'l', 't',        //  5 stored transform name
    0x01,                                           // 13 scene settings follow
    0x00, 0x00, 0x00, 0x00,                         // 14 next node id
    0x00, 0x00, 0x00, 0x00,                         // 18 no background image
    0x00,                                           // 22 first-pass flag
    0xDD, 0xCC, 0xBB, 0xAA,                         // 23 texture section
};
const Bytes kTrailer = {
    0x00, 0x00, 0x00, 0x00,                         // two-pass depth
    0x00, 0x00, 0x00, 0x00,                         // quaternions
    0xFF,                                           // draw order unset
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no rules manager
    0x00, 0x00, 0x00, 0x00,                         // no FBX manager
};

Bytes CountOf(uint32_t count)
{
    Bytes bytes;
    Append32(bytes, count);
    return bytes;
}

Bytes StoreScene(CSceneGraph& scene)
{
    return Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
}

int LoadInto(CSceneGraph& scene, const Bytes& bytes)
{
    return Load(bytes, [&scene](CArchive& ar) { scene.LoadScene(ar, -1); });
}

int32_t AddNode(CSceneGraph& scene, const QString& name, CNode* parent = nullptr)
{
    CNode* node = orvia::test::MakeNode(0, name, &scene);
    return scene.AddLink(node, parent, -1, true);
}

// One stored entry (node record, type id, primitive record, transformations).
Bytes EntryOf(CSceneGraph& scene)
{
    const Bytes all = StoreScene(scene);
    const std::size_t begin = kHeader.size() + 4;
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(begin),
                 all.end() - static_cast<std::ptrdiff_t>(kTrailer.size()));
}

TEST(PrimitiveFactoryIds, IdsWithoutClassGiveNull)
{
    for (int32_t id : {-5, -1, 15, 21, 23, 25, 31, 33, 34, 40, 43, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CSceneGraph::CreatePrimitive(id), nullptr);
    }
    std::unique_ptr<CPrimitive> group(CSceneGraph::CreatePrimitive(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTypeId(), 0);
}

TEST(PrimitiveFactoryIds, LightsAreMadeWithoutALightIndex)
{
    static int32_t seenIndex = 0;
    auto& factory = orvia::ServiceOrDefault<orvia::PrimitiveFactory>();
    factory.Register(37, [](int32_t typeId, int32_t index) -> std::unique_ptr<CPrimitive> {
        seenIndex = index;
        return std::make_unique<orvia::test::TestPrimitive>(typeId);
    });
    std::unique_ptr<CPrimitive> light(CSceneGraph::CreatePrimitive(37));
    factory.Register(37, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(seenIndex, -1);
    EXPECT_EQ(CSceneGraph::CreatePrimitive(37), nullptr);
}

TEST_F(SceneStream, EmptyListWritesHeaderCountAndTrailer)
{
    CSceneGraph scene(false);
    const Bytes expected = Concat({kHeader, CountOf(0), kTrailer});
    EXPECT_EQ(StoreScene(scene), expected);

    CSceneGraph loaded(false);
    EXPECT_EQ(LoadInto(loaded, expected), -1);
    EXPECT_EQ(loaded.GetFormatVersion(), 17);
    EXPECT_EQ(loaded.GetNextNode(nullptr), nullptr);
}

TEST_F(SceneStream, NodesComeBackWithTheirChildren)
{
    CSceneGraph scene(false);
    const int32_t parentId = AddNode(scene, QStringLiteral("Parent"));
    ASSERT_GE(parentId, 0);
    ASSERT_GE(AddNode(scene, QStringLiteral("Child"), scene.GetNodeById(parentId)), 0);
    scene.SetTwoPassDepth(true);
    const Bytes bytes = StoreScene(scene);

    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, bytes), -1);
    CNode* parent = loaded.GetNodeById(parentId);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetNodeName(), QStringLiteral("Parent"));
    ASSERT_EQ(parent->GetChildCount(), 1);
    CNode* child = parent->GetNextChild(nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetNodeName(), QStringLiteral("Child"));
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(parent->GetLoadedId(), -1);
    EXPECT_GT(loaded.GetNextNodeId(), child->GetId());
    EXPECT_TRUE(loaded.GetTwoPassDepth());
    EXPECT_EQ(parent->GetTransformationCount(), 1);
    // A loaded scene stores what it loads (the first load normalises the
    // words that are read with the non-zero reading).
    const Bytes again = StoreScene(loaded);
    CSceneGraph reloaded(false);
    ASSERT_EQ(LoadInto(reloaded, again), -1);
    EXPECT_EQ(StoreScene(reloaded), again);
}

TEST_F(SceneStream, AnOutOfRangeIdCounterIsNotTakenSoTheStreamSettles)
{
    // A node id above the requestable range asks for a new one on load; a
    // stored counter just as large would hand out such ids for ever.
    CSceneGraph scene(false);
    scene.SetNextNodeId(0x6C010003);
    ASSERT_EQ(AddNode(scene, QStringLiteral("Far")), 0x6C010003);
    const Bytes stored = StoreScene(scene);

    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, stored), -1);
    EXPECT_LE(loaded.GetNextNodeId(), 0x3FFFFFFF);
    CNode* far = loaded.GetNextNode(nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_LT(far->GetId(), loaded.GetNextNodeId());
    const Bytes again = StoreScene(loaded);
    CSceneGraph reloaded(false);
    ASSERT_EQ(LoadInto(reloaded, again), -1);
    EXPECT_EQ(StoreScene(reloaded), again);
}

TEST_F(SceneStream, UnknownTypeIdFailsWithBadIndexAndKeepsEarlierNodes)
{
    CSceneGraph source(false);
    AddNode(source, QStringLiteral("First"));
    const Bytes entry = EntryOf(source);
    // The type id follows the node record.
    CNode* node = source.GetNextNode(nullptr);
    const Bytes record = Store([node](CArchive& ar) { node->Serialize(ar, nullptr); });
    Bytes bad = entry;
    Put32(bad, record.size(), 15);

    CSceneGraph loaded(false);
    Bytes second = entry;
    Put32(second, 14, 5); // the second node's id
    EXPECT_EQ(LoadInto(loaded, Concat({kHeader, CountOf(3), entry, bad, second, kTrailer})),
              CArchiveException::badIndex);
    ASSERT_NE(loaded.GetNextNode(nullptr), nullptr);
    EXPECT_EQ(loaded.GetNextNode(nullptr)->GetNodeName(), QStringLiteral("First"));
    EXPECT_EQ(loaded.GetNextNode(loaded.GetNextNode(nullptr)), nullptr);
}

// An id without a class (or, outside the program, without its kind's maker)
// fails the load with bad index and a text that names the type.
TEST_F(SceneStream, AKindThatCannotBeMadeIsNamedInTheRefusal)
{
    CSceneGraph source(false);
    AddNode(source, QStringLiteral("First"));
    const Bytes entry = EntryOf(source);
    CNode* node = source.GetNextNode(nullptr);
    const Bytes record = Store([node](CArchive& ar) { node->Serialize(ar, nullptr); });
    const struct
    {
        int32_t typeId;
        const char* text;
    } cases[] = {
        {15, "type 15 names no kind of object"},
        {43, "type 43 names no kind of object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        Bytes bad = entry;
        Put32(bad, record.size(), static_cast<uint32_t>(c.typeId));
        const Bytes bytes = Concat({kHeader, CountOf(1), bad, kTrailer});
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        CSceneGraph loaded(false);
        try {
            loaded.LoadScene(ar, -1);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            EXPECT_TRUE(e.GetErrorMessage().endsWith(QString::fromLatin1(c.text))) << e.what();
        }
    }
}

TEST_F(SceneStream, OverCountedAndTruncatedStreamsEndInEndOfFile)
{
    CSceneGraph source(false);
    AddNode(source, QStringLiteral("Only"));
    const Bytes entry = EntryOf(source);

    // A count a little over what follows runs into the end of the stream,
    // with the entries before it kept (a count the stream cannot hold at all
    // is refused before any entry: BoundedLoads below).
    CSceneGraph overCounted(false);
    EXPECT_EQ(LoadInto(overCounted, Concat({kHeader, CountOf(2), entry})), CArchiveException::endOfFile);
    EXPECT_NE(overCounted.GetNextNode(nullptr), nullptr);

    const Bytes whole = Concat({kHeader, CountOf(1), entry, kTrailer});
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        CSceneGraph loaded(false);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadInto(loaded, cut), CArchiveException::endOfFile);
    }
}

// Loads are bounded before their nodes are read: a count larger than the
// bytes left can hold, or over the "MESSAGE NODE LIMIT" setting, is refused
// at once with its reason; a load the program was asked to stop (a
// shutdown signal) ends between two nodes. Nothing is added either way.
TEST_F(SceneStream, BoundedLoads)
{
    CSceneGraph source(false);
    AddNode(source, QStringLiteral("Only"));
    const Bytes entry = EntryOf(source);
    const Bytes three = Concat({kHeader, CountOf(3), entry, entry, entry, kTrailer});
    const QString key = QStringLiteral("Preference");
    const QString limitName = QStringLiteral("MESSAGE NODE LIMIT");
    struct Case
    {
        const char* what;
        Bytes bytes;
        uint32_t limit;   // 0: the setting is absent
        bool stop;
        int cause;            // -1: the load succeeds
        const char* reason;
    };
    const Case cases[] = {
        {"2^31 nodes in a short stream", Concat({kHeader, CountOf(0x80000000u), entry, kTrailer}), 0, false,
         CArchiveException::endOfFile, "more than its"},
        {"over the setting", three, 2, false, CArchiveException::genericException,
         "more than the limit of 2 (setting \"MESSAGE NODE LIMIT\")"},
        {"at the setting", three, 3, false, -1, ""},
        {"the default limit", three, 0, false, -1, ""},
        {"stopped", three, 0, true, CArchiveException::genericException, "the load was stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.limit != 0)
            orvia::ServiceOrDefault<CRegistryStore>().SetDword(key, limitName, c.limit);
        else
            orvia::ServiceOrDefault<CRegistryStore>().DeleteValue(key, limitName);
        orvia::StopRequest stop;
        if (c.stop)
            stop.Raise();
        orvia::ScopedService<orvia::StopRequest> stopService(&stop);
        CSceneGraph loaded(false);
        CMemFile file(std::span<const uint8_t>(c.bytes.data(), c.bytes.size()));
        CArchive ar(&file, CArchive::load);
        QString reason;
        int cause = -1;
        try {
            loaded.LoadScene(ar, -1);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
            reason = e.m_strDetail;
        }
        EXPECT_EQ(cause, c.cause);
        if (c.cause == -1) {
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
            EXPECT_EQ(loaded.NodeCount(), 3);
        } else {
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
            EXPECT_EQ(loaded.GetNextNode(nullptr), nullptr);
        }
    }
    orvia::ServiceOrDefault<CRegistryStore>().DeleteValue(key, limitName);
}

TEST_F(SceneStream, NewerHeadersCarryTheExtraFlags)
{
    // Version 19: a reserved flag after the version and the physics flag.
    Bytes v19 = {0x13, 0, 0, 0, 0x00};
    v19.insert(v19.end(), kHeader.begin() + 4, kHeader.end());
    v19.push_back(0x00); // physics flag clear
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadInto(loaded, Concat({v19, CountOf(0), kTrailer})), -1);
    EXPECT_EQ(loaded.GetFormatVersion(), 19);

    v19.back() = 0x01;
    CSceneGraph physics(false);
    EXPECT_EQ(LoadInto(physics, Concat({v19, CountOf(0), kTrailer})), CArchiveException::badSchema);
}

TEST_F(SceneStream, OlderStreamsReadTheirFieldsAndOrderSettings)
{
    // Version 12: settings, next id, no background, first pass, textures,
    // count; trailer: two-pass depth and quaternions only.
    Bytes v12 = {0x0C, 0, 0, 0, 0x01, 0x09, 0, 0, 0, 0, 0, 0, 0, 0x01};
    Append32(v12, MarkerSections::kTextureMarker);
    Append32(v12, 0); // count
    Append32(v12, 1); // two-pass depth
    Append32(v12, 1); // quaternions
    CSceneGraph loaded(false);
    loaded.SetOrderFlag(3, false);
    ASSERT_EQ(LoadInto(loaded, v12), -1);
    EXPECT_EQ(loaded.GetNextNodeId(), 9);
    EXPECT_TRUE(loaded.GetFirstPassFlag());
    EXPECT_TRUE(loaded.GetTwoPassDepth());
    EXPECT_TRUE(loaded.UsesQuaternions());
    EXPECT_FALSE(loaded.GetOrderFlag(2)); // push-back backwards before version 13
    EXPECT_TRUE(loaded.GetOrderFlag(3));  // coplanar fix on

    // Version 13 keeps the coplanar fix as it was.
    Bytes v13 = v12;
    Put32(v13, 0, 13);
    v13.push_back(0xFF); // draw-order byte
    CSceneGraph thirteen(false);
    thirteen.SetOrderFlag(3, false);
    ASSERT_EQ(LoadInto(thirteen, v13), -1);
    EXPECT_FALSE(thirteen.GetOrderFlag(3));
}

// One node's entry, as the message stream writes it.
Bytes EntryOfNode(CSceneGraph& scene, CNode* node)
{
    const Bytes all = Store([&](CArchive& ar) { scene.StoreNodeList(ar, {node}, true); });
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(kHeader.size() + 4),
                 all.end() - static_cast<std::ptrdiff_t>(kTrailer.size()));
}

TEST_F(SceneStream, ASecondClaimOnAChildAsksAndKeepsItWhereItIs)
{
    CSceneGraph first(false);
    CNode* p1 = orvia::test::MakeNode(0, QStringLiteral("P1"), &first);
    ASSERT_EQ(first.AddLink(p1, nullptr, 0, true), 0);
    CNode* c = orvia::test::MakeNode(0, QStringLiteral("C"), &first);
    ASSERT_EQ(first.AddLink(c, p1, 1, true), 1);
    CSceneGraph second(false);
    CNode* p2 = orvia::test::MakeNode(0, QStringLiteral("P2"), &second);
    ASSERT_EQ(second.AddLink(p2, nullptr, 2, true), 2);
    CNode* d = orvia::test::MakeNode(0, QStringLiteral("D"), &second);
    ASSERT_EQ(second.AddLink(d, p2, 1, true), 1);
    const Bytes bytes = Concat({kHeader, CountOf(3), EntryOfNode(first, p1), EntryOfNode(first, c),
                                EntryOfNode(second, p2), kTrailer});

    orvia::PromptCollector prompts;
    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, bytes), -1);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("C is a member of P1 but is claimed by P2\nMove C to P2?"));
    CNode* child = loaded.GetNodeById(1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), loaded.GetNodeById(0));
    EXPECT_EQ(loaded.GetNodeById(2)->GetChildCount(), 0);
}

// A presenter that answers every prompt alike and counts them.
class AnsweringPresenter : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        texts.push_back(prompt.text);
        return answer;
    }
    void Dismiss(uint64_t, int32_t) override {}
    int32_t answer = orvia::IDNO;
    std::vector<QString> texts;
};

// The claimed-by question on screen: "&Don't show again" keeps the answer
// for every later claim of the program run, in any scene.
class ClaimedChild : public SceneStream
{
protected:
    void SetUp() override
    {
        SceneStream::SetUp();
        ASSERT_TRUE(orvia::UiThread::Initialize());
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(m_presenter);
        CSceneGraph::SetRememberedClaimAnswer(CSceneGraph::ClaimAnswer::Ask);
    }
    void TearDown() override
    {
        CSceneGraph::SetRememberedClaimAnswer(CSceneGraph::ClaimAnswer::Ask);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        SceneStream::TearDown();
    }

    // P1 holds C; P2 claims it too.
    static Bytes TwoClaims()
    {
        CSceneGraph first(false);
        CNode* p1 = orvia::test::MakeNode(0, QStringLiteral("P1"), &first);
        EXPECT_EQ(first.AddLink(p1, nullptr, 0, true), 0);
        CNode* c = orvia::test::MakeNode(0, QStringLiteral("C"), &first);
        EXPECT_EQ(first.AddLink(c, p1, 1, true), 1);
        CSceneGraph second(false);
        CNode* p2 = orvia::test::MakeNode(0, QStringLiteral("P2"), &second);
        EXPECT_EQ(second.AddLink(p2, nullptr, 2, true), 2);
        CNode* d = orvia::test::MakeNode(0, QStringLiteral("D"), &second);
        EXPECT_EQ(second.AddLink(d, p2, 1, true), 1);
        return Concat({kHeader, CountOf(3), EntryOfNode(first, p1), EntryOfNode(first, c), EntryOfNode(second, p2),
                       kTrailer});
    }
    // The parent of C after a load of the two claims.
    QString ParentOfChildAfterLoad()
    {
        CSceneGraph loaded(false);
        EXPECT_EQ(LoadInto(loaded, TwoClaims()), -1);
        CNode* child = loaded.GetNodeById(1);
        return child && child->GetParent() ? child->GetParent()->GetNodeName() : QString();
    }

    std::shared_ptr<AnsweringPresenter> m_presenter = std::make_shared<AnsweringPresenter>();
};

TEST_F(ClaimedChild, AnAnswerKeptForGoodIsNotAskedAgain)
{
    const struct
    {
        int32_t answer;
        const char* parent;
        CSceneGraph::ClaimAnswer remembered;
    } cases[] = {
        {orvia::IDNO | orvia::kPromptCheckBoxTicked, "P1", CSceneGraph::ClaimAnswer::NeverMove},
        {orvia::IDYES | orvia::kPromptCheckBoxTicked, "P2", CSceneGraph::ClaimAnswer::AlwaysMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CSceneGraph::SetRememberedClaimAnswer(CSceneGraph::ClaimAnswer::Ask);
        m_presenter->texts.clear();
        m_presenter->answer = c.answer;
        EXPECT_EQ(ParentOfChildAfterLoad(), QString::fromLatin1(c.parent));
        ASSERT_EQ(m_presenter->texts.size(), 1u);
        EXPECT_EQ(CSceneGraph::GetRememberedClaimAnswer(), c.remembered);
        // A later load, of another scene, takes the kept answer unasked.
        m_presenter->answer = orvia::IDCANCEL;
        EXPECT_EQ(ParentOfChildAfterLoad(), QString::fromLatin1(c.parent));
        EXPECT_EQ(m_presenter->texts.size(), 1u);
    }
}

TEST_F(ClaimedChild, AnAnswerWithoutTheBoxIsAskedEachTime)
{
    for (int32_t answer : {orvia::IDYES, orvia::IDNO}) {
        m_presenter->texts.clear();
        m_presenter->answer = answer;
        EXPECT_EQ(ParentOfChildAfterLoad(), answer == orvia::IDYES ? QStringLiteral("P2") : QStringLiteral("P1"));
        EXPECT_EQ(ParentOfChildAfterLoad(), answer == orvia::IDYES ? QStringLiteral("P2") : QStringLiteral("P1"));
        EXPECT_EQ(m_presenter->texts.size(), 2u);
        EXPECT_EQ(CSceneGraph::GetRememberedClaimAnswer(), CSceneGraph::ClaimAnswer::Ask);
    }
}

// A play item whose message file has a date.
class DatedPlayItem : public orvia::ISceneElementsCanvas
{
public:
    uint32_t GetFlagWord() const override { return 0; }
    bool GetStoredStandard(CS*) const override { return false; }
    bool GetCurrentStandard(CS*) const override { return false; }
    int32_t CompareFileDate(int year, int month, int day) const override
    {
        asked = year * 10000 + month * 100 + day;
        return olderThanAsked;
    }
    int32_t olderThanAsked = 1;
    mutable int asked = 0;
};

// Messages of format 11 saved before 12 September 2006 list every descendant
// of a node as its child: the deeper ids are dropped before linking, so a
// grandchild stays with its own parent and nobody is asked.
TEST_F(SceneStream, OldMessagesDropChildIdsOfDeeperDescendants)
{
    // P lists C and G; C lists G.
    CSceneGraph flat(false);
    CNode* p = orvia::test::MakeNode(0, QStringLiteral("P"), &flat);
    ASSERT_EQ(flat.AddLink(p, nullptr, 0, true), 0);
    CNode* c = orvia::test::MakeNode(0, QStringLiteral("C"), &flat);
    ASSERT_EQ(flat.AddLink(c, p, 1, true), 1);
    CNode* g = orvia::test::MakeNode(0, QStringLiteral("G"), &flat);
    ASSERT_EQ(flat.AddLink(g, p, 2, true), 2);
    CSceneGraph nested(false);
    CNode* c2 = orvia::test::MakeNode(0, QStringLiteral("C"), &nested);
    ASSERT_EQ(nested.AddLink(c2, nullptr, 1, true), 1);
    CNode* g2 = orvia::test::MakeNode(0, QStringLiteral("G"), &nested);
    ASSERT_EQ(nested.AddLink(g2, c2, 2, true), 2);
    // A version-11 header: settings, next id, no background, first pass, textures.
    Bytes v11 = {0x0B, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
    Append32(v11, MarkerSections::kTextureMarker);
    const Bytes bytes = Concat({v11, CountOf(3), EntryOfNode(flat, p), EntryOfNode(nested, c2),
                                EntryOfNode(nested, g2), CountOf(0) /* two-pass depth */});

    const struct
    {
        int32_t fileDate;
        bool pruned;
    } cases[] = {{1, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileDate);
        DatedPlayItem item;
        item.olderThanAsked = c.fileDate;
        orvia::PromptCollector prompts;
        CSceneGraph loaded(false);
        loaded.AttachSceneElements(nullptr, &item);
        ASSERT_EQ(LoadInto(loaded, bytes), -1);
        EXPECT_EQ(item.asked, 20060912);
        CNode* child = loaded.GetNodeById(1);
        CNode* grandchild = loaded.GetNodeById(2);
        ASSERT_TRUE(child && grandchild);
        EXPECT_EQ(child->GetParent(), loaded.GetNodeById(0));
        // Unpruned, the grandchild is claimed twice: asked, and kept where
        // it went first (the unattended answer).
        EXPECT_EQ(grandchild->GetParent(), c.pruned ? child : loaded.GetNodeById(0));
        EXPECT_EQ(prompts.Count(), c.pruned ? 0u : 1u);
        loaded.DetachSceneElements();
    }
}

// A version-12 to 14 message that uses quaternions was made with the legacy
// FBX code: it says so once per load. Later versions do not.
TEST_F(SceneStream, LegacyQuaternionMessagesWarnOnce)
{
    for (uint32_t version : {12u, 14u, 15u}) {
        SCOPED_TRACE(version);
        CSceneGraph source(false);
        source.SetUseQuaternions(true);
        AddNode(source, QStringLiteral("A"));
        AddNode(source, QStringLiteral("B"));
        Bytes bytes = StoreScene(source);
        Put32(bytes, 0, version);
        // Older headers lack the selective-lighting flag and the transform name.
        bytes.erase(bytes.begin() + 4, bytes.begin() + 13);
        orvia::PromptCollector prompts;
        CSceneGraph loaded(false);
        Load(bytes, [&](CArchive& ar) { loaded.LoadScene(ar, -1); });
        const size_t expected = version < 15 ? 1u : 0u;
        ASSERT_EQ(prompts.Count(), expected);
        if (expected) {
            EXPECT_EQ(prompts.Records().front().text,
                      QStringLiteral("This message uses legacy FBX code and may require a reload of the original FBX file."));
            EXPECT_EQ(prompts.Records().front().icon, orvia::PromptIcon::Warning);
        }
    }
}

// The transform sets travel with the message: the manager saves them into the
// scene before a store and reads them back after a load.
TEST_F(SceneStream, TransformSetsTravelWithTheMessage)
{
    orvia::test::ListTransformEventsScope events;
    CSceneGraph source(false);
    orvia::test::ListTransformEvents* sourceEvents = events.Last();
    AddNode(source, QStringLiteral("A"));
    const Bytes bytes = StoreScene(source);
    EXPECT_EQ(sourceEvents->savedToScene, 1);
    CSceneGraph loaded(false);
    orvia::test::ListTransformEvents* loadedEvents = events.Last();
    ASSERT_EQ(LoadInto(loaded, bytes), -1);
    EXPECT_EQ(loadedEvents->loadedFromScene, 1);
    EXPECT_EQ(loadedEvents->savedToScene, 0);
}

// A message that asks for the FBX manager says so when "IgnoreFBX" is 0;
// by default the request is ignored quietly.
TEST_F(SceneStream, AnFbxSceneIsNotedUnlessIgnored)
{
    Bytes bytes = Concat({kHeader, CountOf(0), kTrailer});
    Put32(bytes, bytes.size() - 4, 1); // FBX manager present
    for (int ignore : {1, 0}) {
        SCOPED_TRACE(ignore);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreFBX"), ignore);
        orvia::test::LogCapture log;
        CSceneGraph loaded(false);
        ASSERT_EQ(LoadInto(loaded, bytes), -1);
        EXPECT_TRUE(loaded.GetFbxManagerFlag());
        EXPECT_EQ(log.Count("Primitive Load", "Scene requires FBX SDK Manager"), ignore == 0 ? 1u : 0u);
    }
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreFBX"), 1);
}

// A global light whose settings say which program wrote the message.
class WrittenByLight : public orvia::test::TestLight
{
public:
    WrittenByLight() : TestLight(0) {}
    bool GetInternalProperty(const QString& name, orvia::Variant* value, int32_t) override
    {
        if (name != QStringLiteral("_VersionAndBuild") || writer.isEmpty())
            return false;
        *value = orvia::Variant::FromString(writer);
        return true;
    }
    static inline QString writer;
};

// The loaded global light hands the writer's version to the scene, which the
// readers of older records consult; without the setting the scene keeps its own.
TEST_F(SceneStream, TheGlobalLightCarriesTheWritersVersion)
{
    auto& factory = orvia::ServiceOrDefault<orvia::PrimitiveFactory>();
    factory.Register(orvia::ptype::GlobalLight,
                     [](int32_t, int32_t) -> std::unique_ptr<CPrimitive> { return std::make_unique<WrittenByLight>(); });
    CSceneGraph source(false);
    CNode* light = orvia::test::MakeLightNode(0, QStringLiteral("Global Light"));
    ASSERT_GE(source.AddLink(light, nullptr, -1, true), 0);
    const Bytes bytes = Concat({kHeader, CountOf(1), EntryOfNode(source, light), kTrailer});
    for (const QString& writer : {QStringLiteral("Orvia 6.14 (Build 1230)"), QString()}) {
        SCOPED_TRACE(writer.toStdString());
        WrittenByLight::writer = writer;
        CSceneGraph loaded(false);
        const QString own = loaded.GetVersionAndBuild();
        ASSERT_EQ(LoadInto(loaded, bytes), -1);
        ASSERT_NE(loaded.GetGlobalLight(), nullptr);
        EXPECT_EQ(loaded.GetVersionAndBuild(), writer.isEmpty() ? own : writer);
    }
    factory.Register(orvia::ptype::GlobalLight, nullptr);
}

TEST_F(SceneStream, AnimatedElementsAndMultiFXPagesAreNotStored)
{
    CSceneGraph scene(false);
    for (int32_t type : {0, 17, 21, 4}) {
        CNode* node = orvia::test::MakeNode(type, QStringLiteral("T%1").arg(type), &scene);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    }
    const Bytes bytes = StoreScene(scene);
    ASSERT_GT(bytes.size(), kHeader.size() + 4);
    EXPECT_EQ(Bytes(bytes.begin() + kHeader.size(), bytes.begin() + kHeader.size() + 4), CountOf(2));

    const int cause = Load({}, [&scene](CArchive& ar) { scene.StoreNodeList(ar, {}, true); });
    EXPECT_EQ(cause, CArchiveException::readOnly);
}

TEST_F(SceneStream, ClockTimerStoresKeepTheSceneSettings)
{
    CSceneGraph scene(false);
    const Bytes bytes = Store([&scene](CArchive& ar) { scene.StoreNodeList(ar, {}, false); });
    // Without settings the next id, background and first-pass flag are absent.
    Bytes expected(kHeader.begin(), kHeader.begin() + 13);
    expected.push_back(0x00);
    expected.insert(expected.end(), kHeader.end() - 4, kHeader.end());
    EXPECT_EQ(bytes, Concat({expected, CountOf(0), kTrailer}));

    CSceneGraph loaded(false);
    loaded.SetNextNodeId(40);
    EXPECT_EQ(LoadInto(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetNextNodeId(), 40);
}

TEST(SceneStreamWithoutSections, StoreIsRefused)
{
    CSceneGraph scene(false);
    const int cause = Load({}, [&scene](CArchive&) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        scene.SerializeMessage(ar);
    });
    EXPECT_EQ(cause, CArchiveException::badSchema);
}

} // namespace

namespace {

// tests/data/scene/stream/message-v17-empty.bin: the header, count 0 and the
// trailer (the test sections' texture marker in the texture section).
TEST_F(SceneStream, EmptyMessageFixture)
{
    const Bytes fixture = Fixture("message-v17-empty.bin");
    ASSERT_FALSE(fixture.empty());
    CSceneGraph scene(false);
    EXPECT_EQ(StoreScene(scene), fixture);
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadInto(loaded, fixture), -1);
    EXPECT_EQ(loaded.GetNextNode(nullptr), nullptr);
}

// tests/data/scene/stream/message-v17-nodes.bin: node "Parent" (id 0) with
// child "Child" (id 1), default primitives (type 0) and one "Default"
// transformation each. Its entries are the node record, the type id, the
// primitive record of primitive-v26.bin and the transformation record.
// ORVIA_UPDATE_REFERENCES=1 writes it anew.
TEST_F(SceneStream, MessageWithNodesFixture)
{
    CSceneGraph scene(false);
    CNode* parent = orvia::test::MakeNode(0, QStringLiteral("Parent"), &scene);
    ASSERT_EQ(scene.AddLink(parent, nullptr, 0, true), 0);
    CNode* child = orvia::test::MakeNode(0, QStringLiteral("Child"), &scene);
    ASSERT_EQ(scene.AddLink(child, parent, 1, true), 1);
    parent->SetLabel("P");
    child->SetLabel("C");
    const Bytes stored = StoreScene(scene);
    if (std::getenv("ORVIA_UPDATE_REFERENCES")) {
        WriteFixture("message-v17-nodes.bin", stored);
    }
    const Bytes fixture = Fixture("message-v17-nodes.bin");
    EXPECT_EQ(stored, fixture);

    // Its parts: header (next id 2), count 2, the parent's entry, the child's, trailer.
    Bytes header = kHeader;
    Put32(header, 14, 2);
    const Bytes parentRecord = Store([parent](CArchive& ar) { parent->Serialize(ar, nullptr); });
    const Bytes primitive = Fixture("primitive-v26.bin");
    ASSERT_GT(fixture.size(), header.size() + 4 + parentRecord.size() + 4 + primitive.size());
    EXPECT_EQ(Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    std::size_t at = header.size();
    EXPECT_EQ(Bytes(fixture.begin() + static_cast<std::ptrdiff_t>(at), fixture.begin() + static_cast<std::ptrdiff_t>(at + 4)), CountOf(2));
    at += 4;
    EXPECT_EQ(Bytes(fixture.begin() + static_cast<std::ptrdiff_t>(at),
                    fixture.begin() + static_cast<std::ptrdiff_t>(at + parentRecord.size())),
              parentRecord);
    at += parentRecord.size();
    EXPECT_EQ(Bytes(fixture.begin() + static_cast<std::ptrdiff_t>(at), fixture.begin() + static_cast<std::ptrdiff_t>(at + 4)), CountOf(0));
    at += 4;
    EXPECT_EQ(Bytes(fixture.begin() + static_cast<std::ptrdiff_t>(at),
                    fixture.begin() + static_cast<std::ptrdiff_t>(at + primitive.size())),
              primitive);
    EXPECT_EQ(Bytes(fixture.end() - static_cast<std::ptrdiff_t>(kTrailer.size()), fixture.end()), kTrailer);

    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, fixture), -1);
    CNode* loadedChild = loaded.GetNodeById(1);
    ASSERT_NE(loadedChild, nullptr);
    EXPECT_EQ(loadedChild->GetNodeName(), QStringLiteral("Child"));
    EXPECT_EQ(loadedChild->GetParent(), loaded.GetNodeById(0));
    EXPECT_EQ(loaded.GetNextNodeId(), 2);
}

} // namespace

namespace {

// A failing entry stops the load: the document's current item names the
// node, and the nodes added before it stay, linked to each other.
TEST_F(SceneStream, NodesBeforeAFailureStayLinked)
{
    CSceneGraph source(false);
    CNode* parent = orvia::test::MakeNode(0, QStringLiteral("Parent"), &source);
    ASSERT_EQ(source.AddLink(parent, nullptr, 0, true), 0);
    CNode* child = orvia::test::MakeNode(0, QStringLiteral("Child"), &source);
    ASSERT_EQ(source.AddLink(child, parent, 1, true), 1);
    CNode* bad = orvia::test::MakeNode(0, QStringLiteral("Bad"), &source);
    ASSERT_EQ(source.AddLink(bad, nullptr, 2, true), 2);
    Bytes badEntry = EntryOfNode(source, bad);
    const Bytes badRecord = Store([bad](CArchive& ar) { bad->Serialize(ar, nullptr); });
    Put32(badEntry, badRecord.size(), 43);
    const Bytes bytes = Concat({kHeader, CountOf(3), EntryOfNode(source, parent), EntryOfNode(source, child), badEntry, kTrailer});

    CSceneGraph loaded(false);
    EXPECT_EQ(LoadInto(loaded, bytes), CArchiveException::badIndex);
    EXPECT_EQ(m_sections.currentItem, QStringLiteral("Bad"));
    CNode* loadedChild = loaded.GetNodeById(1);
    ASSERT_NE(loadedChild, nullptr);
    EXPECT_EQ(loadedChild->GetParent(), loaded.GetNodeById(0));
    EXPECT_EQ(loaded.GetNodeById(2), nullptr);
    for (CNode* node = loaded.GetNextNode(nullptr); node; node = loaded.GetNextNode(node)) {
        EXPECT_EQ(node->GetLoadedId(), -1);
    }
}

} // namespace

namespace {

// Two entries that list each other as children: the link that would close
// the loop is dropped.
TEST_F(SceneStream, ChildListsThatFormALoopAreBroken)
{
    CSceneGraph first(false);
    CNode* p = orvia::test::MakeNode(0, QStringLiteral("P"), &first);
    ASSERT_EQ(first.AddLink(p, nullptr, 0, true), 0);
    ASSERT_EQ(first.AddLink(orvia::test::MakeNode(0, QStringLiteral("X"), &first), p, 1, true), 1);
    CSceneGraph second(false);
    CNode* c = orvia::test::MakeNode(0, QStringLiteral("C"), &second);
    ASSERT_EQ(second.AddLink(c, nullptr, 1, true), 1);
    ASSERT_EQ(second.AddLink(orvia::test::MakeNode(0, QStringLiteral("Y"), &second), c, 0, true), 0);
    const Bytes bytes = Concat({kHeader, CountOf(2), EntryOfNode(first, p), EntryOfNode(second, c), kTrailer});

    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, bytes), -1);
    CNode* loadedP = loaded.GetNodeById(0);
    CNode* loadedC = loaded.GetNodeById(1);
    ASSERT_TRUE(loadedP && loadedC);
    EXPECT_EQ(loadedC->GetParent(), loadedP);
    EXPECT_EQ(loadedP->GetParent(), nullptr);
    EXPECT_EQ(loadedC->GetChildCount(), 0);
}

} // namespace
