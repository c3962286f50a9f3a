// Auto-spacing groups: the fitting step (shrinking the spacing, hiding from
// the end, overflowing at the minimum), alignment, the layout results, the
// settings' rules and the group record.

#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/SpacingLayout.h"
#include "platform/archive/ArchiveException.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvia::CSpacingLayout;
using orvia::SpacingRect;

// Entries of one size stacked along the axis from (0, 0): vertical entries
// go downward, the stored (negative) spacing is the gap's negation.
class StackedEntries : public orvia::ISpacingEntries
{
public:
    StackedEntries(int32_t count, double size, bool vertical) : m_size(size), m_vertical(vertical)
    {
        for (int32_t i = 0; i < count; ++i)
            names.push_back("Bullet Item " + std::to_string(i + 1));
    }
    int32_t Count() const override { return static_cast<int32_t>(names.size()); }
    void ApplySpacing(double spacing) override
    {
        m_spacing = spacing;
        applied.push_back(spacing);
    }
    SpacingRect Measure() override
    {
        const double n = static_cast<double>(names.size());
        const double gap = m_vertical ? -m_spacing : m_spacing;
        const double extent = n == 0 ? 0.0 : n * m_size + (n - 1) * gap;
        return m_vertical ? SpacingRect{0.0, 50.0, -extent, 0.0} : SpacingRect{0.0, extent, -50.0, 0.0};
    }
    std::string HideLast() override
    {
        std::string last = names.back();
        names.pop_back();
        hidden.push_back(last);
        return last;
    }

    std::vector<std::string> names;
    std::vector<std::string> hidden;
    std::vector<double> applied;

private:
    double m_size;
    bool m_vertical;
    double m_spacing = 0.0;
};

CSpacingLayout::Settings Vertical(double defaultSpacing, double minimum, bool overflow, int32_t alignment = 4)
{
    CSpacingLayout::Settings s;
    s.vertical = true;
    s.alignment = alignment;
    s.defaultSpacing = defaultSpacing;
    s.minimumSpacing = minimum;
    s.allowOverflow = overflow;
    s.name = "Bullets";
    return s;
}

