// Attribute ids as the primitive base answers them: names, defaults, the
// per-surface texture ids, the attributes of attached effects, availability
// per kind of primitive, and the default keys of a new transformation.

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

// An effect that owns [first, first + count) and names its ids "FX<id>".
class BlockEffect : public orvia::IObjectEffect
{
public:
    BlockEffect(int32_t first, int32_t count, int32_t kind = 1) : m_first(first), m_count(count), m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override { ++notified; }
    void Reset() override { ++resets; }
    int32_t GetAttributeBlockEnd() const override { return m_first + m_count; }
    bool OwnsAttribute(int32_t id) const override { return id >= m_first && id < m_first + m_count; }
    bool GetAttributeName(int32_t id, QString& name) const override
    {
        name = QStringLiteral("FX%1").arg(id);
        return true;
    }
    bool GetAttributeDefault(int32_t id, double* value) const override
    {
        *value = id * 0.5;
        return true;
    }
    int notified = 0;
    int resets = 0;

private:
    int32_t m_first;
    int32_t m_count;
    int32_t m_kind;
};

QString NameOf(const CPrimitive& primitive, int32_t id, bool* named = nullptr)
{
    QString name = QStringLiteral("untouched");
    const bool result = primitive.GetAttributeName(id, &name);
    if (named) {
        *named = result;
    }
    return name;
}

TEST(PrimitiveAttributes, SharedNamesAndUnnamedIds)
{
    const TestPrimitive primitive;
    bool named = false;
    EXPECT_EQ(NameOf(primitive, 0, &named), "XPosition");
    EXPECT_TRUE(named);
    EXPECT_EQ(NameOf(primitive, 16), "Transparency");
    EXPECT_EQ(NameOf(primitive, 25), "AoE");
    EXPECT_EQ(NameOf(primitive, 53, &named), "QuaternionSpins");
    EXPECT_TRUE(named);
    EXPECT_EQ(NameOf(primitive, 54, &named), "Unnamed Attribute: 54");
    EXPECT_FALSE(named);
    EXPECT_EQ(NameOf(primitive, 1500, &named), "Unnamed Attribute: 1500");
    EXPECT_FALSE(named);
    EXPECT_FALSE(primitive.GetAttributeName(0, nullptr));
}

TEST(PrimitiveAttributes, SurfaceTextureIds)
{
    EXPECT_EQ(CPrimitive::MakeSurfaceTextureAttributeId(3, 2), 2330);
    EXPECT_EQ(CPrimitive::ToSurfaceAttributeId(2330, 19), 2333);
    EXPECT_EQ(CPrimitive::ToSurfaceAttributeId(2330, 45), 2336);
    EXPECT_EQ(CPrimitive::ToSurfaceAttributeId(2330, 13), 2330);

    struct Case
    {
        int32_t id;
        const char* name; // null: no default, name left untouched
        double value;
    };
    const Case cases[] = {
        {2010, "TexScaleX - Tex0 Surface 0", 1.0},
        {2011, "TexScaleY - Tex0 Surface 0", 1.0},
        {2117, "TexCenterY - Tex0 Surface 1", 0.0},
        {2333, "TexOffsetY - Tex2 Surface 3", 0.0},
        {2000, "TexScaleX - Tex-1 Surface 0", 1.0},
        {2005, nullptr, 0.0},
        {2018, nullptr, 0.0},
    };
    const TestPrimitive primitive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        double value = -7.0;
        bool named = false;
        const QString name = NameOf(primitive, c.id, &named);
        EXPECT_TRUE(named); // the per-surface range always answers true
        if (c.name) {
            EXPECT_EQ(name, QString::fromLatin1(c.name));
            EXPECT_TRUE(primitive.GetAttributeDefault(c.id, &value));
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_EQ(name, "untouched");
            EXPECT_FALSE(primitive.GetAttributeDefault(c.id, &value));
        }
    }
}

TEST(PrimitiveAttributes, OnlyRgbaDiffuseHasADefaultBelowTheSurfaceRange)
{
    const TestPrimitive primitive;
    for (int32_t id = 0; id < 2000; ++id) {
        double value = 0.0;
        if (id == attr::RGBADiffuse) {
            EXPECT_TRUE(primitive.GetAttributeDefault(id, &value));
            EXPECT_EQ(value, 16777215.0);
        } else {
            EXPECT_FALSE(primitive.GetAttributeDefault(id, &value)) << id;
        }
    }
    EXPECT_FALSE(primitive.GetAttributeDefault(attr::RGBADiffuse, nullptr));
}

TEST(PrimitiveAttributes, EffectBlocksNameAndDefaultTheirIds)
{
    TestPrimitive primitive;
    EXPECT_EQ(primitive.GetNextEffectAttributeId(nullptr), 20000);
    primitive.AddEffect(std::make_unique<BlockEffect>(20000, 5));
    for (int32_t id = 20000; id <= 20004; ++id) {
        double value = 0.0;
        bool named = false;
        EXPECT_EQ(NameOf(primitive, id, &named), QStringLiteral("FX%1").arg(id));
        EXPECT_TRUE(named);
        EXPECT_TRUE(primitive.GetAttributeDefault(id, &value));
        EXPECT_EQ(value, id * 0.5);
    }
    bool named = true;
    EXPECT_EQ(NameOf(primitive, 20005, &named), "Unnamed Attribute: 20005");
    EXPECT_FALSE(named);
    double value = 0.0;
    EXPECT_FALSE(primitive.GetAttributeDefault(20005, &value));

    primitive.AddEffect(std::make_unique<BlockEffect>(20005, 10));
    EXPECT_EQ(primitive.GetNextEffectAttributeId(nullptr), 20015);
    EXPECT_EQ(primitive.GetNextEffectAttributeId(primitive.GetEffectAt(1)), 20005);
}

