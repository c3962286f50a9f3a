// The primitive base record: the bytes of version 26 and 27, each flag bit,
// older versions' gates and defaults, and damaged input.

#include "StreamTestSupport.h"

#include "support/scene/SceneTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/MyMapStringToOb.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/RecordPart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace orvia::test::stream;
using orvia::test::TestPrimitive;

// A default primitive (type 0) stored as version 26.
const Bytes kDefaultRecord = {
    0x1A, 0x00, 0x00, 0x00, //   0 version 26
    0x0E, 0x60, 0x00, 0x00, //   4 flag word: 0x2 | 0x4 | 0x8 | 0x2000 | 0x4000
    0x00,                   //   8 property key ""
    0x00,                   //   9 render-layer bits
    0x00, 0x00, 0x00, 0x00, //  10 mask inverted
    0x00, 0x00, 0x00, 0x00, //  14 skip count
    0x00, 0x00, 0x00, 0x00, //  18 flag of slots 160/161
    0x00, 0x00, 0x00, 0x00, //  22 flag of slots 143/144
    0x00, 0x00, 0x00, 0x00, //  26 object effects 0
    0x02, 0x1B, 0x00, 0x00, //  30 polygon mode GL_FILL
    0x05, 0x04, 0x00, 0x00, //  34 cull mode GL_BACK
    0x01, 0x00, 0x00, 0x00, //  38 multisample 1
    0x01, 0x00, 0x00, 0x00, //  42 lighting
    0x01, 0x00, 0x00, 0x00, //  46 depth test
    0x01, 0x00, 0x00, 0x00, //  50 depth write
    0x01, 0x00, 0x00, 0x00, //  54 separate specular
    0x00, 0x00, 0x00, 0x00, //  58 remote update
    0x00, 0x00, 0x00, 0x00, //  62 external update
    0xFF, 0xFF, 0xFF, 0xFF, //  66 the word after them
    0x00, 0x00, 0x00, 0x00, //  70 bool property 35
    0x00, 0x00, 0x00, 0x00, //  74 bool property 36
    0x01, 0x00, 0x00, 0x00, //  78 bool property 39
    0x01, 0x29, 0x00, 0x00, //  82 wrap GL_REPEAT
    0x00, 0x00, 0x00, 0x00, //  86 generation none
    0x00, 0x00, 0x00, 0x00, //  90 first triple
    0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x80, 0x3F, // 102 scale triple 1.0
    0x00, 0x00, 0x80, 0x3F, //
    0x00, 0x00, 0x80, 0x3F, //
    0x00, 0x00, 0x00, 0x00, // 114 second triple
    0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, //
    0x01, 0x09, 0x00, 0x00, // 126 front face GL_CCW
    0x00, 0x00, 0x00, 0x00, // 130 fixed front face
    0x00, 0x00, 0x00, 0x00, // 134 dynamic object textures
    0x02, 0x00, 0x00, 0x00, // 138 blend mode 2
};
constexpr std::size_t kFlagWordAt = 4;
constexpr std::size_t kSkipAt = 14;
constexpr std::size_t kEffectCountAt = 26;
constexpr std::size_t kWordAfterUpdatesAt = 66;
constexpr uint32_t kDefaultFlags = 0x600E;

// The record a loaded primitive writes back: the word after the update
// flags is read with the non-zero reading, so a stored -1 comes back as 1.
Bytes AsReloaded(Bytes bytes)
{
    Put32(bytes, kWordAfterUpdatesAt, 1);
    return bytes;
}

Bytes StorePrimitive(CPrimitive& p)
{
    return Store([&p](CArchive& ar) { p.Serialize(ar); });
}

int LoadPrimitive(CPrimitive& p, const Bytes& bytes)
{
    return Load(bytes, [&p](CArchive& ar) { p.Serialize(ar); });
}

Bytes WithFlags(uint32_t flags)
{
    Bytes bytes = kDefaultRecord;
    Put32(bytes, kFlagWordAt, flags);
    return bytes;
}

// A condition that stores one DWORD of its own.
class RecordedCondition : public orvia::ITransitionCondition, public orvia::IRecordPart
{
public:
    bool Evaluate(CSceneGraph*) override { return true; }
    void SetForPrimitive(const QString&, const QString&) override {}
    Description Describe() const override { return {}; }
    std::unique_ptr<orvia::ITransitionCondition> Clone() const override
    {
        return std::make_unique<RecordedCondition>(*this);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
        } else {
            ar >> value;
        }
    }
    uint32_t value = 0xC0DE;
};

