// The node-tree stream (clipboard copies, node files, automation node
// streams): nested records of the timeline nodes, import into a scene that
// has nodes already, import modes and refused nodes, damaged streams, and the
// compressed form with its size caps.

#include "StreamTestSupport.h"

#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CS.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/RecordPart.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace orvia::test::stream;

class NodeTreeStream : public orvia::test::SceneTest
{
protected:

    // Adds a node (a timeline node unless it has a parent).
    static CNode* Add(CSceneGraph& scene, const QString& name, CNode* parent = nullptr, int32_t type = 0)
    {
        CNode* node = orvia::test::MakeNode(type, name, &scene);
        EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
        if (!parent) {
            scene.AddTimelineNode(node);
        }
        return node;
    }

    static Bytes StoreTrees(CSceneGraph& scene, bool thumbnail = false)
    {
        return Store([&](CArchive& ar) { scene.SerializeScene(ar, nullptr, false, thumbnail, true, 2); });
    }

    static int LoadTrees(CSceneGraph& scene, const Bytes& bytes, int32_t mode = CSceneGraph::kImportKeepNames,
                         orvia::ISceneDocument* document = nullptr, bool thumbnail = false)
    {
        return Load(bytes, [&](CArchive& ar) { scene.SerializeScene(ar, document, document != nullptr, thumbnail, true, mode); });
    }

    static CNode* Named(const CSceneGraph& scene, const QString& name) { return scene.FindNodeW(name, nullptr); }

    static int NodeCount(const CSceneGraph& scene)
    {
        int count = 0;
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            ++count;
        }
        return count;
    }

    // Every node's loaded id is back to -1 and the second-id map is empty.
    static void ExpectLoadFinished(const CSceneGraph& scene)
    {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            EXPECT_EQ(node->GetLoadedId(), -1) << node->GetName();
            EXPECT_EQ(scene.GetNodeBySecondId(node->GetId()), nullptr);
        }
    }

    MarkerSections sections;
    orvia::ScopedService<orvia::ISceneStreamSections> sectionsService{&sections};
};

// A scene of one tree (P > C > G) and a childless timeline node T.
void BuildTrees(CSceneGraph& scene)
{
    CNode* p = orvia::test::MakeNode(0, QStringLiteral("P"), &scene);
    ASSERT_GE(scene.AddLink(p, nullptr, -1, true), 0);
    scene.AddTimelineNode(p);
    CNode* c = orvia::test::MakeNode(0, QStringLiteral("C"), &scene);
    ASSERT_GE(scene.AddLink(c, p, -1, true), 0);
    CNode* g = orvia::test::MakeNode(0, QStringLiteral("G"), &scene);
    ASSERT_GE(scene.AddLink(g, c, -1, true), 0);
    CNode* t = orvia::test::MakeNode(0, QStringLiteral("T"), &scene);
    ASSERT_GE(scene.AddLink(t, nullptr, -1, true), 0);
    scene.AddTimelineNode(t);
}

TEST_F(NodeTreeStream, SceneWithoutTimelineNodesWritesCountAndTexturesOnly)
{
    CSceneGraph scene(false);
    Add(scene, QStringLiteral("NotInTimeline"));
    scene.ClearTimelineNodes();
    Bytes expected;
    Append32(expected, 0);
    Append32(expected, MarkerSections::kTextureMarker);
    EXPECT_EQ(StoreTrees(scene), expected);
    EXPECT_EQ(sections.lastTextureFlag, 1);
    EXPECT_FALSE(sections.serializing);

    // With a thumbnail: its size, the view's pixels, then the same.
    const Bytes withThumbnail = StoreTrees(scene, true);
    ASSERT_EQ(withThumbnail.size(), 4 + 262144 + expected.size());
    EXPECT_EQ(Bytes(withThumbnail.begin(), withThumbnail.begin() + 5), (Bytes{0x00, 0x00, 0x04, 0x00, 0x7F}));
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadTrees(loaded, withThumbnail, CSceneGraph::kImportKeepNames, nullptr, true), -1);
    EXPECT_EQ(NodeCount(loaded), 0);
}

