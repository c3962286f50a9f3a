// The node record: versions 10 and 11, the gates of older versions, and
// damaged input.

#include "StreamTestSupport.h"

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace orvia::test::stream;

// Node "N", id 7, children 3 and 9, start 0, edit level 3, label "L",
// light mask -1, tag "T", stored as version 10.
const Bytes kVersion10 = {
    0x0A, 0x00, 0x00, 0x00,             //  0 version 10
    0x00, 0x00, 0x00, 0x00,             //  4 start 0
    0xFF, 0xFE, 0xFF, 0x01, 0x4E, 0x00, //  8 name "N"
    0x07, 0x00, 0x00, 0x00,             // 14 id 7
    0x02, 0x00, 0x00, 0x00,             // 18 child count 2
    0x03, 0x00, 0x00, 0x00,             // 22 child 3
    0x09, 0x00, 0x00, 0x00,             // 26 child 9
    0x03, 0x00, 0x00, 0x00,             // 30 edit level 3
    0x00, 0x00, 0x00, 0x00,             // 34 second flag
    0x01, 0x4C,                         // 38 label "L"
    0xFF, 0xFF, 0xFF, 0xFF,             // 40 light mask -1
    0x01, 0x54,                         // 44 tag "T"
    0x00,                               // 46 reserved
    0x00,                               // 47 no auto-follow settings
};
constexpr std::size_t kReservedAt = 46;
constexpr std::size_t kAutoFollowAt = 47;

// Releases the test's reference on a node at the end of the scope.
struct NodeRef
{
    explicit NodeRef(CNode* n) : node(n) { node->AddRef("test"); }
    ~NodeRef() { node->Release("test"); }
    CNode* operator->() const { return node; }
    CNode* node;
};

CNode* FixtureNode()
{
    auto* node = new CNode(nullptr, nullptr, false);
    node->SetName(QStringLiteral("N"));
    node->SetId(7);
    node->AddChildPlaceholder(3);
    node->AddChildPlaceholder(9);
    node->SetLabel("L");
    node->SetTag("T");
    return node;
}

Bytes StoreNode(CNode* node, const int32_t* offset = nullptr)
{
    return Store([&](CArchive& ar) { node->Serialize(ar, offset); });
}

int LoadNode(CNode* node, const Bytes& bytes)
{
    return Load(bytes, [node](CArchive& ar) { node->Serialize(ar, nullptr); });
}

std::vector<int32_t> ChildIds(CNode* node)
{
    std::vector<int32_t> ids;
    node->CollectChildIds(ids, false);
    return ids;
}

