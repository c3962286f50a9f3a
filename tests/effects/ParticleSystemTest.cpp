// The particle system as a message and the effects page make it: its
// buffers, the procedural dot, the refused rebuild of count 0, its key
// records (interpolated, re-keyed by the timeline, removed with it), the
// light colour it drives and its stored form with both record versions.

#include "EffectTestSupport.h"

#include "effects/particles/ParticlePicture.h"
#include "effects/particles/ParticleSystem.h"
#include "models3d/ports/LightColorSource.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace orvia::test::effects;
using orvia::effects::ParticleKey;

// A particle system on a node whose transformation runs 200 frames.
class ParticleKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = orvia::test::MakeNode(0, QStringLiteral("Burning"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(200.0f, 0, 0));
        auto made = std::make_unique<CParticleSystem>(node->GetPrimitive(), nullptr);
        particles = made.get();
        node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    }
    void TearDown() override { node->Release(); }

    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }

    CNode* node = nullptr;
    CParticleSystem* particles = nullptr;
};

TEST_F(ParticleKeys, BuffersHoldEveryParticleAtTheirSizes)
{
    ASSERT_EQ(particles->GetCount(), 500);
    EXPECT_EQ(particles->GetParticles().size() * sizeof(CParticleSystem::Particle), 500u * 36u);
    EXPECT_EQ(particles->GetPositions().size() * sizeof(float), 500u * 48u);
    EXPECT_EQ(particles->GetTexCoords().size() * sizeof(float), 500u * 32u);
    EXPECT_EQ(particles->GetColours().size() * sizeof(float), 500u * 64u);
    EXPECT_EQ(particles->GetName(), QStringLiteral("Fire"));
    // The first quad around the origin, in the quad order, at the birth colour.
    const std::vector<float>& p = particles->GetPositions();
    EXPECT_FLOAT_EQ(p[0], -0.03f);
    EXPECT_FLOAT_EQ(p[1], 0.03f);
    EXPECT_FLOAT_EQ(p[3], -0.03f);
    EXPECT_FLOAT_EQ(p[4], -0.03f);
    EXPECT_FLOAT_EQ(particles->GetTexCoords()[1], 1.0f);
    EXPECT_FLOAT_EQ(particles->GetColours()[1], 0.5f);
}

TEST_F(ParticleKeys, ACountOfZeroRefusesTheRebuildAndKeepsTheBuffers)
{
    particles->SetCount(0);
    EXPECT_FALSE(particles->ResetParticles(false));
    EXPECT_EQ(particles->GetParticles().size(), 500u);
    // A picture that cannot be read keeps the old buffers too.
    particles->SetCount(40);
    particles->SetTextureSource(QStringLiteral("/no/such/picture.png"));
    EXPECT_FALSE(particles->ResetParticles(false));
    EXPECT_EQ(particles->GetParticles().size(), 500u);
    particles->SetTextureSource(QString());
    EXPECT_TRUE(particles->ResetParticles(false));
    EXPECT_EQ(particles->GetParticles().size(), 40u);
}

TEST(ParticlePicture, TheDotFadesToNothingAt116Pixels)
{
    const std::vector<uint8_t> dot = orvia::effects::MakeParticleDot();
    ASSERT_EQ(dot.size(), 256u * 256u * 4u);
    auto alpha = [&](int row, int column) { return dot[(static_cast<size_t>(row) * 256 + column) * 4 + 3]; };
    EXPECT_EQ(alpha(128, 128), 255);
    EXPECT_EQ(alpha(128, 128 + 114), 4); // trunc(255 - 2.2 x 114)
    EXPECT_EQ(alpha(128, 128 + 116), 0);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(dot[0], 255); // white everywhere
}

TEST(ParticlePicture, TheBuiltInPictureIsScaledToTheParticleSize)
{
    std::vector<uint8_t> picture;
    ASSERT_TRUE(orvia::effects::ReadParticlePicture(QStringLiteral("resource"), true, &picture));
    ASSERT_EQ(picture.size(), 256u * 256u * 4u);
    auto alpha = [&](int row, int column) { return picture[(static_cast<size_t>(row) * 256 + column) * 4 + 3]; };
    EXPECT_GT(alpha(128, 128), 200);
    EXPECT_LT(alpha(10, 60), 20);
    // A system whose source is "resource" draws with it.
    CParticleSystem particles(nullptr, nullptr);
    particles.SetTextureSource(QStringLiteral("resource"));
    ASSERT_TRUE(particles.ResetParticles(false));
    EXPECT_EQ(particles.GetPicture(), picture);
}

