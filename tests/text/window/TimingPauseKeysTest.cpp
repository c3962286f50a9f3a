// The animation rate and the pause keys of crawls, rolls and type-ons: the
// rate property and its default, a pause at every group start of a type-on
// (mode 2), after every window of text (mode 4), at the centre (mode 6), and
// the editing-system switch that leaves the keys alone.

#include "text/window/TextWindowTestSupport.h"

#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::test::ScopedHost;
using Rect32 = orvia::engine2d::Rect32;

constexpr int32_t kPauseEffectPct = 17;
constexpr int32_t kPauseMode = 21;
constexpr int32_t kPauseType = 22;
constexpr int32_t kPauseTimeout = 23;
constexpr int32_t kPauseLinear = 0;

// A window whose "_Animation Rate" property is set here (the property store
// of a scene is not needed for the rate).
class RatedWindow : public CWindow2D
{
public:
    using CWindow2D::CWindow2D;
    bool GetInternalProperty(const QString& name, orvia::Variant* value, int32_t index) override
    {
        if (hasRate && name == QLatin1String(kAnimationRateProperty)) {
            *value = orvia::Variant::FromR8(rate);
            return true;
        }
        return CWindow2D::GetInternalProperty(name, value, index);
    }
    void SetRate(double value)
    {
        hasRate = true;
        rate = value;
    }

    bool hasRate = false;
    double rate = 0.0;
};

class PauseKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedInterpolation = CKeyTrack::GetDefaultInterpolation();
        CKeyTrack::SetDefaultInterpolation(kPauseLinear);
    }
    void TearDown() override
    {
        CSceneGraph::SetEditingSystemMode(false);
        CKeyTrack::SetDefaultInterpolation(m_savedInterpolation);
        if (m_node)
            m_node->Release();
    }

    // A window of the kind on a node of frames 0..100 whose "EffectPct" runs
    // 0 to 100, with the pause mode and type keyed at the start.
    RatedWindow& MakeWindow(int32_t kind, int32_t mode, int32_t type = 0, int32_t timeout = 0)
    {
        m_window = new RatedWindow(kind);
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        m_t = m_node->GetActiveTransformation();
        EXPECT_TRUE(m_t->Resize(100.0f, false, true));
        EXPECT_TRUE(m_t->SetKey(kPauseEffectPct, 0, 0.0, kPauseLinear));
        EXPECT_TRUE(m_t->SetKey(kPauseEffectPct, 100, 100.0, kPauseLinear));
        EXPECT_TRUE(m_t->SetKey(kPauseMode, 0, mode, kPauseLinear));
        EXPECT_TRUE(m_t->SetKey(kPauseType, 0, type, kPauseLinear));
        EXPECT_TRUE(m_t->SetKey(kPauseTimeout, 0, timeout, kPauseLinear));
        m_window->EnsureTextBlocks();
        return *m_window;
    }

    void AddBlock(int32_t key, int32_t group, Rect32 rect)
    {
        auto* block = new CTextBlock(false);
        block->m_nSequenceKey = key;
        block->m_nGroup = group;
        block->m_rect = rect;
        m_window->GetTextBlocks()->Insert(key, block);
        m_window->GetTextBlocks()->AddBounds(rect);
    }

    // The frames of the keys of an attribute, ascending.
    std::vector<int32_t> KeyFrames(int32_t attribute) const
    {
        std::vector<int32_t> frames;
        for (int32_t f = m_t->GetFirstKeyFrame(attribute); f >= 0; f = m_t->GetNextKeyFrame(attribute, f))
            frames.push_back(f);
        return frames;
    }
    double KeyValue(int32_t attribute, int32_t frame) const
    {
        KeyFrame key;
        EXPECT_TRUE(m_t->GetKeyData(attribute, frame, key)) << attribute << " @" << frame;
        return key.value;
    }

    ScopedHost m_host{1920};
    RatedWindow* m_window = nullptr;
    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
    int32_t m_savedInterpolation = 0;
};

TEST_F(PauseKeys, RatePropertyOrTheDefault)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 0);
    window.SetWindowRect({0, 0, 1000, 50});
    // No text: the default rate of the (empty) extents is 0.
    EXPECT_EQ(window.GetAnimationRate(false), 0.0);
    window.SetRate(0.0);
    EXPECT_EQ(window.GetAnimationRate(false), 0.0);
    window.SetRate(6.5);
    EXPECT_EQ(window.GetAnimationRate(true), 6.5);
    const int32_t extent[4] = {0, 0, 400, 30};
    float out[2] = {-1.0f, -1.0f};
    window.GetRunOutOffset(out, extent);
    EXPECT_FLOAT_EQ(out[0], 100 * 6.5f - 400);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
}

TEST_F(PauseKeys, FitLengthToRateGivesTheNodeTheFramesTheTextNeeds)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 0);
    window.SetWindowRect({0, 0, 1920, 40});
    EXPECT_FALSE(window.FitLengthToRate());   // no rate: the default of no text
    window.SetRate(8.0);
    ASSERT_TRUE(window.FitLengthToRate());
    EXPECT_EQ(m_node->GetLength(), 241);
}

TEST_F(PauseKeys, OtherKindsHaveNoRate)
{
    RatedWindow& window = MakeWindow(CWindow2D::kText, 4);
    window.SetRate(3.0);
    EXPECT_EQ(window.GetAnimationRate(false), 0.0);
    EXPECT_FALSE(window.PlacePauseKeys(false));
}