TEST_F(NodeTreeStream, TreesImportIntoASceneThatHasNodes)
{
    CSceneGraph source(false);
    BuildTrees(source);
    const Bytes bytes = StoreTrees(source);
    // Count 4 (every node of the trees), then the texture section.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{4, 0, 0, 0}));

    CSceneGraph target(false);
    Add(target, QStringLiteral("Existing0"));
    Add(target, QStringLiteral("Existing1"));
    ASSERT_EQ(LoadTrees(target, bytes), -1);
    EXPECT_EQ(NodeCount(target), 6);
    CNode* p = Named(target, QStringLiteral("P"));
    CNode* c = Named(target, QStringLiteral("C"));
    CNode* g = Named(target, QStringLiteral("G"));
    CNode* t = Named(target, QStringLiteral("T"));
    ASSERT_TRUE(p && c && g && t);
    EXPECT_EQ(c->GetParent(), p);
    EXPECT_EQ(g->GetParent(), c);
    EXPECT_EQ(p->GetChildCount(), 1);
    EXPECT_EQ(t->GetParent(), nullptr);
    // The existing nodes keep their ids; the imported ones take free ids.
    EXPECT_EQ(Named(target, QStringLiteral("Existing0"))->GetId(), 0);
    EXPECT_NE(p->GetId(), 0);
    EXPECT_NE(p->GetId(), 1);
    EXPECT_GT(target.GetNextNodeId(), g->GetId());
    ExpectLoadFinished(target);
    EXPECT_FALSE(sections.serializing);
}