TEST(SpacingLayout, AVerticalGroupShrinksItsSpacingToFit)
{
    StackedEntries entries(3, 20.0, true);  // 80 high at a gap of 10
    const SpacingRect area{0.0, 50.0, -74.0, 0.0};
    double offset = 0.0;
    double spacing = 0.0;
    std::vector<std::string> lines;
    const int32_t result = CSpacingLayout::Run(Vertical(-10.0, -4.0, true), area, entries, &offset, &spacing,
                                               [&](int32_t, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(spacing, -7.0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Adjusting spacing for \"Bullets\" to -7.000000"), lines.end());
    EXPECT_DOUBLE_EQ(offset, 0.0);  // aligned to the top
}

TEST(SpacingLayout, ResultsOfTheLayout)
{
    struct Case
    {
        int32_t count;
        double areaHeight;
        bool overflow;
        int32_t alignment;
        int32_t result;
        std::size_t hidden;
    } cases[] = {
        {3, 80.0, true, 4, 0, 0},           // fits as it is
        {3, 79.9999, true, 4, 0, 0},        // within the tolerance
        {5, 60.0, true, 4, 0x44, 0},        // overflows at the minimum
        {5, 60.0, false, 4, 0x44, 3},       // hides from the end
        {1, 5.0, false, 4, 0, 0},           // one entry is never compressed
        {3, 80.0, true, 7, 87, 0},          // alignment 7 is refused
        {3, 80.0, true, 1, 87, 0},          // a horizontal code on a vertical group
        {0, 80.0, true, 4, 0x10D2, 0},      // no content
        {3, 0.0, true, 4, 0x10D2, 0},       // no area
    };
    for (const Case& c : cases) {
        StackedEntries entries(c.count, 20.0, true);
        const SpacingRect area{0.0, c.areaHeight == 0.0 ? 0.0 : 50.0, -c.areaHeight, 0.0};
        double offset = 0.0;
        double spacing = 0.0;
        EXPECT_EQ(CSpacingLayout::Run(Vertical(-10.0, -4.0, c.overflow, c.alignment), area, entries, &offset, &spacing),
                  c.result)
            << c.count << " " << c.areaHeight << " " << c.alignment;
        EXPECT_EQ(entries.hidden.size(), c.hidden) << c.count << " " << c.areaHeight;
    }
}

TEST(SpacingLayout, HiddenEntriesGoFromTheEnd)
{
    StackedEntries entries(5, 20.0, true);
    double offset = 0.0;
    double spacing = 0.0;
    ASSERT_EQ(CSpacingLayout::Run(Vertical(-10.0, -4.0, false), SpacingRect{0.0, 50.0, -60.0, 0.0}, entries, &offset,
                                  &spacing),
              0x44);
    EXPECT_EQ(entries.hidden, (std::vector<std::string>{"Bullet Item 5", "Bullet Item 4", "Bullet Item 3"}));
    EXPECT_EQ(entries.names.size(), 2u);
}

TEST(SpacingLayout, OverflowStopsAtTheMinimum)
{
    StackedEntries entries(5, 20.0, true);
    double offset = 0.0;
    double spacing = 0.0;
    ASSERT_EQ(CSpacingLayout::Run(Vertical(-10.0, -4.0, true), SpacingRect{0.0, 50.0, -60.0, 0.0}, entries, &offset,
                                  &spacing),
              0x44);
    EXPECT_DOUBLE_EQ(spacing, -4.0);
    EXPECT_TRUE(entries.hidden.empty());
}

TEST(SpacingLayout, AlignmentOffsets)
{
    const SpacingRect area{100.0, 300.0, -200.0, -20.0};
    const SpacingRect content{0.0, 50.0, -80.0, 0.0};
    struct Case { bool vertical; int32_t alignment; double offset; } cases[] = {
        {false, 0, 100.0}, {false, 1, 175.0}, {false, 2, 250.0},
        {true, 4, -20.0}, {true, 5, -70.0}, {true, 6, -120.0},
    };
    for (const Case& c : cases) {
        double offset = 0.0;
        ASSERT_TRUE(CSpacingLayout::AlignmentOffset(c.vertical, c.alignment, area, content, &offset));
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.alignment;
    }
    double offset = 0.0;
    EXPECT_FALSE(CSpacingLayout::AlignmentOffset(false, 3, area, content, &offset));
    EXPECT_FALSE(CSpacingLayout::AlignmentOffset(true, 7, area, content, &offset));
}

TEST(AutoSpacingGroup, SettingsKeepTheDefaultWithinTheMinimum)
{
    CAutoSpacingPrimitive group;
    EXPECT_EQ(group.GetTypeId(), orvia::ptype::AutoSpacingGroup);
    EXPECT_EQ(group.GetEntryBaseName(), QStringLiteral("Bullet Item"));
    group.SetVertical(false);
    EXPECT_EQ(group.GetAlignment(), CAutoSpacingPrimitive::kLeft);
    group.SetMinimumSpacing(5.0);
    group.SetDefaultSpacing(3.0);
    EXPECT_DOUBLE_EQ(group.GetMinimumSpacing(), 3.0);
    group.SetMinimumSpacing(8.0);
    EXPECT_DOUBLE_EQ(group.GetDefaultSpacing(), 8.0);
    group.SetVertical(true);
    EXPECT_EQ(group.GetAlignment(), CAutoSpacingPrimitive::kTop);
    group.SetDefaultSpacing(-10.0);
    group.SetMinimumSpacing(-4.0);
    EXPECT_DOUBLE_EQ(group.GetDefaultSpacing(), -10.0);
    group.SetDefaultSpacing(-2.0);
    EXPECT_DOUBLE_EQ(group.GetMinimumSpacing(), -2.0);
}

TEST(AutoSpacingGroup, LayoutSavesThePositionAndPlacesTheGroup)
{
    CAutoSpacingPrimitive group;
    group.SetDefaultSpacing(-10.0);
    group.SetMinimumSpacing(-4.0);
    StackedEntries entries(3, 20.0, true);
    double position = 0.0;
    EXPECT_EQ(group.UpdateLayout(entries, SpacingRect{0.0, 50.0, -74.0, 0.0}, 12.5, &position), 0);
    EXPECT_DOUBLE_EQ(group.GetSavedY(), 12.5);
    EXPECT_DOUBLE_EQ(group.GetCurrentSpacing(), -7.0);
    EXPECT_DOUBLE_EQ(position, 0.0);
}

TEST(AutoSpacingGroup, DraggingAHandleMovesItsEdges)
{
    CAutoSpacingPrimitive group;
    group.SetRegionBounds(10.0, 110.0, 20.0, 220.0);
    group.SetDragHandle(400);
    group.DragRegionHandle(5.0, 3.0);
    EXPECT_EQ(group.GetRegionBounds(), (std::array<double, 4>{10.0, 115.0, 17.0, 220.0}));
    group.SetDragHandle(406);
    group.DragRegionHandle(-2.0, 4.0);
    EXPECT_EQ(group.GetRegionBounds(), (std::array<double, 4>{8.0, 115.0, 17.0, 216.0}));
    EXPECT_EQ(CAutoSpacingPrimitive::DefaultRegion(720, 480), (std::array<double, 4>{36.0, 684.0, 24.0, 456.0}));
}

TEST(AutoSpacingGroup, RecordsRoundTripAndVersionOneDefaults)
{
    orvia::RegisterClockFlipbookAndSpacingPrimitives();
    CAutoSpacingPrimitive group;
    group.SetVertical(false);
    group.SetAlignment(CAutoSpacingPrimitive::kRight);
    group.SetMinimumSpacing(2.0);
    group.SetDefaultSpacing(6.0);
    group.SetRegionBounds(1.0, 2.0, 3.0, 4.0);
    group.SetBulletSource(0, QStringLiteral("/art/point.png"), 1);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { group.Serialize(ar); });
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::AutoSpacingGroup);
    auto* loaded = dynamic_cast<CAutoSpacingPrimitive*>(made.get());
    ASSERT_NE(loaded, nullptr);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    EXPECT_FALSE(loaded->IsVertical());
    EXPECT_EQ(loaded->GetAlignment(), CAutoSpacingPrimitive::kRight);
    EXPECT_DOUBLE_EQ(loaded->GetDefaultSpacing(), 6.0);
    EXPECT_DOUBLE_EQ(loaded->GetMinimumSpacing(), 2.0);
    EXPECT_EQ(loaded->GetRegionBounds(), (std::array<double, 4>{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(loaded->GetBulletSource(0), QStringLiteral("/art/point.png"));
    EXPECT_EQ(loaded->GetBulletKind(0), 1);
    EXPECT_EQ(loaded->GetTypeName(), QStringLiteral("Auto Spacing Group"));

    // Version 1: kinds from the sources, a vertical group aligned to the top, saved Y 0.
    CAutoSpacingPrimitive base;
    auto v1 = orvia::test::StoreWith([&](CArchive& ar) { base.CPrimitive::Serialize(ar); });
    auto tail = orvia::test::StoreWith([&](CArchive& ar) {
        ar << int32_t{1} << int32_t{4} << QStringLiteral("p.png") << QString() << QStringLiteral("t.png");
    });
    v1.insert(v1.end(), tail.begin(), tail.end());
    CAutoSpacingPrimitive old;
    orvia::test::LoadWith(v1, [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetBulletKind(0), 1);
    EXPECT_EQ(old.GetBulletKind(1), 0);
    EXPECT_EQ(old.GetBulletKind(2), 1);
    EXPECT_TRUE(old.IsVertical());
    EXPECT_EQ(old.GetAlignment(), 4);
    EXPECT_DOUBLE_EQ(old.GetSavedY(), 0.0);
    EXPECT_TRUE(old.GetAllowOverflow());

    for (std::size_t cut = 1; cut < 40; ++cut) {
        CAutoSpacingPrimitive damaged;
        EXPECT_THROW(orvia::test::LoadWith(orvia::test::RecordBytes(bytes.begin(), bytes.end() - cut),
                                           [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException);
    }
}

} // namespace

#include "objects2d/spacing/SpacingText.h"

namespace {

TEST(SpacingText, ShownWithThreeDecimalsAndNeverNegativeZero)
{
    struct Case { double stored; bool vertical; const char* text; } cases[] = {
        {-7.0, true, "7.000"}, {7.0, false, "7.000"}, {0.0, true, "0.000"}, {-0.0, false, "0.000"},
        {0.0001, true, "0.000"}, {-0.0004, false, "0.000"}, {2.5, true, "-2.500"}, {-0.0005, false, "-0.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvia::ShownSpacingText(c.stored, c.vertical), QString::fromLatin1(c.text)) << c.stored;
}

} // namespace