TEST(ParticlePicture, OnlyWholeUncompressed32BitTargaImagesDecode)
{
    std::vector<uint8_t> tga(18 + 2 * 2 * 4, 0);
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[18] = 7; // first pixel, bottom row
    std::vector<uint8_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(orvia::effects::DecodeTarga32(tga.data(), tga.size(), &pixels, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(pixels[0], 7);
    EXPECT_FALSE(orvia::effects::DecodeTarga32(tga.data(), tga.size() - 1, &pixels, &w, &h));
    tga[2] = 10; // run-length coded
    EXPECT_FALSE(orvia::effects::DecodeTarga32(tga.data(), tga.size(), &pixels, &w, &h));
}

TEST_F(ParticleKeys, KeysInterpolateFromTheNodeStartAndHoldTheRegenerateFlag)
{
    At(0);
    particles->SetKey(orvia::effects::kParticleAll);
    EXPECT_EQ(particles->GetStartFrame(), 0); // the first AoE key gives the start frame
    At(100);
    particles->SetSize(0.13f);
    particles->SetKey(orvia::effects::kParticleSize);
    particles->SetRegenerate(false);
    particles->SetKey(orvia::effects::kParticleRegenerate);
    ASSERT_EQ(particles->GetKeys().size(), 2u);
    EXPECT_FALSE(orvia::effects::IsKeyed(particles->GetKeys().at(100)->speedX));
    At(50);
    particles->InterpolateKeys();
    EXPECT_NEAR(particles->GetSize(), 0.08f, 1e-6);
    EXPECT_TRUE(particles->GetRegenerate());
    EXPECT_EQ(particles->GetCurrentKeyFrame(), 0);
    At(150);
    particles->InterpolateKeys();
    EXPECT_FLOAT_EQ(particles->GetSize(), 0.13f);
    EXPECT_FALSE(particles->GetRegenerate());
    EXPECT_EQ(particles->GetCurrentKeyFrame(), 100);
    // Stepping between the records.
    At(30);
    EXPECT_EQ(particles->GetNextKeyFrame(), 100);
    EXPECT_EQ(particles->GetPrevKeyFrame(), 0);
}

TEST_F(ParticleKeys, RecordsFollowTheirAoEKeysAndGoWithTheSystem)
{
    At(10);
    particles->SetKey(orvia::effects::kParticleAll);
    At(80);
    particles->SetKey(orvia::effects::kParticleColour);
    ASSERT_TRUE(node->MoveKey(orvia::attr::AoE, 80, 120));
    ASSERT_TRUE(node->ResizeTransformation(220.0f, 0, 0));
    EXPECT_EQ(particles->GetKeys().count(120), 1u);
    EXPECT_EQ(particles->GetKeys().at(120)->frame, 120);
    EXPECT_EQ(particles->GetStartFrame(), 10);
    node->GetPrimitive()->RemoveEffectAt(0);
    EXPECT_FALSE(node->GetActiveTransformation()->HasKeyTrack(orvia::attr::AoE));
}

TEST_F(ParticleKeys, AutoAdjustDrivesTheLightColourFromTheKeys)
{
    orvia::IObjectEffect* effect = node->GetPrimitive()->GetEffectAt(0);
    auto* source = dynamic_cast<orvia::ILightColorSource*>(effect);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->DrivesLightColor());
    particles->SetAutoAdjust(true);
    At(0);
    particles->SetColour(0.0f, 0.0f, 1.0f);
    particles->SetKey(orvia::effects::kParticleColour);
    At(100);
    particles->SetColour(1.0f, 0.0f, 0.0f);
    particles->SetKey(orvia::effects::kParticleColour);
    At(50);
    source->UpdateLightColor();
    float rgb[3] = {};
    source->GetLightColor(rgb);
    EXPECT_TRUE(source->DrivesLightColor());
    EXPECT_FLOAT_EQ(rgb[0], 0.5f);
    EXPECT_FLOAT_EQ(rgb[2], 0.5f);
}

TEST_F(ParticleKeys, CopyToGivesTheRecordsAndSettingsButNotForceRegenerateOrSource)
{
    At(10);
    particles->SetForce(0.0f, 0.4f, 0.0f);
    particles->SetKey(orvia::effects::kParticleAll);
    particles->SetCount(120);
    particles->SetPreset(orvia::effects::kPresetSnow);
    particles->SetTextureSource(QStringLiteral("resource"));
    CParticleSystem other(nullptr, nullptr);
    other.SetRegenerate(false);
    particles->CopyTo(other);
    ASSERT_EQ(other.GetKeys().size(), 1u);
    const ParticleKey& copied = *other.GetKeys().at(10);
    EXPECT_FLOAT_EQ(copied.size, particles->GetKeys().at(10)->size);
    EXPECT_FLOAT_EQ(copied.forceY, 0.0f) << "the record's force stays at its default";
    EXPECT_EQ(copied.regenerate, 1);
    EXPECT_EQ(other.GetCount(), 120);
    EXPECT_EQ(other.GetPreset(), orvia::effects::kPresetSnow);
    EXPECT_FLOAT_EQ(other.GetForce()[1], 0.0f);
    EXPECT_FALSE(other.GetRegenerate());
    EXPECT_TRUE(other.GetTextureSource().isEmpty());
}

// ---- stored form ----

Bytes ParticleRecord(uint32_t version, const std::vector<std::pair<int32_t, ParticleKey>>& keys, int32_t count = 300)
{
    Bytes b;
    Add32(b, version);
    Add32(b, static_cast<uint32_t>(count));
    for (float v : {0.05f, 0.4f, 3.0f, 0.6f}) { // size, speeds
        AddFloat(b, v);
    }
    for (uint32_t flag : {1u, 0u, 1u}) {
        Add32(b, flag);
    }
    for (float v : {0.1f, 0.2f, 0.3f}) { // offsets
        AddFloat(b, v);
    }
    Add32(b, 3); // preset: smoke
    for (float v : {0.9f, 0.8f, 0.7f}) {
        AddFloat(b, v);
    }
    Add32(b, 0); // the object is not drawn
    for (float v : {0.5f, 0.25f, 0.007f}) { // emitter width, height, decay
        AddFloat(b, v);
    }
    Add32(b, static_cast<uint32_t>(keys.size()));
    for (const auto& [frame, key] : keys) {
        Add32(b, static_cast<uint32_t>(frame));
        const size_t bytes = version == 1 ? orvia::effects::kParticleKeyBytesVersion1 : sizeof(ParticleKey);
        const auto* raw = reinterpret_cast<const uint8_t*>(&key);
        b.insert(b.end(), raw, raw + bytes);
    }
    Add32(b, 1);  // auto-adjust
    Add32(b, 12); // start frame
    b.push_back(0); // empty texture source
    if (version == 2) {
        for (float v : {0.0f, -0.5f, 0.0f}) {
            AddFloat(b, v);
        }
    }
    return b;
}

ParticleKey ParticleKeyAt(int32_t frame, float forceY)
{
    ParticleKey key;
    key.frame = frame;
    key.size = 0.04f;
    key.forceY = forceY;
    return key;
}

TEST(StoredParticles, Version2ReloadsByteForByte)
{
    const Bytes stored = ParticleRecord(2, {{12, ParticleKeyAt(12, -0.2f)}, {40, ParticleKeyAt(40, 0.1f)}});
    CParticleSystem particles(nullptr, nullptr);
    ASSERT_EQ(Load(stored, [&](CArchive& ar) { particles.Serialize(ar); }), -1);
    EXPECT_EQ(particles.GetCount(), 300);
    EXPECT_EQ(particles.GetParticles().size(), 300u);
    EXPECT_EQ(particles.GetName(), QStringLiteral("Smoke"));
    EXPECT_FALSE(particles.GetDrawObjectFlag());
    EXPECT_TRUE(particles.GetAutoAdjust());
    EXPECT_EQ(particles.GetStartFrame(), 12);
    EXPECT_FLOAT_EQ(particles.GetForce()[1], -0.5f);
    ASSERT_EQ(particles.GetKeys().size(), 2u);
    EXPECT_FLOAT_EQ(particles.GetKeys().at(40)->forceY, 0.1f);
    EXPECT_EQ(Store([&](CArchive& ar) { particles.Serialize(ar); }), stored);
}

TEST(StoredParticles, AVersion1KeyLoads56BytesWithForceZero)
{
    ParticleKey old = ParticleKeyAt(20, 0.0f);
    const Bytes stored = ParticleRecord(1, {{20, old}});
    CParticleSystem particles(nullptr, nullptr);
    ASSERT_EQ(Load(stored, [&](CArchive& ar) { particles.Serialize(ar); }), -1);
    ASSERT_EQ(particles.GetKeys().size(), 1u);
    const ParticleKey& key = *particles.GetKeys().at(20);
    EXPECT_FLOAT_EQ(key.size, 0.04f);
    EXPECT_EQ(key.frame, 20);
    EXPECT_FLOAT_EQ(key.forceX, 0.0f);
    EXPECT_FLOAT_EQ(key.forceY, 0.0f);
    EXPECT_EQ(particles.GetForce(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    // Stored again it is a version-2 record: 12 more bytes per key and the force.
    const Bytes again = Store([&](CArchive& ar) { particles.Serialize(ar); });
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again.size(), stored.size() + 12 + 12);
}

TEST(StoredParticles, DamagedRecordsAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t word;
        int cause;
    };
    // The key count sits after 20 words of settings.
    constexpr size_t kKeyCountAt = 20 * 4;
    const Case cases[] = {
        {"a negative key count", kKeyCountAt, 0xFFFFFFFFu, CArchiveException::badSchema},
        {"a key count beyond the data", kKeyCountAt, 1000u, CArchiveException::badSchema},
        {"an unknown version", 0, 3u, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        Bytes stored = ParticleRecord(2, {{12, ParticleKeyAt(12, 0.0f)}});
        for (int i = 0; i < 4; ++i) {
            stored[c.at + i] = static_cast<uint8_t>(c.word >> (8 * i));
        }
        CParticleSystem particles(nullptr, nullptr);
        EXPECT_EQ(Load(stored, [&](CArchive& ar) { particles.Serialize(ar); }), c.cause) << c.what;
        EXPECT_EQ(particles.GetCount(), 500) << c.what;
        EXPECT_TRUE(particles.GetKeys().empty()) << c.what;
    }
}

} // namespace