// Nodes copied or written to a node file carry the size they were laid out
// at: the design size, or without one the raster of the canvas they play on.
TEST_F(NodeTreeStream, ExportedNodesCarryTheirCanvasSize)
{
    orvia::test::FakeSceneOutput output;
    output.canvasStandard = CS(1920, 1080, 1, 1, 0, 0, 25.0f);
    const struct
    {
        int32_t mode;
        int32_t designWidth, designHeight;
        orvia::ISceneOutput* frameBuffer;
        int32_t width, height;
    } cases[] = {
        {2, 0, 0, &output, 1920, 1080},  // copied to the clipboard: the canvas
        {1, 0, 0, &output, 1920, 1080},  // written to a node file: the canvas
        {2, 720, 576, &output, 720, 576}, // a design size of its own wins
        {0, 0, 0, &output, 0, 0},         // a message file carries no size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CSceneGraph source(false);
        source.SetDefaultFrameBuffer(c.frameBuffer);
        CNode* node = Add(source, QStringLiteral("Lower Third"));
        node->GetPrimitive()->SetDesignSize(c.designWidth, c.designHeight);
        CSceneGraph::SetNodeExportMode(c.mode);
        const Bytes bytes = StoreTrees(source);
        CSceneGraph::SetNodeExportMode(0);

        CSceneGraph target(false);
        ASSERT_EQ(LoadTrees(target, bytes), -1);
        CNode* loaded = Named(target, QStringLiteral("Lower Third"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetPrimitive()->GetDesignWidth(), c.width);
        EXPECT_EQ(loaded->GetPrimitive()->GetDesignHeight(), c.height);
    }
}

TEST_F(NodeTreeStream, ObjectSchemaZeroOrOneLeavesTheTexturesOut)
{
    CSceneGraph source(false);
    Add(source, QStringLiteral("A"));
    for (uint32_t schema : {0u, 1u}) {
        SCOPED_TRACE(schema);
        sections.lastTextureFlag = -1;
        const Bytes bytes = Store([&](CArchive& ar) {
            ar.SetObjectSchema(schema);
            source.SerializeScene(ar, nullptr, false, false, true, 2);
            EXPECT_EQ(ar.GetObjectSchema(), schema);
        });
        EXPECT_EQ(sections.lastTextureFlag, -1);
        CSceneGraph loaded(false);
        EXPECT_EQ(Load(bytes,
                       [&](CArchive& ar) {
                           ar.SetObjectSchema(schema);
                           loaded.SerializeScene(ar, nullptr, false, false, true, 2);
                       }),
                  -1);
        EXPECT_NE(Named(loaded, QStringLiteral("A")), nullptr);
    }
}

TEST_F(NodeTreeStream, AnimatedElementsAndRefusedLightsAreNotImported)
{
    CSceneGraph source(false);
    Add(source, QStringLiteral("Element"), nullptr, orvia::ptype::AnimatedElement);
    Add(source, QStringLiteral("After"));
    const Bytes bytes = StoreTrees(source);
    CSceneGraph target(false);
    orvia::test::FakeSceneDocument document;
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(
        orvia::ptype::AnimatedElement,
        [](int32_t type, int32_t) -> std::unique_ptr<CPrimitive> { return std::make_unique<orvia::test::TestPrimitive>(type); });
    const int elementCause = LoadTrees(target, bytes, CSceneGraph::kImportKeepNames, &document);
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, nullptr);
    ASSERT_EQ(elementCause, -1);
    EXPECT_EQ(Named(target, QStringLiteral("Element")), nullptr);
    CNode* after = Named(target, QStringLiteral("After"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(document.HintCount(orvia::ISceneDocument::kHintNodeChanged), 1);
    EXPECT_EQ(document.HintCount(18), 1);

    // A light whose slot the scene has taken already.
    CSceneGraph lights(false);
    CNode* light = orvia::test::MakeLightNode(1, QStringLiteral("Light 1"));
    ASSERT_GE(lights.AddLink(light, nullptr, -1, true), 0);
    lights.AddTimelineNode(light);
    const Bytes lightBytes = StoreTrees(lights);
    // The light's own record would give its index back; the maker does.
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(
        9, [](int32_t, int32_t) -> std::unique_ptr<CPrimitive> { return std::make_unique<orvia::test::TestLight>(1); });
    orvia::PromptCollector prompts;
    CSceneGraph withLight(false);
    CNode* present = orvia::test::MakeLightNode(1, QStringLiteral("Present"));
    ASSERT_GE(withLight.AddLink(present, nullptr, -1, true), 0);
    const int cause = LoadTrees(withLight, lightBytes);
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(9, nullptr);
    EXPECT_EQ(cause, -1);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Light \"Light 1\" already exists in the scene."));
    EXPECT_EQ(NodeCount(withLight), 1);
}

// An object made at run time from another node's (a movie's audio clip,
// made again whenever the movie loads): neither the node tree nor the
// message stores it, nor what hangs under it.
class RunTimeObject : public orvia::test::TestPrimitive, public orvia::IRunTimeObjectSceneRole
{
public:
    int32_t GetSourceNodeId() const override { return 1; }
};

TEST_F(NodeTreeStream, ObjectsMadeAtRunTimeAreNotStored)
{
    CSceneGraph source(false);
    CNode* p = Add(source, QStringLiteral("P"));
    auto* underP = new CNode(new RunTimeObject(), &source, true);
    underP->SetName(QStringLiteral("Clip"));
    ASSERT_GE(source.AddLink(underP, p, -1, true), 0);
    Add(source, QStringLiteral("G"), underP);
    auto* top = new CNode(new RunTimeObject(), &source, true);
    top->SetName(QStringLiteral("TopClip"));
    ASSERT_GE(source.AddLink(top, nullptr, -1, true), 0);
    source.AddTimelineNode(top);
    Add(source, QStringLiteral("T"));

    const Bytes bytes = StoreTrees(source);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{2, 0, 0, 0})) << "P and T only";
    CSceneGraph target(false);
    ASSERT_EQ(LoadTrees(target, bytes), -1);
    EXPECT_EQ(NodeCount(target), 2);
    ASSERT_NE(Named(target, QStringLiteral("P")), nullptr);
    EXPECT_EQ(Named(target, QStringLiteral("P"))->GetChildCount(), 0);

    std::vector<CNode*> stored;
    source.CollectStoreNodes(stored, {});
    for (CNode* node : stored) {
        EXPECT_EQ(dynamic_cast<RunTimeObject*>(node->GetPrimitive()), nullptr) << node->GetName();
    }
    EXPECT_EQ(stored.size(), 2u) << "P and T go to the message";
}

