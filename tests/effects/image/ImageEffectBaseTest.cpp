// The image-effect base: the kinds the maker makes, the shared record and
// each kind's own in their stored bytes, the effect on a 2D image read back
// through the image's record, the keys ApplyKeys writes on the image's node
// and the display list a frame and field draws.

#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectMaker.h"
#include "effects/image/StaticEffect.h"
#include "effects/image/TurnPageParams.h"
#include "effects/image/VenetianParams.h"
#include "effects/image/WipePageParams.h"
#include "effects/image/ZoomEffect.h"
#include "effects/image/ZoomParams.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace {

using orvia::CImageEffect;
using Bytes = std::vector<uint8_t>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void LoadImageEffectBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    read(ar);
}

void Put(Bytes& out, int32_t word)
{
    uint8_t b[4];
    std::memcpy(b, &word, 4);
    out.insert(out.end(), b, b + 4);
}

TEST(ImageEffectBase, TheMakerMakesTheKindsBuiltAndNothingElse)
{
    orvia::CImageEffectMaker maker;
    const int32_t built[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};
    for (const int32_t kind : built) {
        SCOPED_TRACE(kind);
        const auto effect = maker.Create(kind);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetKind(), kind);
        EXPECT_TRUE(effect->IsEnabled());
    }
    for (const int32_t kind : {0, 20, 22, -1})
        EXPECT_EQ(maker.Create(kind), nullptr) << kind;
    struct Name
    {
        int32_t kind;
        const char* name;
        int32_t identifier;
    };
    const Name names[] = {{0, "None", -1},  {20, "None", -1},       {1, "Static", -1},
                          {13, "Page Wipe", 33516}, {7, "Page Turn", 33455}, {21, "Bulge", 41057}};
    for (const Name& n : names) {
        EXPECT_EQ(CImageEffect::GetKindName(n.kind), QString::fromLatin1(n.name)) << n.kind;
        EXPECT_EQ(CImageEffect::GetKindIdentifier(n.kind), n.identifier) << n.kind;
    }
}

TEST(ImageEffectBase, ANewStaticSpansThirtyFramesAndAZoomKeepsItsPercent)
{
    orvia::CStaticEffect still;
    EXPECT_EQ(still.Params().m_nStartFrame, 0);
    EXPECT_EQ(still.Params().m_nEndFrame, 30);
    EXPECT_EQ(still.GetLength(), 30);
    EXPECT_FALSE(still.Params().m_bReversed);
    EXPECT_FALSE(still.Params().m_bFade);
    EXPECT_EQ(still.Params().m_nEaseType, 0);
    EXPECT_TRUE(still.InvertsPercent());
    EXPECT_TRUE(still.CanReverseByFrames());
    orvia::CZoomEffect zoom;
    EXPECT_FALSE(zoom.InvertsPercent());
    EXPECT_FALSE(zoom.CanReverseByFrames());
}

TEST(ImageEffectBase, TheRecordIsVersionThreeWithTheParametersOfVersionTwo)
{
    orvia::CZoomEffect zoom;
    auto& params = static_cast<orvia::CZoomParams&>(zoom.Params());
    params.m_nStartFrame = 5;
    params.m_nEndFrame = 20;
    params.m_bReversed = true;
    params.m_bFade = true;
    params.m_nEaseType = 3;
    params.m_nEaseTime = 7;
    params.m_nAnchor = 2;
    Bytes expected;
    Put(expected, 3);
    Put(expected, 9);
    Put(expected, 0);
    Put(expected, 2);
    expected.push_back(1); // enabled
    expected.push_back(1); // reversed
    Put(expected, 5);
    Put(expected, 20);
    expected.push_back(1); // fade
    Put(expected, 3);
    Put(expected, 7);
    Put(expected, 1);
    Put(expected, 10);
    Put(expected, 10);
    Put(expected, 2);
    EXPECT_EQ(Store([&](CArchive& ar) { zoom.Serialize(ar); }), expected);

    orvia::CZoomEffect back;
    LoadImageEffectBytes(expected, [&](CArchive& ar) { back.Serialize(ar); });
    const auto& read = static_cast<const orvia::CZoomParams&>(back.Params());
    EXPECT_EQ(read.m_nAnchor, 2);
    EXPECT_TRUE(read.m_bReversed);
    EXPECT_EQ(read.m_nEaseTime, 7);
}