TEST(PrimitiveRecord, DefaultPrimitiveWritesVersion26Bytes)
{
    CPrimitive p;
    ASSERT_EQ(kDefaultRecord.size(), 142u);
    EXPECT_EQ(StorePrimitive(p), kDefaultRecord);

    CPrimitive loaded;
    EXPECT_EQ(LoadPrimitive(loaded, kDefaultRecord), -1);
    EXPECT_EQ(loaded.GetLoadedRecordVersion(), 26);
    EXPECT_EQ(loaded.GetWordAfterUpdateFlags(), 1);
    EXPECT_EQ(StorePrimitive(loaded), AsReloaded(kDefaultRecord));
}

TEST(PrimitiveRecord, ChangedFieldsSurviveARoundTrip)
{
    CPrimitive p;
    p.SetRenderLayerBits(0x05);
    p.SetMaskInverted(true);
    p.SetShowMotionPath(true);
    p.SetBlendMode(5);
    p.SetUpdateWords(1, 1, 1);
    p.SetTransformGroup({1, 2, 3, 4, 5, 6, 7, 8, 9});
    p.SetFixedFrontFace(1);
    p.SetObjectTextureCount(3);
    const Bytes bytes = StorePrimitive(p);

    CPrimitive loaded;
    ASSERT_EQ(LoadPrimitive(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetRenderLayerBits(), 0x05);
    EXPECT_TRUE(loaded.IsMaskInverted());
    EXPECT_TRUE(loaded.GetShowMotionPath());
    EXPECT_EQ(loaded.GetBlendMode(), 5);
    EXPECT_EQ(loaded.GetRemoteUpdate(), 1);
    EXPECT_EQ(loaded.GetWordAfterUpdateFlags(), 1);
    EXPECT_EQ(loaded.GetTransformGroup(), (std::array<float, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(loaded.GetFixedFrontFace(), 1);
    EXPECT_EQ(loaded.GetObjectTextureCount(), 3);
    EXPECT_EQ(StorePrimitive(loaded), bytes);
}

// Each flag bit of a version-26 record, loaded over a default primitive.
TEST(PrimitiveRecord, EachFlagBitLoadsIntoItsField)
{
    struct Case
    {
        uint32_t bit;
        bool set; // the bit is added (true) or cleared from the default word
        std::function<bool(CPrimitive&)> holds;
    };
    const Case cases[] = {
        {0x1, true, [](CPrimitive& p) { return p.GetBoolProperty24(); }},
        {0x2, false, [](CPrimitive& p) { return !p.GetCentreRelative(); }},
        {0x4, false, [](CPrimitive& p) { return !p.GetBoolProperty30(); }},
        {0x8, false, [](CPrimitive& p) { return !p.GetVisibleFlag(); }},
        {0x10, true, [](CPrimitive& p) { return p.HoldsFrames(); }},
        {0x20, true, [](CPrimitive& p) { return p.IsPositionLocked(); }},
        {0x40, true, [](CPrimitive& p) { return p.GetReflectionMapFlag(); }},
        {0x80, true, [](CPrimitive& p) { return p.GetEyeLinearFlag(); }},
        {0x100, true, [](CPrimitive& p) { return p.GetUpdateFlag(); }},
        {0x200, true, [](CPrimitive& p) { return p.GetCompositeTransform(); }},
        {0x800, true, [](CPrimitive& p) { return p.GetShowInAltT(); }},
        {0x2000, false, [](CPrimitive& p) { return p.GetOptionWord() == 0; }},
        {0x8000, true, [](CPrimitive& p) { return !p.GetByteOption(); }},
        {0x10000, true, [](CPrimitive& p) { return p.IsMaskObject(); }},
        {0x40000, true, [](CPrimitive& p) { return (p.GetFlags() & 0x08) != 0; }},
        {0x80000, true, [](CPrimitive& p) { return (p.GetFlags() & 0x10) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        CPrimitive p;
        const uint32_t flags = c.set ? (kDefaultFlags | c.bit) : (kDefaultFlags & ~c.bit);
        ASSERT_EQ(LoadPrimitive(p, WithFlags(flags)), -1);
        EXPECT_TRUE(c.holds(p));
        // And the store writes the bit back.
        const Bytes again = StorePrimitive(p);
        EXPECT_EQ(again, AsReloaded(WithFlags(flags)));
    }
}

TEST(PrimitiveRecord, FlagsWordBitsFollowOnlyANonZeroFlagsWord)
{
    CPrimitive p;
    p.SetFlagsWord(0);
    ASSERT_EQ(LoadPrimitive(p, WithFlags(kDefaultFlags | 0x40000)), -1);
    EXPECT_EQ(p.GetFlags(), 0u);
}

TEST(PrimitiveRecord, DesignSizeFollowsInNodeExportModes)
{
    for (int32_t mode : {1, 2}) {
        CSceneGraph::SetNodeExportMode(mode);
        CPrimitive p;
        p.SetDesignSize(1920, 1080);
        const Bytes bytes = StorePrimitive(p);
        CSceneGraph::SetNodeExportMode(0);
        Bytes expected = WithFlags(kDefaultFlags | 0x20000);
        Append32(expected, 1920);
        Append32(expected, 1080);
        EXPECT_EQ(bytes, expected);
        CPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, bytes), -1);
        EXPECT_EQ(loaded.GetDesignWidth(), 1920);
        EXPECT_EQ(loaded.GetDesignHeight(), 1080);
    }
}

TEST(PrimitiveRecord, ObsoleteWordIsReadAndNeverSurvives)
{
    CPrimitive p;
    p.SetObsoleteWord(9);
    Bytes expected = WithFlags(kDefaultFlags | 0x100000);
    Append32(expected, 9);
    EXPECT_EQ(StorePrimitive(p), expected);

    CPrimitive loaded;
    loaded.SetObsoleteWord(4);
    ASSERT_EQ(LoadPrimitive(loaded, expected), -1);
    EXPECT_EQ(loaded.GetObsoleteWord(), 0);
}

TEST(PrimitiveRecord, ContentConditionWritesVersion27)
{
    CPrimitive p;
    p.SetContentCondition(std::make_unique<RecordedCondition>());
    Bytes expected = WithFlags(kDefaultFlags | 0x200000);
    Put32(expected, 0, 27);
    Append32(expected, 0xC0DE);
    EXPECT_EQ(StorePrimitive(p), expected);

    CPrimitive withoutMaker;
    EXPECT_EQ(LoadPrimitive(withoutMaker, expected), CArchiveException::badSchema);

    CPrimitive::SetContentConditionMaker(
        []() -> std::unique_ptr<orvia::ITransitionCondition> { return std::make_unique<RecordedCondition>(); });
    CPrimitive loaded;
    EXPECT_EQ(LoadPrimitive(loaded, expected), -1);
    CPrimitive::SetContentConditionMaker(nullptr);
    auto* condition = dynamic_cast<RecordedCondition*>(loaded.GetContentCondition());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->value, 0xC0DEu);
    EXPECT_EQ(loaded.GetLoadedRecordVersion(), 27);
}

// Version 13: six flag DWORDs, the legacy generation flags, the key, the
// layer byte, mask flag, skip count, motion path word, two flags, effects.
Bytes Version13Record()
{
    Bytes bytes;
    Append32(bytes, 13);
    for (uint32_t value : {0u, 1u, 1u, 1u, 0u, 0u}) { // 24, 31, 30, visible, 116, 137
        Append32(bytes, value);
    }
    Append32(bytes, 0); // reflection map
    Append32(bytes, 0); // eye linear
    bytes.push_back(0);  // key ""
    bytes.push_back(0);  // layers
    Append32(bytes, 0);  // mask inverted
    Append32(bytes, 0);  // skip
    Append32(bytes, 0);  // no motion path
    Append32(bytes, 0);  // 160
    Append32(bytes, 0);  // 143
    Append32(bytes, 0);  // effects
    return bytes;
}

TEST(PrimitiveRecord, OldRecordsTakeRenderStateDefaultsByType)
{
    struct Case
    {
        int32_t typeId;
        bool lit, depthTest, depthWrite;
    };
    for (const Case& c : {Case{4, false, false, false}, Case{2, true, true, true}, Case{5, true, false, false}}) {
        SCOPED_TRACE(c.typeId);
        TestPrimitive p(c.typeId);
        ASSERT_EQ(LoadPrimitive(p, Version13Record()), -1);
        EXPECT_EQ(p.GetLighting(), c.lit);
        EXPECT_EQ(p.GetDepthTest(), c.depthTest);
        EXPECT_EQ(p.GetDepthWrite(), c.depthWrite);
        EXPECT_EQ(p.GetCullMode(), 0u);
        EXPECT_EQ(p.GetWordAfterUpdateFlags(), -1);
        EXPECT_EQ(p.GetFixedFrontFace(), 1);
    }
}

// Notes the named text properties it is given.
class PropertyPrimitive : public CPrimitive
{
public:
    bool SetStringProperty(const QString& name, const QString& text, int32_t) override
    {
        properties[name] = text;
        return true;
    }
    std::map<QString, QString> properties;
};

TEST(PrimitiveRecord, Version5LinkBecomesInteractiveProperties)
{
    Bytes bytes;
    Append32(bytes, 5);
    for (int i = 0; i < 6; ++i) {
        Append32(bytes, 0);
    }
    bytes.insert(bytes.end(), {0x04, 'p', 'a', 'g', 'e'});
    Append32(bytes, 1);
    bytes.insert(bytes.end(), {0x04, 'H', 'R', 'e', 'f'});
    PropertyPrimitive p;
    ASSERT_EQ(LoadPrimitive(p, bytes), -1);
    const QString ns = QStringLiteral("Pelmar.Orvia.ITV.Engine.1::ITV Properties::");
    EXPECT_EQ(p.properties[ns + "Enable"], QStringLiteral("Yes"));
    EXPECT_EQ(p.properties[ns + "Link"], QStringLiteral("Yes"));
    EXPECT_EQ(p.properties[ns + "Link.Yes.HRef"], QStringLiteral("page"));
    EXPECT_FALSE(p.GetVisibleFlag());
}

TEST(PrimitiveRecord, Version9IsRefused)
{
    Bytes bytes;
    Append32(bytes, 9);
    for (int i = 0; i < 8; ++i) { // six flags, two legacy generation flags
        Append32(bytes, 0);
    }
    CPrimitive p;
    EXPECT_EQ(LoadPrimitive(p, bytes), CArchiveException::badSchema);
}

TEST(PrimitiveRecord, UnknownEffectKindIsRefusedAndKindZeroSkipped)
{
    Bytes skipped = kDefaultRecord;
    Put32(skipped, kEffectCountAt, 1);
    skipped.insert(skipped.begin() + kEffectCountAt + 4, {0, 0, 0, 0});
    CPrimitive p;
    EXPECT_EQ(LoadPrimitive(p, skipped), -1);
    EXPECT_EQ(p.GetEffectCount(), 0);

    Bytes unknown = skipped;
    Put32(unknown, kEffectCountAt + 4, 7);
    orvia::test::LogCapture log;
    CPrimitive q;
    EXPECT_EQ(LoadPrimitive(q, unknown), CArchiveException::badSchema);
    EXPECT_EQ(log.Count("Primitive Load", "Unknown object effect type 7"), 1u);
}

// An effect with a record of one DWORD, made by kind through the installed
// effect factory.
class StoredEffect : public orvia::IObjectEffect, public orvia::IRecordPart
{
public:
    explicit StoredEffect(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Glow"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    uint32_t value = 0;

private:
    int32_t m_kind;
};

class GlowFactory : public orvia::IObjectEffectFactory
{
public:
    std::unique_ptr<orvia::IObjectEffect> Create(int32_t kind, CPrimitive*) override
    {
        return kind == 3 ? std::make_unique<StoredEffect>(kind) : nullptr;
    }
};

// A kind the installed factory makes is read and logged under the effect's
// name; a kind it does not make is refused.
TEST(PrimitiveRecord, EffectsComeFromTheInstalledFactoryAndAreLoggedByName)
{
    GlowFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
    Bytes bytes = kDefaultRecord;
    Put32(bytes, kEffectCountAt, 1);
    bytes.insert(bytes.begin() + kEffectCountAt + 4, {3, 0, 0, 0, 0x2A, 0, 0, 0});
    orvia::test::LogCapture log;
    CPrimitive p;
    ASSERT_EQ(LoadPrimitive(p, bytes), -1);
    ASSERT_EQ(p.GetEffectCount(), 1);
    EXPECT_EQ(dynamic_cast<StoredEffect*>(p.GetEffectAt(0))->value, 0x2Au);
    EXPECT_EQ(log.Count("Primitive Load", "Serializing object effect \"Glow\" (type=3)"), 1u);

    Put32(bytes, kEffectCountAt + 4, 4);
    CPrimitive q;
    EXPECT_EQ(LoadPrimitive(q, bytes), CArchiveException::badSchema);
}

TEST(PrimitiveRecord, SkipCountMovesOverItsBytes)
{
    Bytes bytes = kDefaultRecord;
    Put32(bytes, kSkipAt, 3);
    bytes.insert(bytes.begin() + kSkipAt + 4, {0xAA, 0xBB, 0xCC});
    CPrimitive p;
    EXPECT_EQ(LoadPrimitive(p, bytes), -1);
    EXPECT_EQ(p.GetBlendMode(), 2);

    Bytes tooFar = kDefaultRecord;
    Put32(tooFar, kSkipAt, 100000);
    CPrimitive q;
    EXPECT_EQ(LoadPrimitive(q, tooFar), CArchiveException::endOfFile);
}

TEST(PrimitiveRecord, EveryTruncationEndsInEndOfFile)
{
    for (std::size_t size = 0; size < kDefaultRecord.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(kDefaultRecord.begin(), kDefaultRecord.begin() + static_cast<std::ptrdiff_t>(size));
        CPrimitive p;
        EXPECT_EQ(LoadPrimitive(p, cut), CArchiveException::endOfFile);
    }
}

TEST(PrimitiveRecord, KeyWithoutContainerIsDropped)
{
    CPrimitive p;
    p.SetPropertyKey(QStringLiteral("{0A1B}"));
    EXPECT_EQ(StorePrimitive(p), kDefaultRecord);
    EXPECT_TRUE(p.GetPropertyKey().isEmpty());
}

} // namespace

namespace {

TEST(PrimitiveRecordFixtures, Version26OfADefaultPrimitive)
{
    const Bytes fixture = Fixture("primitive-v26.bin");
    ASSERT_EQ(fixture, kDefaultRecord);
    CPrimitive p;
    EXPECT_EQ(StorePrimitive(p), fixture);
}

// tests/data/scene/stream/primitive-v27-all-flags.bin: every flag bit set,
// with the design size, the obsolete word and a content condition after the
// fixed fields, and every render and texture field off its default.
TEST(PrimitiveRecordFixtures, Version27WithEveryFlagBit)
{
    const Bytes fixture = Fixture("primitive-v27-all-flags.bin");
    ASSERT_EQ(fixture.size(), 158u);
    CPrimitive::SetContentConditionMaker(
        []() -> std::unique_ptr<orvia::ITransitionCondition> { return std::make_unique<RecordedCondition>(); });
    CPrimitive p;
    p.SetFlagsWord(0x01);
    p.SetObsoleteWord(4);
    const int cause = LoadPrimitive(p, fixture);
    CPrimitive::SetContentConditionMaker(nullptr);
    ASSERT_EQ(cause, -1);
    EXPECT_EQ(p.GetLoadedRecordVersion(), 27);
    EXPECT_TRUE(p.GetBoolProperty24());
    EXPECT_TRUE(p.GetCentreRelative());
    EXPECT_TRUE(p.GetBoolProperty30());
    EXPECT_TRUE(p.GetVisibleFlag());
    EXPECT_TRUE(p.HoldsFrames());
    EXPECT_TRUE(p.IsPositionLocked());
    EXPECT_TRUE(p.GetReflectionMapFlag());
    EXPECT_TRUE(p.GetEyeLinearFlag());
    EXPECT_TRUE(p.GetUpdateFlag());
    EXPECT_TRUE(p.GetCompositeTransform());
    EXPECT_TRUE(p.GetShowInAltT());
    EXPECT_EQ(p.GetOptionWord(), 1);
    EXPECT_FALSE(p.GetByteOption());
    EXPECT_TRUE(p.IsMaskObject());
    EXPECT_EQ(p.GetFlags() & 0x18u, 0x18u);
    EXPECT_EQ(p.GetDesignWidth(), 1920);
    EXPECT_EQ(p.GetDesignHeight(), 1080);
    EXPECT_EQ(p.GetObsoleteWord(), 0);
    auto* condition = dynamic_cast<RecordedCondition*>(p.GetContentCondition());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->value, 0xC0DEu);
    EXPECT_EQ(p.GetRenderLayerBits(), 0x05);
    EXPECT_TRUE(p.IsMaskInverted());
    EXPECT_EQ(p.GetCullMode(), 0x0404u);
    EXPECT_FALSE(p.GetLighting());
    EXPECT_TRUE(p.GetDepthTest());
    EXPECT_FALSE(p.GetDepthWrite());
    EXPECT_EQ(p.GetBlendMode(), 5);
    EXPECT_EQ(p.GetFixedFrontFace(), 1);
    EXPECT_EQ(p.GetObjectTextureCount(), 2);
    EXPECT_EQ(p.GetTransformGroup(), (std::array<float, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Stored again in a node-export mode with the obsolete word set, the
    // primitive writes the fixture's bytes.
    p.SetObsoleteWord(9);
    CSceneGraph::SetNodeExportMode(1);
    const Bytes again = StorePrimitive(p);
    CSceneGraph::SetNodeExportMode(0);
    EXPECT_EQ(again, fixture);
}

} // namespace

// ---------------------------------------------------------------------------
// Old records: the namespace map of versions 6 to 8 and the motion path of
// versions 12 to 19.

namespace {

// The fields of a record below version 21 up to the property key: the six
// flag DWORDs, the namespace map (versions 6 to 8, given by the caller), and
// the legacy generation flags (version 8 on).
Bytes OldRecordHead(uint32_t version, const Bytes& map = {})
{
    Bytes bytes;
    Append32(bytes, version);
    for (uint32_t value : {0u, 1u, 1u, 1u, 0u, 0u}) { // 24, 31, 30, visible, 116, 137
        Append32(bytes, value);
    }
    bytes.insert(bytes.end(), map.begin(), map.end());
    if (version >= 8) {
        Append32(bytes, 0); // reflection map
        Append32(bytes, 0); // eye linear
    }
    return bytes;
}

// A record of version 12 to 19 with the motion path's bytes after its flag
// word (none: the word is 0).
Bytes MotionPathRecord(uint32_t version, const Bytes& path)
{
    Bytes bytes = OldRecordHead(version);
    bytes.push_back(0); // key ""
    bytes.push_back(0); // layers
    Append32(bytes, 0); // mask inverted
    Append32(bytes, 0); // skip
    Append32(bytes, path.empty() ? 0 : 1);
    bytes.insert(bytes.end(), path.begin(), path.end());
    Append32(bytes, 0); // 160
    Append32(bytes, 1); // 143
    if (version >= 13) {
        Append32(bytes, 0); // effects
    }
    if (version >= 14) {
        for (uint32_t value : {0x1B02u, 0x0405u, 1u, 1u, 1u, 1u, 1u}) {
            Append32(bytes, value);
        }
    }
    if (version >= 15) {
        for (int i = 0; i < 3; ++i) {
            Append32(bytes, 0);
        }
    }
    if (version >= 16) {
        for (uint32_t value : {0u, 0u, 1u}) {
            Append32(bytes, value);
        }
    }
    if (version == 17) {
        Append32(bytes, 3); // legacy texture filter
    }
    if (version >= 19) {
        Append32(bytes, 0x2901); // wrap
        Append32(bytes, 0);      // generation
    }
    return bytes;
}

void AppendFloat(Bytes& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    Append32(bytes, word);
}

// A motion path record: schema, count, then each segment as kind, the two
// handles, the two dash flags and the ease fractions (e2 from schema 2).
Bytes PathBytes(uint16_t schema, uint32_t count, int segments)
{
    Bytes bytes = {static_cast<uint8_t>(schema), static_cast<uint8_t>(schema >> 8)};
    Append32(bytes, count);
    for (int s = 0; s < segments; ++s) {
        Append32(bytes, 1); // spline
        for (float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) {
            AppendFloat(bytes, value + static_cast<float>(s));
        }
        Append32(bytes, 1);          // start dash
        Append32(bytes, 0xFFFFFFFF); // end dash: -1 is not set
        AppendFloat(bytes, 0.25f);
        if (schema > 1) {
            AppendFloat(bytes, 0.75f);
        }
    }
    return bytes;
}

TEST(PrimitiveRecordOld, MotionPathOfVersions12To19IsReadAndKept)
{
    for (uint32_t version : {12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u}) {
        for (uint16_t schema : {uint16_t{1}, uint16_t{2}}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " schema " << schema);
            CPrimitive p;
            ASSERT_EQ(LoadPrimitive(p, MotionPathRecord(version, PathBytes(schema, 2, 2))), -1);
            C3DMotionPath* path = p.GetMotionPath(false);
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->GetOwner(), &p);
            ASSERT_EQ(path->GetSegmentCount(), 2);
            const C3DMotionPath::Segment& second = path->GetSegments()[1];
            EXPECT_EQ(second.kind, 1);
            EXPECT_EQ(second.handle1, (std::array<float, 3>{2, 3, 4}));
            EXPECT_EQ(second.handle2, (std::array<float, 3>{5, 6, 7}));
            EXPECT_TRUE(second.dashStart);
            EXPECT_FALSE(second.dashEnd);
            EXPECT_EQ(second.ease1, 0.25f);
            EXPECT_EQ(second.ease2, schema > 1 ? 0.75f : 0.5f);
            // The fields after the path are read in their places.
            EXPECT_TRUE(p.GetShowRotationCentre());
            // The record written now is a current one; the path stays on the primitive.
            const Bytes stored = StorePrimitive(p);
            CPrimitive again;
            ASSERT_EQ(LoadPrimitive(again, stored), -1);
            EXPECT_EQ(p.GetMotionPath(false), path);
        }
    }
}

TEST(PrimitiveRecordOld, MotionPathRecordStoresWhatItReads)
{
    const Bytes bytes = PathBytes(2, 3, 3);
    C3DMotionPath path(nullptr);
    ASSERT_EQ(Load(bytes, [&path](CArchive& ar) { path.Serialize(ar); }), -1);
    EXPECT_EQ(Store([&path](CArchive& ar) { path.Serialize(ar); }), [&] {
        Bytes expected = bytes; // the end dash flag is written back as 0
        for (std::size_t s = 0; s < 3; ++s) {
            Put32(expected, 6 + s * 44 + 32, 0);
        }
        return expected;
    }());
}

TEST(PrimitiveRecordOld, DamagedMotionPathEndsInEndOfFile)
{
    // A count far above the segments present ends at the end of the file.
    CPrimitive huge;
    Bytes bytes = OldRecordHead(19);
    bytes.insert(bytes.end(), {0, 0});
    Append32(bytes, 0);
    Append32(bytes, 0);
    Append32(bytes, 1);
    const Bytes path = PathBytes(2, 0xFFFFFFFF, 1);
    bytes.insert(bytes.end(), path.begin(), path.end());
    EXPECT_EQ(LoadPrimitive(huge, bytes), CArchiveException::endOfFile);

    const Bytes record = MotionPathRecord(19, PathBytes(2, 1, 1));
    for (std::size_t size = 0; size < record.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
        CPrimitive p;
        EXPECT_EQ(LoadPrimitive(p, cut), CArchiveException::endOfFile);
    }
}

TEST(PrimitiveRecordOld, Version20ReadsNoMotionPathWord)
{
    // From version 20 on the word is gone: the two flags follow the skip count.
    Bytes bytes = MotionPathRecord(19, {});
    const std::size_t wordAt = OldRecordHead(19).size() + 2 + 8;
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(wordAt),
                bytes.begin() + static_cast<std::ptrdiff_t>(wordAt + 4));
    Put32(bytes, 0, 20);
    CPrimitive p;
    ASSERT_EQ(LoadPrimitive(p, bytes), -1);
    EXPECT_EQ(p.GetMotionPath(false), nullptr);
    EXPECT_TRUE(p.GetShowRotationCentre());
}

// A namespace object of the old records' kind: one DWORD of its own.
class RecordTestNamespace : public CObject
{
    ORVIA_DECLARE_SERIAL(RecordTestNamespace)

public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
        } else {
            ar >> value;
        }
    }
    uint32_t value = 0;
};
ORVIA_IMPLEMENT_SERIAL(RecordTestNamespace, CObject, 1)