// Availability of the shared attributes for kinds of primitives.
TEST(PrimitiveAttributes, AvailabilityByKind)
{
    struct Case
    {
        int32_t type;
        int32_t id;
        bool available;
    };
    const Case cases[] = {
        {ptype::PerspectiveCamera, attr::Focus, true},
        {ptype::PerspectiveCamera, attr::EffectPct, false},
        {ptype::SpotLight, attr::Focus, true},
        {ptype::SpotLight, attr::Shine, true},
        {ptype::SpotLight, attr::XCenter, true},
        {ptype::Loop, attr::XPosition, false},
        {ptype::Loop, attr::Transparency, false},
        {ptype::Clip, attr::Transparency, true},
        {ptype::Clip, attr::XPosition, false},
        {ptype::GlobalLight, attr::XPosition, false},
        {ptype::GlobalLight, attr::RGBADiffuse, true},
        {ptype::PositionalLight, attr::XRotation, false},
        {ptype::PositionalLight, attr::XPosition, true},
        {ptype::PositionalLight, attr::XScale, false},
        {ptype::Image2D, attr::RGBADiffuse, true},
        {ptype::Group, attr::RGBADiffuse, false},
        {ptype::Template3D, attr::XScale, true},
        {ptype::Template3D, attr::PauseEnabled, true},
        {ptype::TextWindow, attr::EffectPct, true},
        {ptype::Events, attr::LoopEnabled, true},
        {ptype::Events, attr::PlaybackEvent, true},
        {ptype::Group, attr::LoopEnabled, false},
        {ptype::Group, attr::Unused, false},
        {ptype::Group, attr::ITVEventType, false},
        {ptype::Group, 54, false},
        {ptype::Group, attr::AoE, true},
        {ptype::Loop, attr::AoE, true},
        {ptype::Group, 500, true},
        {ptype::Group, -3, true},
        {ptype::Group, 2010, true},
        {ptype::Group, 2005, false},
        {ptype::Loop, 2010, false},
        {ptype::Loop, 20000, true},
        {ptype::Group, attr::Shine, false}, // no children, so no surface
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestPrimitive(c.type).IsAttributeAvailable(c.id, nullptr), c.available)
            << "type " << c.type << ", attribute " << c.id;
    }
}

class PrimitiveNodeAttributes : public orvia::test::SceneTest
{
};

TEST_F(PrimitiveNodeAttributes, PrimitiveSpecificIdsNeedAKeyedTrackUnderTheirName)
{
    CNode* node = MakeNode(ptype::Image2D, "Picture");
    node->AddRef();
    CPrimitive* primitive = node->GetPrimitive();
    EXPECT_TRUE(primitive->IsAttributeAvailable(1001, nullptr));
    const QString name = QStringLiteral("Attribute:1001");
    EXPECT_FALSE(primitive->IsAttributeAvailable(1001, &name)); // no track yet
    ASSERT_TRUE(node->GetActiveTransformation()->SetKey(1001, 0, 1.0));
    EXPECT_TRUE(primitive->IsAttributeAvailable(1001, &name));
    const QString other = QStringLiteral("attribute:1001");
    EXPECT_TRUE(primitive->IsAttributeAvailable(1001, &other)); // ignoring case
    const QString wrong = QStringLiteral("Other");
    EXPECT_FALSE(primitive->IsAttributeAvailable(1001, &wrong));
    EXPECT_FALSE(TestPrimitive(ptype::Image2D).IsAttributeAvailable(1001, nullptr)); // no node
    node->Release();
}

TEST_F(PrimitiveNodeAttributes, DefaultKeysAtTheTransformationStart)
{
    struct Case
    {
        int32_t type;
        double depth;
        bool colour;
        bool scale; // a camera has no scale attributes
    };
    for (const Case& c : {Case{ptype::Image2D, -2.0, true, true}, Case{ptype::Group, 0.0, false, true},
                          Case{ptype::PerspectiveCamera, 0.0, false, false}}) {
        SCOPED_TRACE(c.type);
        CNode* node = MakeNode(c.type, "N");
        node->AddRef();
        CTransformation* t = node->GetActiveTransformation();
        ASSERT_TRUE(t->SetStart(10));
        ASSERT_TRUE(node->GetPrimitive()->AddDefaultKeys());
        KeyFrame key;
        ASSERT_TRUE(t->GetKeyData(attr::ZPosition, 0, key));
        EXPECT_EQ(key.value, c.depth);
        EXPECT_EQ(t->HasKeyTrack(attr::XScale), c.scale);
        EXPECT_EQ(t->HasKeyTrack(attr::RGBADiffuse), c.colour);
        EXPECT_EQ(t->GetFirstKeyFrame(attr::XPosition), 0);
        node->Release();
    }
}

TEST_F(PrimitiveNodeAttributes, ResettingKeysClearsTracksFirst)
{
    CNode* node = MakeNode(ptype::Image2D, "N");
    node->AddRef();
    CTransformation* t = node->GetActiveTransformation();
    ASSERT_TRUE(t->SetKey(attr::Focus, 5, 3.0));
    EXPECT_TRUE(node->GetPrimitive()->ResetTransformationKeys(t));
    EXPECT_FALSE(t->HasKeyTrack(attr::Focus));
    EXPECT_TRUE(t->HasKeyTrack(attr::XPosition));
    EXPECT_FALSE(node->GetPrimitive()->ResetTransformationKeys(nullptr));
    EXPECT_FALSE(TestPrimitive().AddDefaultKeys()); // no owner node
    node->Release();
}

} // namespace