TEST(ImageEffectBase, OlderRecordsKeepWhatTheyDoNotCarry)
{
    // A version 1 effect record, a version 1 parameter record: no kind, no
    // reserved word, no fade or ease.
    Bytes old;
    Put(old, 1);
    Put(old, 1);
    old.push_back(0);
    old.push_back(0);
    Put(old, 2);
    Put(old, 12);
    orvia::CStaticEffect still;
    still.Params().m_nEaseType = 5;
    still.Params().m_bFade = true;
    LoadImageEffectBytes(old, [&](CArchive& ar) { still.Serialize(ar); });
    EXPECT_FALSE(still.Params().m_bEnabled);
    EXPECT_EQ(still.Params().m_nEndFrame, 12);
    EXPECT_EQ(still.Params().m_nEaseType, 5);
    EXPECT_TRUE(still.Params().m_bFade);

    // A Page Turn record of version 1 keeps the orientation it had.
    orvia::CTurnPageParams turn;
    turn.m_nOrientation = 0;
    Bytes own = Store([&](CArchive& ar) { orvia::CEffectParams2D().Serialize(ar); });
    Put(own, 1);
    Put(own, 10);
    Put(own, 10);
    Put(own, 6);
    LoadImageEffectBytes(own, [&](CArchive& ar) { turn.Serialize(ar); });
    EXPECT_EQ(turn.m_nDirection, 6);
    EXPECT_EQ(turn.m_nOrientation, 0);
}

TEST(ImageEffectBase, StoredCountsOutOfRangeAreKeptWithinTheirLimits)
{
    struct Case
    {
        int32_t stored;
        int32_t folds;
        int32_t softness;
    };
    const Case cases[] = {{2000000000, 999, 100}, {-5, 0, 0}, {42, 42, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Bytes base = Store([&](CArchive& ar) { orvia::CEffectParams2D().Serialize(ar); });
        Bytes venetian = base;
        Put(venetian, 1);
        Put(venetian, 1);
        Put(venetian, c.stored);
        orvia::CVenetianParams v;
        LoadImageEffectBytes(venetian, [&](CArchive& ar) { v.Serialize(ar); });
        EXPECT_EQ(v.m_nFolds, c.folds);
        Bytes wipe = base;
        Put(wipe, 1);
        Put(wipe, 3);
        Put(wipe, c.stored);
        orvia::CWipePageParams w;
        LoadImageEffectBytes(wipe, [&](CArchive& ar) { w.Serialize(ar); });
        EXPECT_EQ(w.m_nSoftness, c.softness);
    }
}

// An image in a node spanning frames 0 to 29, holding an effect of `kind`.
struct ImageOnNode
{
    explicit ImageOnNode(int32_t kind)
    {
        image = new C2DObjectPrimitive;
        node = new CNode(image, nullptr, true);
        node->AddRef();
        node->ResizeTransformation(29.0f, 0, 0);
        image->SetImageEffect(CImageEffect::CreateEffect(kind));
        effect = dynamic_cast<CImageEffect*>(image->GetImageEffect());
    }
    ~ImageOnNode() { node->Release(); }
    ImageOnNode(const ImageOnNode&) = delete;
    ImageOnNode& operator=(const ImageOnNode&) = delete;

    double Key(int32_t attribute, int32_t frame, int32_t* code = nullptr) const
    {
        double value = -1.0;
        int32_t interp = -1;
        if (!node->GetKey(attribute, frame, &value, &interp, nullptr))
            return -1.0;
        if (code)
            *code = interp;
        return value;
    }

    C2DObjectPrimitive* image = nullptr;
    CNode* node = nullptr;
    CImageEffect* effect = nullptr;
};

TEST(ImageEffectBase, TheImageHoldsItsEffectAsItsAttachedEffect)
{
    ImageOnNode held(9);
    ASSERT_NE(held.effect, nullptr);
    EXPECT_EQ(held.effect->GetOwner(), held.image);
    EXPECT_EQ(held.image->GetAttachedImageEffect(), held.effect);
    held.image->SetImageEffect(nullptr);
    EXPECT_EQ(held.image->GetAttachedImageEffect(), nullptr) << "a deleted effect is no longer attached";
}

TEST(ImageEffectBase, ApplyKeysRunsThePercentTheKindsWay)
{
    struct Case
    {
        int32_t kind;
        bool reversed;
        double first;
        double last;
    };
    const Case cases[] = {{1, false, 100.0, 0.0}, {1, true, 0.0, 100.0}, {9, false, 0.0, 100.0}, {9, true, 100.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.reversed ? " reversed" : ""));
        ImageOnNode held(c.kind);
        held.effect->Params().m_bReversed = c.reversed;
        ASSERT_TRUE(held.effect->ApplyKeys());
        EXPECT_DOUBLE_EQ(held.Key(orvia::attr::EffectPct, 0), c.first);
        EXPECT_DOUBLE_EQ(held.Key(orvia::attr::EffectPct, 30), c.last);
        EXPECT_EQ(held.node->GetEndFrame(), 30) << "the node reaches the effect's end";
        EXPECT_NEAR(held.effect->GetPercent(0, 0), c.first / 100.0, 1e-9);
        EXPECT_NEAR(held.effect->GetPercent(0, 61), c.last / 100.0, 1e-9);
        EXPECT_DOUBLE_EQ(held.Key(orvia::attr::Transparency, 0), -1.0) << "no fade, no transparency keys";
    }
}