void AppendText(Bytes& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The namespace map of an old record: "ITV Properties" (value 1), "Plugin"
// (value 2, an object of the class already seen) and "A::B" (value 3).
Bytes LegacyMapBytes()
{
    Bytes bytes = {0x03, 0x00}; // count
    AppendText(bytes, "ITV Properties");
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0x01, 0x00}); // new class, schema 1
    const std::string name = "RecordTestNamespace";
    bytes.insert(bytes.end(), {static_cast<uint8_t>(name.size()), 0x00});
    bytes.insert(bytes.end(), name.begin(), name.end());
    Append32(bytes, 1);
    AppendText(bytes, "Plugin");
    bytes.insert(bytes.end(), {0x01, 0x80}); // the class of map index 1
    Append32(bytes, 2);
    AppendText(bytes, "A::B");
    bytes.insert(bytes.end(), {0x01, 0x80});
    Append32(bytes, 3);
    return bytes;
}

// Takes the namespace maps of old records over and registers them.
class LegacyMapManager : public orvia::IPropertyManager, public orvia::IPropertyContainerRecords
{
public:
    void RemoveContainer(const QString& key, uint32_t) override { maps.erase(key); }
    bool HasContainer(const QString& key) const override { return maps.count(key) != 0; }
    void StoreContainer(const QString&, CArchive&) override {}
    QString LoadContainer(const QString& key, CArchive&) override { return key; }
    void SkipContainer(CArchive&) override {}
    QString ImportLegacyMap(CPrimitive* owner, std::unique_ptr<CMyMapStringToOb> map) override
    {
        lastOwner = owner;
        const QString key = QStringLiteral("{LEGACY-%1}").arg(maps.size() + 1);
        maps[key] = std::move(map);
        return key;
    }
    std::map<QString, std::unique_ptr<CMyMapStringToOb>> maps;
    CPrimitive* lastOwner = nullptr;
};