TEST(NodeRecord, Version10Bytes)
{
    NodeRef node(FixtureNode());
    // Placeholders are purged as stale on store; keep the ids as loaded ones.
    NodeRef loaded(new CNode(nullptr, nullptr, false));
    ASSERT_EQ(LoadNode(loaded.node, kVersion10), -1);
    EXPECT_EQ(loaded->GetNodeName(), QStringLiteral("N"));
    EXPECT_EQ(loaded->GetId(), 7);
    EXPECT_EQ(loaded->GetLoadedId(), 7);
    EXPECT_EQ(ChildIds(loaded.node), (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(loaded->GetLabel(), "L");
    EXPECT_EQ(loaded->GetTag(), "T");
    EXPECT_EQ(loaded->GetLightMask(), -1);
    EXPECT_TRUE(loaded->AreKeysEstablished());

    // A store purges the entries without a node: the written child list is empty.
    Bytes expected(kVersion10.begin(), kVersion10.begin() + 18);
    Append32(expected, 0);
    expected.insert(expected.end(), kVersion10.begin() + 30, kVersion10.end());
    EXPECT_EQ(StoreNode(node.node), expected);
}

TEST(NodeRecord, TextColourFlagWritesVersion11)
{
    NodeRef node(new CNode(nullptr, nullptr, false));
    node->SetTextColourFlag(true);
    const Bytes bytes = StoreNode(node.node);
    EXPECT_EQ(bytes.front(), 11);
    EXPECT_EQ(bytes.back(), 1);
    NodeRef loaded(new CNode(nullptr, nullptr, false));
    ASSERT_EQ(LoadNode(loaded.node, bytes), -1);
    EXPECT_TRUE(loaded->GetTextColourFlag());
}

TEST(NodeRecord, OwnIdAmongChildrenIsDropped)
{
    Bytes bytes = kVersion10;
    Put32(bytes, 22, 7);
    NodeRef loaded(new CNode(nullptr, nullptr, false));
    ASSERT_EQ(LoadNode(loaded.node, bytes), -1);
    EXPECT_EQ(ChildIds(loaded.node), (std::vector<int32_t>{9}));
}

TEST(NodeRecord, OlderVersionsReadTheirFields)
{
    // Version 9: narrow name, no reserved byte.
    const Bytes v9 = {0x09, 0, 0, 0, 0, 0, 0, 0, 0x01, 'N', 0x07, 0, 0, 0, 0, 0, 0, 0,
                      0x03, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 'L', 0x05, 0, 0, 0, 0x01, 'T', 0x00};
    // Version 4: ends after the label and one DWORD.
    const Bytes v4 = {0x04, 0, 0, 0, 0, 0, 0, 0, 0x01, 'N', 0x07, 0, 0, 0, 0, 0, 0, 0,
                      0x03, 0, 0, 0, 0x00, 0, 0, 0, 0x01, 'L', 0xEE, 0xEE, 0xEE, 0xEE};
    // Version 1: start, name, id and children only.
    const Bytes v1 = {0x01, 0, 0, 0, 0, 0, 0, 0, 0x01, 'N', 0x07, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const Bytes* bytes;
        int32_t lightMask;
        const char* tag;
        bool secondFlag;
    };
    for (const Case& c : {Case{&v9, 5, "T", true}, Case{&v4, -1, "", false}, Case{&v1, -1, "", false}}) {
        SCOPED_TRACE(c.bytes->front());
        NodeRef loaded(new CNode(nullptr, nullptr, false));
        ASSERT_EQ(LoadNode(loaded.node, *c.bytes), -1);
        EXPECT_EQ(loaded->GetNodeName(), QStringLiteral("N"));
        EXPECT_EQ(loaded->GetLightMask(), c.lightMask);
        EXPECT_EQ(loaded->GetTag(), c.tag);
        EXPECT_EQ(loaded->GetSecondStoredFlag(), c.secondFlag);
        EXPECT_FALSE(loaded->GetLabel().empty());
        EXPECT_TRUE(loaded->AreKeysEstablished());
    }
}

TEST(NodeRecord, BadInputIsRefused)
{
    Bytes reserved = kVersion10;
    reserved.at(kReservedAt) = 1;
    Bytes autoFollow = kVersion10;
    autoFollow.at(kAutoFollowAt) = 1;
    Bytes future = kVersion10;
    Put32(future, 0, 12);
    Bytes overCounted = kVersion10;
    Put32(overCounted, 18, 0x7FFFFFFF);
    struct Case
    {
        const Bytes* bytes;
        int cause;
    };
    // The auto-follow byte announces a settings record that is missing.
    for (const Case& c : {Case{&reserved, CArchiveException::badSchema}, Case{&autoFollow, CArchiveException::endOfFile},
                          Case{&future, CArchiveException::badSchema},
                          Case{&overCounted, CArchiveException::endOfFile}}) {
        NodeRef loaded(new CNode(nullptr, nullptr, false));
        EXPECT_EQ(LoadNode(loaded.node, *c.bytes), c.cause);
    }
    for (std::size_t size = 0; size < kVersion10.size(); ++size) {
        SCOPED_TRACE(size);
        NodeRef loaded(new CNode(nullptr, nullptr, false));
        const Bytes cut(kVersion10.begin(), kVersion10.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadNode(loaded.node, cut), CArchiveException::endOfFile);
    }
}

void AppendDouble(Bytes& bytes, double value)
{
    uint64_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    Append32(bytes, static_cast<uint32_t>(word));
    Append32(bytes, static_cast<uint32_t>(word >> 32));
}

// The version-10 record of FixtureNode with auto-follow settings: reference
// "R" by name, external reference "E" of kind 1, every axis followed with
// its own anchor, offset and connect point, scale on X and Z, paddings,
// timing mode 1 at 2.5, flags 0x9, in a block of 16 bytes; `sized` false
// gives the form this program wrote before the block had its size.
Bytes WithAutoFollow(uint32_t settingsVersion = 1, bool sized = true)
{
    Bytes bytes = kVersion10;
    bytes.at(kAutoFollowAt) = 1;
    Append32(bytes, settingsVersion);
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x01, 'R', 0x00}); // wide "R"
    Append32(bytes, 0);
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x01, 'E', 0x00}); // wide "E"
    Append32(bytes, 1);
    for (int axis = 0; axis < 3; ++axis) {
        Append32(bytes, static_cast<uint32_t>(axis)); // anchor
        AppendDouble(bytes, 10.0 * (axis + 1));       // offset
    }
    for (uint32_t value : {2u, 1u, 3u}) { // connect
        Append32(bytes, value);
    }
    bytes.insert(bytes.end(), {1, 0, 1}); // scale
    for (double value : {0.5, 1.5, 2.5}) { // padding
        AppendDouble(bytes, value);
    }
    if (sized) {
        Append32(bytes, 16);
    }
    Append32(bytes, 1);
    AppendDouble(bytes, 2.5);
    Append32(bytes, 0x9);
    return bytes;
}