TEST_F(NodeTreeStream, ImportModesNameTheTransformations)
{
    CSceneGraph source(false);
    CNode* node = Add(source, QStringLiteral("Effect"));
    ASSERT_TRUE(node->RenameTransformation(node->GetTransformationName(), QStringLiteral("Effect In")));
    const Bytes bytes = StoreTrees(source);

    {
        orvia::PromptCollector prompts;
        CSceneGraph asked(false);
        ASSERT_EQ(LoadTrees(asked, bytes, CSceneGraph::kImportAsk), -1);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Import to nodes' saved transitions?"));
        // Unattended the stored names are kept.
        EXPECT_NE(Named(asked, QStringLiteral("Effect"))->FindTransformation(QStringLiteral("Effect In")), nullptr);
    }
    CSceneGraph renamed(false);
    ASSERT_EQ(LoadTrees(renamed, bytes, CSceneGraph::kImportRename), -1);
    CNode* loaded = Named(renamed, QStringLiteral("Effect"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FindTransformation(QStringLiteral("Effect In")), nullptr);
    EXPECT_NE(loaded->FindTransformation(renamed.GetActiveTransformName()), nullptr);
}

TEST_F(NodeTreeStream, DamagedStreamsEndInTheArchiveExceptionAndKeepEarlierNodes)
{
    CSceneGraph source(false);
    BuildTrees(source);
    const Bytes whole = StoreTrees(source);
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        SCOPED_TRACE(size);
        CSceneGraph loaded(false);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadTrees(loaded, cut), CArchiveException::endOfFile);
        ExpectLoadFinished(loaded);
        EXPECT_FALSE(sections.serializing);
    }
    // Over-counted by one: the four nodes load, then the end of the stream.
    Bytes overCounted = whole;
    Put32(overCounted, 0, 5);
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadTrees(loaded, overCounted), CArchiveException::endOfFile);
    EXPECT_EQ(NodeCount(loaded), 4);
    EXPECT_EQ(Named(loaded, QStringLiteral("G"))->GetParent(), Named(loaded, QStringLiteral("C")));
    ExpectLoadFinished(loaded);
    // A count the stream cannot hold at all is refused before any node.
    Put32(overCounted, 0, 0x7FFFFFFF);
    CSceneGraph refused(false);
    EXPECT_EQ(LoadTrees(refused, overCounted), CArchiveException::endOfFile);
    EXPECT_EQ(NodeCount(refused), 0);
    ExpectLoadFinished(refused);
}

// A node dropped by a failing record leaves the transform events again: they
// list only nodes of the scene, in both streams, wherever the stream ends.
TEST_F(NodeTreeStream, DroppedNodesLeaveTheTransformEvents)
{
    CSceneGraph source(false);
    BuildTrees(source);
    std::vector<CNode*> all;
    for (CNode* node = source.GetNextNode(nullptr); node; node = source.GetNextNode(node)) {
        all.push_back(node);
    }
    const Bytes tree = StoreTrees(source);
    const Bytes message = Store([&](CArchive& ar) { source.StoreNodeList(ar, all, true); });
    orvia::test::ListTransformEventsScope scope;
    for (const Bytes* bytes : {&tree, &message}) {
        for (std::size_t size = 0; size < bytes->size(); size += 5) {
            SCOPED_TRACE(size);
            CSceneGraph loaded(false);
            orvia::test::ListTransformEvents* events = scope.Last();
            const Bytes cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(size));
            const int cause = bytes == &tree ? LoadTrees(loaded, cut)
                                             : Load(cut, [&](CArchive& ar) { loaded.LoadScene(ar, -1); });
            EXPECT_EQ(cause, CArchiveException::endOfFile);
            for (const auto& [name, nodes] : events->lists) {
                for (CNode* node : nodes) {
                    EXPECT_TRUE(loaded.ContainsNode(node)) << name.toStdString();
                }
            }
        }
    }
}