class PrimitiveRecordLegacyMap : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        SceneTest::TearDown();
    }
    CPrimitive* Add()
    {
        CNode* node = orvia::test::MakeNode(0, QStringLiteral("Object"), &m_scene);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
        return node->GetPrimitive();
    }
    static uint32_t ValueOf(const CMyMapStringToOb& map, const char* name)
    {
        auto* ns = dynamic_cast<RecordTestNamespace*>(map.Lookup(QString::fromLatin1(name)));
        return ns ? ns->value : 0;
    }

    LegacyMapManager m_manager;
    CSceneGraph m_scene{false};
};

TEST_F(PrimitiveRecordLegacyMap, VersionsSixToEightBecomeAContainer)
{
    m_scene.SetPropertyManager(&m_manager);
    for (uint32_t version : {6u, 7u, 8u}) {
        SCOPED_TRACE(version);
        CPrimitive* p = Add();
        ASSERT_EQ(LoadPrimitive(*p, OldRecordHead(version, LegacyMapBytes())), -1);
        EXPECT_EQ(m_manager.lastOwner, p);
        ASSERT_EQ(m_manager.maps.count(p->GetPropertyKey()), 1u);
        const CMyMapStringToOb& map = *m_manager.maps[p->GetPropertyKey()];
        ASSERT_EQ(map.GetCount(), 3);
        if (version == 6) {
            // Version 6 names gain their owner: the interactive-TV name in
            // full, the others "::" in front unless they hold one.
            EXPECT_EQ(ValueOf(map, "Pelmar.Orvia.ITV.Engine.1::ITV Properties"), 1u);
            EXPECT_EQ(ValueOf(map, "::Plugin"), 2u);
        } else {
            EXPECT_EQ(ValueOf(map, "ITV Properties"), 1u);
            EXPECT_EQ(ValueOf(map, "Plugin"), 2u);
        }
        EXPECT_EQ(ValueOf(map, "A::B"), 3u);
        EXPECT_TRUE(p->GetVisibleFlag());
    }
}