TEST_F(PauseKeys, Mode2PausesAtEveryGroupStartOfATypeOn)
{
    RatedWindow& window = MakeWindow(CWindow2D::kTypeOn, 2);
    ASSERT_EQ(window.AddText(u"abcdefgh"), orvia::S_OK);
    for (int32_t key = 1; key <= 8; ++key)
        AddBlock(key, key <= 4 ? 1 : 2, {key * 10, 0, key * 10 + 8, 20});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    // Key 1 of 8 over 100 frames: round(12.5) - 1 = 12; key 5: round(62.5) - 1 = 62.
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0, 12, 62}));
    EXPECT_EQ(KeyValue(kPauseMode, 12), 5.0);
    EXPECT_EQ(KeyValue(kPauseMode, 62), 5.0);
    EXPECT_DOUBLE_EQ(KeyValue(kPauseEffectPct, 12), 0.0);
    EXPECT_DOUBLE_EQ(KeyValue(kPauseEffectPct, 62), 50.0);
}

TEST_F(PauseKeys, Mode2OfATypeOnWithoutStepsPlacesNothing)
{
    RatedWindow& window = MakeWindow(CWindow2D::kTypeOn, 2);
    AddBlock(1, 1, {0, 0, 10, 10});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0}));
}

TEST_F(PauseKeys, Mode0ReleasesAPendingPauseAndPlacesNothing)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 0);
    AddBlock(1, 0, {0, 0, 150, 20});
    m_t->SetPause(1, 0);
    ASSERT_TRUE(m_t->IsPaused());
    EXPECT_FALSE(window.PlacePauseKeys(false));
    EXPECT_FALSE(m_t->IsPaused());
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0}));
}

TEST_F(PauseKeys, Mode4PausesAfterEveryWindowOfText)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 4);
    window.SetProjectionRect({0.0f, 0.0f, 100.0f, 50.0f});
    AddBlock(1, 0, {0, 0, 150, 20});
    AddBlock(2, 0, {150, 0, 300, 20});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    // Three windows of text: at 100/3 and 200/3; 100 only at the last frame.
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0, 34, 67}));
    EXPECT_EQ(KeyValue(kPauseMode, 34), 5.0);
}

TEST_F(PauseKeys, Mode4OnAnEmptyProjectionPlacesNothing)
{
    RatedWindow& window = MakeWindow(CWindow2D::kRoll, 4);
    AddBlock(1, 0, {0, 0, 150, 300});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0}));
}

TEST_F(PauseKeys, Mode6Type4RunsOnlyToTheCentre)
{
    // A roll whose last block spans the visible height from the top pauses at 0.
    RatedWindow& window = MakeWindow(CWindow2D::kRoll, 6, 4, 9);
    window.SetProjectionRect({0.0f, 0.0f, 200.0f, 80.0f});
    AddBlock(1, 0, {0, 0, 200, 80});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    EXPECT_EQ(KeyFrames(kPauseEffectPct), (std::vector<int32_t>{0, 100}));
    EXPECT_DOUBLE_EQ(KeyValue(kPauseEffectPct, 100), 0.0);
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0}));
    EXPECT_EQ(KeyValue(kPauseMode, 0), 6.0);
    EXPECT_EQ(KeyValue(kPauseType, 0), 4.0);
    EXPECT_EQ(KeyValue(kPauseTimeout, 0), 0.0);
    EXPECT_EQ(window.GetPauseFrame(), 100);
}

TEST_F(PauseKeys, Mode6PausesWhereTheLastBlockIsCentred)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 6, 1, 30);
    window.SetProjectionRect({0.0f, 0.0f, 100.0f, 50.0f});
    window.SetRate(6.0);   // run-out 100 x 6 - 400 = 200
    AddBlock(1, 0, {0, 0, 400, 20});
    ASSERT_TRUE(window.PlacePauseKeys(false));
    // ((0 + 400 - 100) / 2) / (400 + 200) = 25 %.
    EXPECT_EQ(window.GetPauseFrame(), 25);
    EXPECT_DOUBLE_EQ(KeyValue(kPauseEffectPct, 25), 25.0);
    EXPECT_DOUBLE_EQ(KeyValue(kPauseEffectPct, 100), 100.0);
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0, 25}));
    EXPECT_EQ(KeyValue(kPauseMode, 25), 5.0);
    EXPECT_EQ(KeyValue(kPauseType, 25), 1.0);
    EXPECT_EQ(KeyValue(kPauseTimeout, 25), 30.0);
    EXPECT_EQ(KeyValue(kPauseTimeout, 0), 30.0);
}

TEST_F(PauseKeys, EditingSystemSwitchAndMissingBlocksLeaveTheKeys)
{
    RatedWindow& window = MakeWindow(CWindow2D::kCrawl, 4);
    window.SetProjectionRect({0.0f, 0.0f, 100.0f, 50.0f});
    AddBlock(1, 0, {0, 0, 300, 20});
    CSceneGraph::SetEditingSystemMode(true);
    EXPECT_FALSE(window.PlacePauseKeys(false));
    EXPECT_FALSE(window.PlacePauseKeys(true));
    EXPECT_EQ(KeyFrames(kPauseMode), (std::vector<int32_t>{0}));
    CSceneGraph::SetEditingSystemMode(false);
}

} // namespace