TEST_F(NodeTreeStream, UnknownTypeInAChildEndsTheLoadAndTheParentStays)
{
    CSceneGraph source(false);
    BuildTrees(source);
    Bytes bytes = StoreTrees(source);
    // The type id of C follows P's whole record and child count and C's node record.
    CNode* c = Named(source, QStringLiteral("C"));
    const Bytes cRecord = Store([c](CArchive& ar) { c->Serialize(ar, nullptr); });
    const Bytes pTree = Store([&](CArchive& ar) {
        CNode* p = Named(source, QStringLiteral("P"));
        source.SerializeNodeRecord(ar, p, true);
        ar << static_cast<uint32_t>(1);
    });
    const std::size_t typeAt = 8 + pTree.size() + cRecord.size();
    Put32(bytes, typeAt, 15);
    orvia::test::FakeSceneDocument document;
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadTrees(loaded, bytes, CSceneGraph::kImportKeepNames, &document), CArchiveException::badIndex);
    EXPECT_EQ(sections.currentItem, QStringLiteral("C"));
    CNode* p = Named(loaded, QStringLiteral("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetChildCount(), 0);
    EXPECT_EQ(Named(loaded, QStringLiteral("C")), nullptr);
    EXPECT_EQ(Named(loaded, QStringLiteral("T")), nullptr);
    ExpectLoadFinished(loaded);
}

// Stored ids that AddLink cannot take as they are (negative, or near the
// top of the range) give the node a new id; the message stream does the same.
TEST_F(NodeTreeStream, OutOfRangeStoredIdsTakeNewIds)
{
    CSceneGraph source(false);
    Add(source, QStringLiteral("A"));
    const Bytes bytes = StoreTrees(source);
    // Count, texture section, then the node record: version, start, wide "A", id.
    constexpr std::size_t kIdAt = 8 + 8 + 3 + 1 + 2;
    for (uint32_t stored : {0xFE000000u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        SCOPED_TRACE(stored);
        Bytes changed = bytes;
        Put32(changed, kIdAt, stored);
        CSceneGraph loaded(false);
        ASSERT_EQ(LoadTrees(loaded, changed), -1);
        CNode* a = Named(loaded, QStringLiteral("A"));
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->GetId(), 0);
        EXPECT_LT(a->GetId(), 0x40000000);
        ExpectLoadFinished(loaded);
    }
}

// A transformation record without a name comes back as "Default", in
// both streams, and the loaded node stores again.
TEST_F(NodeTreeStream, UnnamedTransformationsLoadAsDefault)
{
    CSceneGraph source(false);
    CNode* node = orvia::test::MakeNode(0, QStringLiteral("Unnamed"), &source);
    ASSERT_GE(source.AddLink(node, nullptr, -1, true), 0);
    source.AddTimelineNode(node);
    const std::unique_ptr<CTransformation> removed(node->RemoveTransformation(node->GetTransformationName()));
    ASSERT_NE(removed, nullptr);
    ASSERT_TRUE(node->AddTransformationObject(QStringLiteral("Kept"), new CTransformation(QString(), node)));
    const Bytes tree = StoreTrees(source);
    const Bytes message = Store([&](CArchive& ar) { source.StoreNodeList(ar, {node}, true); });

    CSceneGraph fromTree(false);
    ASSERT_EQ(LoadTrees(fromTree, tree), -1);
    CSceneGraph fromMessage(false);
    ASSERT_EQ(Load(message, [&](CArchive& ar) { fromMessage.LoadScene(ar, -1); }), -1);
    for (CSceneGraph* scene : {&fromTree, &fromMessage}) {
        CNode* loaded = Named(*scene, QStringLiteral("Unnamed"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded->FindTransformation(QStringLiteral("Default")), nullptr);
        EXPECT_FALSE(Store([&](CArchive& ar) { scene->StoreNodeList(ar, {loaded}, true); }).empty());
    }
}

TEST_F(NodeTreeStream, DeepNestingIsRefused)
{
    CSceneGraph source(false);
    CNode* parent = nullptr;
    for (int level = 0; level < 300; ++level) {
        parent = Add(source, QStringLiteral("L%1").arg(level), parent);
    }
    const Bytes bytes = StoreTrees(source);
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadTrees(loaded, bytes), CArchiveException::badSchema);
    EXPECT_EQ(NodeCount(loaded), 256);
    ExpectLoadFinished(loaded);
}

// One node's record in both directions: the loader makes the primitive and
// reads every transformation; a type id without a class gives false.
TEST_F(NodeTreeStream, OneNodeRecordBothWays)
{
    CSceneGraph source(false);
    CNode* node = Add(source, QStringLiteral("Single"));
    ASSERT_TRUE(node->AddTransformationObject(QStringLiteral("Effect In"), new CTransformation(QStringLiteral("Effect In"), node)));
    const Bytes bytes = Store([&](CArchive& ar) { EXPECT_TRUE(source.SerializeNodeRecord(ar, node, true)); });

    CSceneGraph target(false);
    auto* loaded = new CNode(nullptr, &target, false);
    loaded->AddRef("test");
    bool made = false;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { made = target.SerializeNodeRecord(ar, loaded, true); }), -1);
    EXPECT_TRUE(made);
    ASSERT_NE(loaded->GetPrimitive(), nullptr);
    EXPECT_EQ(loaded->GetPrimitive()->GetOwnerNode(), loaded);
    EXPECT_EQ(loaded->GetTransformationCount(), 2);
    EXPECT_NE(loaded->FindTransformation(QStringLiteral("Effect In")), nullptr);
    loaded->Release("test");

    const Bytes record = Store([node](CArchive& ar) { node->Serialize(ar, nullptr); });
    Bytes unknown = bytes;
    Put32(unknown, record.size(), 40);
    auto* refused = new CNode(nullptr, &target, false);
    refused->AddRef("test");
    made = true;
    EXPECT_EQ(Load(unknown, [&](CArchive& ar) { made = target.SerializeNodeRecord(ar, refused, true); }), -1);
    EXPECT_FALSE(made);
    EXPECT_EQ(refused->GetPrimitive(), nullptr);
    refused->Release("test");
}