TEST(NodeRecord, AutoFollowSettingsTravelWithTheNode)
{
    const Bytes bytes = WithAutoFollow();
    const Bytes earlier = WithAutoFollow(1, false);
    {
        // The earlier form loads the same settings and is stored in the sized form.
        NodeRef old(new CNode(nullptr, nullptr, false));
        ASSERT_EQ(LoadNode(old.node, earlier), -1);
        ASSERT_NE(old->GetAutoFollowSettings(), nullptr);
        const Bytes stored = StoreNode(old.node);
        const std::size_t tail = bytes.size() - kAutoFollowAt;
        ASSERT_GE(stored.size(), tail);
        EXPECT_EQ(Bytes(stored.end() - static_cast<std::ptrdiff_t>(tail), stored.end()),
                  Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(kAutoFollowAt), bytes.end()));
    }
    NodeRef loaded(new CNode(nullptr, nullptr, false));
    orvia::test::LogCapture log;
    ASSERT_EQ(LoadNode(loaded.node, bytes), -1);
    const CAutoFollowSettings* settings = loaded->GetAutoFollowSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->referenceName, QStringLiteral("R"));
    EXPECT_EQ(settings->referenceKind, 0);
    EXPECT_EQ(settings->externalReference, QStringLiteral("E"));
    EXPECT_EQ(settings->externalReferenceKind, 1);
    EXPECT_EQ(settings->anchor, (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(settings->offset, (std::array<double, 3>{10.0, 20.0, 30.0}));
    EXPECT_EQ(settings->connect, (std::array<int32_t, 3>{2, 1, 3}));
    EXPECT_EQ(settings->scale, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(settings->scalePadding, (std::array<double, 3>{0.5, 1.5, 2.5}));
    EXPECT_EQ(settings->updateTimingMode, 1);
    EXPECT_EQ(settings->updateTiming, 2.5);
    EXPECT_EQ(settings->flags, 0x9u);
    EXPECT_EQ(log.Count("AutoFollow", "Node \"N\" auto-follows \"R\" by name"), 1u);
    // Stored again (the unresolved children are purged first), the record
    // ends with the same auto-follow byte and settings.
    const Bytes stored = StoreNode(loaded.node);
    const std::size_t tail = bytes.size() - kAutoFollowAt;
    ASSERT_GE(stored.size(), tail);
    EXPECT_EQ(Bytes(stored.end() - static_cast<std::ptrdiff_t>(tail), stored.end()),
              Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(kAutoFollowAt), bytes.end()));
}

TEST(NodeRecord, NewAutoFollowSettingsHoldTheirDefaults)
{
    const CAutoFollowSettings settings;
    EXPECT_TRUE(settings.referenceName.isEmpty());
    EXPECT_EQ(settings.referenceKind, 2);
    EXPECT_EQ(settings.externalReferenceKind, -1);
    EXPECT_EQ(settings.anchor, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(settings.connect, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(settings.scale, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(settings.flags, 8u);
}

TEST(NodeRecord, DamagedAutoFollowSettingsAreRefused)
{
    NodeRef other(new CNode(nullptr, nullptr, false));
    EXPECT_EQ(LoadNode(other.node, WithAutoFollow(2)), CArchiveException::badSchema);
    EXPECT_EQ(other->GetAutoFollowSettings(), nullptr);

    const Bytes bytes = WithAutoFollow();
    for (std::size_t size = kAutoFollowAt + 1; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        NodeRef loaded(new CNode(nullptr, nullptr, false));
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadNode(loaded.node, cut), CArchiveException::endOfFile);
        EXPECT_EQ(loaded->GetAutoFollowSettings(), nullptr);
    }
}

} // namespace

namespace {

// tests/data/scene/stream/node-v10.bin and node-v11.bin: node "N", id 7,
// children 3 and 9, edit level 3, second flag set, label "L", light mask 5,
// tag "T"; version 11 adds the text-colour byte.
TEST(NodeRecordFixtures, Versions10And11StoreAndLoadTheirBytes)
{
    for (const bool textColour : {false, true}) {
        SCOPED_TRACE(textColour);
        const Bytes fixture = Fixture(textColour ? "node-v11.bin" : "node-v10.bin");
        ASSERT_FALSE(fixture.empty());

        CSceneGraph scene(false);
        CNode* node = orvia::test::MakeNode(0, QStringLiteral("N"), &scene);
        ASSERT_EQ(scene.AddLink(node, nullptr, 7, true), 7);
        for (int32_t id : {3, 9}) {
            ASSERT_EQ(scene.AddLink(orvia::test::MakeNode(0, QStringLiteral("C%1").arg(id), &scene), node, id, true), id);
        }
        node->SetEditLevel(3);
        node->SetSecondStoredFlag(true);
        node->SetLabel("L");
        node->SetLightMask(5);
        node->SetTag("T");
        node->SetTextColourFlag(textColour);
        EXPECT_EQ(StoreNode(node), fixture);

        NodeRef loaded(new CNode(nullptr, nullptr, false));
        ASSERT_EQ(LoadNode(loaded.node, fixture), -1);
        EXPECT_EQ(loaded->GetNodeName(), QStringLiteral("N"));
        EXPECT_EQ(loaded->GetLoadedId(), 7);
        EXPECT_EQ(ChildIds(loaded.node), (std::vector<int32_t>{3, 9}));
        EXPECT_EQ(loaded->GetEditLevel(), 3);
        EXPECT_TRUE(loaded->GetSecondStoredFlag());
        EXPECT_EQ(loaded->GetLabel(), "L");
        EXPECT_EQ(loaded->GetLightMask(), 5);
        EXPECT_EQ(loaded->GetTag(), "T");
        EXPECT_EQ(loaded->GetTextColourFlag(), textColour);
    }
}

// A version-4 record ends after the label and one skipped DWORD: what
// follows belongs to the next field of the stream.
TEST(NodeRecordFixtures, Version4EndsAfterTheSkippedDword)
{
    Bytes v4 = {0x04, 0, 0, 0, 0, 0, 0, 0, 0x01, 'N', 0x07, 0, 0, 0, 0, 0, 0, 0,
                0x03, 0, 0, 0, 0x00, 0, 0, 0, 0x01, 'L', 0xEE, 0xEE, 0xEE, 0xEE};
    Append32(v4, 0x12345678);
    NodeRef loaded(new CNode(nullptr, nullptr, false));
    uint32_t next = 0;
    ASSERT_EQ(Load(v4,
                   [&](CArchive& ar) {
                       loaded->Serialize(ar, nullptr);
                       ar >> next;
                   }),
              -1);
    EXPECT_EQ(next, 0x12345678u);
    EXPECT_EQ(loaded->GetLabel(), "L");
    EXPECT_EQ(loaded->GetTag(), "");
}

} // namespace