TEST(ImageEffectBase, TheEaseTypeGivesTheKeysTheirCodes)
{
    struct Case
    {
        int32_t ease;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {{3, 0, 3}, {4, 4, 0}, {5, 6, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ease);
        ImageOnNode held(11);
        held.effect->Params().m_nEaseType = c.ease;
        held.effect->Params().m_nEaseTime = 4;
        held.effect->Params().m_bFade = true;
        ASSERT_TRUE(held.effect->ApplyKeys());
        int32_t code = -1;
        held.Key(orvia::attr::EffectPct, 0, &code);
        EXPECT_EQ(code, c.first);
        held.Key(orvia::attr::EffectPct, 30, &code);
        EXPECT_EQ(code, c.last);
        EXPECT_DOUBLE_EQ(held.Key(orvia::attr::Transparency, 0), 100.0) << "fade keys beside the percent";
        EXPECT_DOUBLE_EQ(held.Key(orvia::attr::Transparency, 30), 0.0);
    }
}

TEST(ImageEffectBase, AMovedNodeTakesTheWholeEffectWithIt)
{
    ImageOnNode held(1);
    ASSERT_TRUE(held.effect->ApplyKeys());
    ASSERT_TRUE(held.node->SetStartFrame(10, true));
    ASSERT_TRUE(held.effect->ApplyKeys());
    EXPECT_EQ(held.effect->Params().m_nStartFrame, 10);
    EXPECT_EQ(held.effect->Params().m_nEndFrame, 40);
    EXPECT_EQ(held.effect->GetLength(), 30) << "the effect keeps its length";
    EXPECT_DOUBLE_EQ(held.Key(orvia::attr::EffectPct, 10), 100.0);
    EXPECT_DOUBLE_EQ(held.Key(orvia::attr::EffectPct, 40), 0.0);
    // Starting at a frame of the caller's.
    ASSERT_TRUE(held.effect->ApplyKeys(15));
    EXPECT_EQ(held.effect->Params().m_nStartFrame, 15);
    EXPECT_EQ(held.effect->Params().m_nEndFrame, 45);
}

TEST(ImageEffectBase, AFrameAndFieldDrawTheirListIndex)
{
    ImageOnNode held(1);
    struct Case
    {
        bool reversed;
        int32_t frame;
        int32_t field;
        int32_t index;
    };
    const Case cases[] = {
        {false, -3, 1, 0}, {false, 12, 1, 25}, {false, 12, 2, 24}, {false, 12, 0, 24},
        {true, 0, 0, 59},  {true, 29, 1, 0},   {true, 40, 0, 80},  // past the effect: not mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << "/" << c.field << (c.reversed ? " reversed" : ""));
        held.effect->Params().m_bReversed = c.reversed;
        EXPECT_EQ(held.effect->ListIndexFor(c.frame, c.field), c.index);
    }
    orvia::CStaticEffect alone;
    EXPECT_EQ(alone.ListIndexFor(0, 0), -1) << "without an image there is nothing to draw";
}

// An effect of a kind the maker does not make, as an image may store it.
class StoredOnlyEffect : public orvia::IImageEffect
{
public:
    int32_t GetKind() const override { return 20; }
    void Serialize(CArchive& ar) override { ar << int32_t{3} << int32_t{20} << int32_t{0}; }
    bool IsEnabled() const override { return false; }
    void SetEnabled(bool) override {}
    bool IsActive() const override { return false; }
    void SetPrimitive(CPrimitive*) override {}
    void Enable(CAnimationState*, bool) override {}
    bool Render(CAnimationState*, const int32_t*, int32_t) override { return false; }
    bool Refresh() override { return false; }
};

TEST(ImageEffectBase, AnImageReadsItsEffectBackThroughTheMaker)
{
    orvia::CImageEffectMaker maker;
    orvia::ScopedService<orvia::IImageEffectMaker> service{&maker};
    C2DObjectPrimitive image;
    image.SetImageEffect(CImageEffect::CreateEffect(9));
    auto* zoom = dynamic_cast<CImageEffect*>(image.GetImageEffect());
    ASSERT_NE(zoom, nullptr);
    static_cast<orvia::CZoomParams&>(zoom->Params()).m_nAnchor = 2;
    zoom->Params().m_nEndFrame = 44;
    const Bytes stored = Store([&](CArchive& ar) { image.Serialize(ar); });
    C2DObjectPrimitive back;
    LoadImageEffectBytes(stored, [&](CArchive& ar) { back.Serialize(ar); });
    auto* read = dynamic_cast<CImageEffect*>(back.GetImageEffect());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), 9);
    EXPECT_EQ(static_cast<const orvia::CZoomParams&>(read->Params()).m_nAnchor, 2);
    EXPECT_EQ(read->Params().m_nEndFrame, 44);
    EXPECT_EQ(read->GetOwner(), &back);

    // A kind not built here is refused as an unknown kind.
    C2DObjectPrimitive other;
    other.SetImageEffect(std::make_unique<StoredOnlyEffect>());
    const Bytes unknown = Store([&](CArchive& ar) { other.Serialize(ar); });
    C2DObjectPrimitive refused;
    try {
        LoadImageEffectBytes(unknown, [&](CArchive& ar) { refused.Serialize(ar); });
        FAIL() << "an effect kind nobody makes was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

} // namespace