// ---------------------------------------------------------------------------
// Compressed form

Bytes Compressed(const Bytes& plain, uint32_t stated)
{
    uLongf packed = compressBound(static_cast<uLong>(plain.size()));
    Bytes block(4 + packed);
    Put32(block, 0, stated);
    EXPECT_EQ(compress(block.data() + 4, &packed, plain.data(), static_cast<uLong>(plain.size())), Z_OK);
    block.resize(4 + packed);
    return block;
}

int LoadCompressed(CSceneGraph& scene, const Bytes& block)
{
    try {
        scene.LoadNodeTreeCompressed(block.data(), block.size(), CSceneGraph::kImportKeepNames);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

// A property manager whose containers travel inline in node streams: the
// count, then each value's namespace, name and text.
class InlineProperties : public orvia::test::FakePropertyManager, public orvia::IPropertyContainerRecords
{
public:
    InlineProperties() { byContainer = true; }
    void StoreContainer(const QString& key, CArchive& ar) override
    {
        std::vector<std::tuple<QString, QString, QString>> entries;
        for (const auto& [slot, value] : keyed) {
            QString text;
            if (std::get<0>(slot) == key && value.ChangeTypeToString(&text) >= 0) {
                entries.emplace_back(std::get<1>(slot), std::get<2>(slot), text);
            }
        }
        ar << static_cast<uint32_t>(entries.size());
        for (const auto& [ns, name, text] : entries) {
            ar << ns << name << text;
        }
    }
    QString LoadContainer(const QString&, CArchive& ar) override
    {
        const QString key = CreateContainer();
        uint32_t count = 0;
        ar >> count;
        for (uint32_t i = 0; i < count && i < 100; ++i) {
            QString ns, name, text;
            ar >> ns >> name >> text;
            keyed[{key, ns, name}] = orvia::Variant::FromString(text);
        }
        return key;
    }
    void SkipContainer(CArchive& ar) override { LoadContainer(QString(), ar); }
};

TEST_F(NodeTreeStream, APrimitivesPropertiesComeBackWithItsNode)
{
    InlineProperties sourceProperties;
    CSceneGraph source(false);
    source.SetPropertyManager(&sourceProperties);
    CNode* node = Add(source, QStringLiteral("Tagged"));
    ASSERT_TRUE(node->GetPrimitive()->SetStringProperty(QStringLiteral("Station"), QStringLiteral("North"), 0));
    const Bytes stored = StoreTrees(source);

    // The node being read is already the scene's: its primitive reads the
    // container through the scene's manager.
    InlineProperties loadedProperties;
    CSceneGraph loaded(false);
    loaded.SetPropertyManager(&loadedProperties);
    ASSERT_EQ(LoadTrees(loaded, stored), -1);
    CNode* tagged = Named(loaded, QStringLiteral("Tagged"));
    ASSERT_NE(tagged, nullptr);
    QString text;
    ASSERT_TRUE(tagged->GetPrimitive()->GetStringProperty(&text, QStringLiteral("Station"), 0));
    EXPECT_EQ(text, QStringLiteral("North"));
    source.Clear(CSceneGraph::kClearAll);
    loaded.Clear(CSceneGraph::kClearAll);
}

TEST_F(NodeTreeStream, CompressedStreamsRoundTrip)
{
    CSceneGraph source(false);
    BuildTrees(source);
    const Bytes block = source.StoreNodeTreeCompressed(true);
    const Bytes plain = StoreTrees(source);
    ASSERT_GE(block.size(), 4u);
    Bytes length;
    Append32(length, static_cast<uint32_t>(plain.size()));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), length);
    CSceneGraph loaded(false);
    ASSERT_EQ(LoadCompressed(loaded, block), -1);
    EXPECT_EQ(NodeCount(loaded), 4);
    EXPECT_EQ(Named(loaded, QStringLiteral("G"))->GetParent(), Named(loaded, QStringLiteral("C")));
}