TEST_F(PrimitiveRecordLegacyMap, Version8OfFile14CarriesNoMap)
{
    m_scene.SetPropertyManager(&m_manager);
    CPrimitive* p = Add();
    // File version 14 reads the interactive-TV link instead of the map.
    Bytes bytes = OldRecordHead(8);
    bytes.insert(bytes.begin() + 28, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(14);
    EXPECT_NO_THROW(p->Serialize(ar));
    EXPECT_TRUE(m_manager.maps.empty());
    EXPECT_TRUE(p->GetPropertyKey().isEmpty());
}

TEST_F(PrimitiveRecordLegacyMap, WithoutAManagerTheMapIsReadAndDropped)
{
    CPrimitive* p = Add();
    orvia::test::LogCapture log;
    ASSERT_EQ(LoadPrimitive(*p, OldRecordHead(8, LegacyMapBytes())), -1);
    EXPECT_TRUE(p->GetPropertyKey().isEmpty());
    EXPECT_EQ(log.Count("Primitive Load", "The old properties of a primitive of type 0 are dropped: no property manager"),
              1u);
}

TEST_F(PrimitiveRecordLegacyMap, DamagedMapsAreRefused)
{
    m_scene.SetPropertyManager(&m_manager);
    const Bytes record = OldRecordHead(7, LegacyMapBytes());
    for (std::size_t size = 0; size < record.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
        CPrimitive* p = Add();
        EXPECT_EQ(LoadPrimitive(*p, cut), CArchiveException::endOfFile);
    }
    // A count far above the entries present.
    Bytes huge = record;
    huge[28] = 0xFF;
    huge[29] = 0xFF;
    huge.insert(huge.begin() + 30, {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(LoadPrimitive(*Add(), huge), CArchiveException::endOfFile);
    // A class the program does not know.
    Bytes unknown = record;
    unknown[28 + 2 + 15 + 6] = 'X';
    EXPECT_EQ(LoadPrimitive(*Add(), unknown), CArchiveException::badClass);
    EXPECT_TRUE(m_manager.maps.empty());
}

} // namespace