TEST_F(NodeTreeStream, CompressedStreamsAreCappedAndChecked)
{
    CSceneGraph source(false);
    BuildTrees(source);
    const Bytes plain = StoreTrees(source);
    const auto size = static_cast<uint32_t>(plain.size());

    Bytes truncated = Compressed(plain, size);
    truncated.resize(truncated.size() - 6);
    Bytes damaged = Compressed(plain, size);
    damaged[4] ^= 0xFF;
    struct Case
    {
        const char* what;
        Bytes block;
        int cause;
    };
    const Case cases[] = {
        {"no length", Bytes{1, 2}, CArchiveException::endOfFile},
        {"stated above the cap", Compressed(plain, CSceneGraph::kMaxInflatedTreeBytes + 1), CArchiveException::badSchema},
        {"stated shorter than the stream", Compressed(plain, size - 1), CArchiveException::badSchema},
        {"stated longer than the stream", Compressed(plain, size + 100), CArchiveException::endOfFile},
        {"truncated", truncated, CArchiveException::endOfFile},
        {"damaged", damaged, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSceneGraph loaded(false);
        EXPECT_EQ(LoadCompressed(loaded, c.block), c.cause);
        EXPECT_EQ(NodeCount(loaded), 0);
    }
    // A block above the compressed cap is refused before it is read.
    Bytes huge(CSceneGraph::kMaxCompressedTreeBytes + 5, 0);
    Put32(huge, 0, 16);
    CSceneGraph loaded(false);
    EXPECT_EQ(LoadCompressed(loaded, huge), CArchiveException::badSchema);
}

} // namespace
