// Window layout records: reading a record that never existed, the round trip,
// the "Main Frame" fit to the work area, the missing "Visible" value, the
// placement test, the default placements and the order of "save all".

#include "ui/WindowLayout.h"

#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

using orvia::ui::LayoutContext;
using orvia::ui::LayoutRect;
using orvia::ui::LoadWindowLayout;

class WindowLayoutRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* key : {"Main Frame", "Canvas", "Scene Graph", "Key Frame"})
            m_store.DeleteKey(QString::fromLatin1(key));
        m_context.workArea = {0, 0, 1280, 1024};
    }

    void Write(const QString& name, const LayoutRect& rect)
    {
        LayoutRect copy = rect;
        LoadWindowLayout(copy, name, false, nullptr, false, m_context);
    }

    CRegistryStore& m_store = orvia::ServiceOrDefault<CRegistryStore>();
    LayoutContext m_context;
};

TEST_F(WindowLayoutRecord, ARecordThatNeverExistedLeavesAnEmptyKeyAndAnswersFalse)
{
    LayoutRect rect{1, 2, 3, 4};
    int32_t visible = -1;
    EXPECT_FALSE(LoadWindowLayout(rect, QStringLiteral("Canvas"), true, &visible, false, m_context));
    EXPECT_EQ(rect, (LayoutRect{1, 2, 3, 4}));
    EXPECT_TRUE(m_store.KeyExists(QStringLiteral("Canvas")));
    EXPECT_TRUE(m_store.EnumValues(QStringLiteral("Canvas")).isEmpty());
    // Read again: the key exists but holds no record.
    EXPECT_FALSE(LoadWindowLayout(rect, QStringLiteral("Canvas"), true, nullptr, false, m_context));
}

TEST_F(WindowLayoutRecord, SavedRecordsReadBackWithTheirVisibility)
{
    LayoutRect saved{184, 104, 852, 691};
    int32_t hidden = orvia::ui::kShowHidden;
    EXPECT_FALSE(LoadWindowLayout(saved, QStringLiteral("Canvas"), false, &hidden, false, m_context))
        << "saving answers false";
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Canvas"), QStringLiteral("Visible"), 99), 0u);
    LayoutRect read;
    int32_t visible = -1;
    EXPECT_TRUE(LoadWindowLayout(read, QStringLiteral("Canvas"), true, &visible, false, m_context));
    EXPECT_EQ(read, saved);
    EXPECT_EQ(visible, orvia::ui::kShowHidden);
    // Saved without a visibility: written as shown.
    Write(QStringLiteral("Canvas"), saved);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Canvas"), QStringLiteral("Visible"), 99), 5u);
}

TEST_F(WindowLayoutRecord, MissingVisibleReadsAsShownAndTheRecordStaysValid)
{
    Write(QStringLiteral("Scene Graph"), {10, 20, 300, 400});
    m_store.DeleteValue(QStringLiteral("Scene Graph"), QStringLiteral("Visible"));
    LayoutRect read;
    int32_t visible = -1;
    EXPECT_TRUE(LoadWindowLayout(read, QStringLiteral("Scene Graph"), true, &visible, false, m_context));
    EXPECT_EQ(visible, orvia::ui::kShowNormal);
}

TEST_F(WindowLayoutRecord, AMissingCoordinateOrAValueOfAnotherKindMakesItInvalid)
{
    Write(QStringLiteral("Scene Graph"), {10, 20, 300, 400});
    m_store.DeleteValue(QStringLiteral("Scene Graph"), QStringLiteral("Bottom"));
    LayoutRect read{1, 1, 2, 2};
    EXPECT_FALSE(LoadWindowLayout(read, QStringLiteral("Scene Graph"), true, nullptr, false, m_context));
    EXPECT_EQ(read, (LayoutRect{1, 1, 2, 2}));
    m_store.SetString(QStringLiteral("Scene Graph"), QStringLiteral("Bottom"), QStringLiteral("400"));
    EXPECT_FALSE(LoadWindowLayout(read, QStringLiteral("Scene Graph"), true, nullptr, false, m_context));
}

struct MainFrameCase
{
    const char* name;
    LayoutRect stored;
    LayoutRect read;
};

class MainFrameFit : public WindowLayoutRecord, public ::testing::WithParamInterface<MainFrameCase>
{
};

TEST_P(MainFrameFit, TheRecordIsFittedToTheWorkArea)
{
    Write(QStringLiteral("Main Frame"), GetParam().stored);
    LayoutRect read;
    EXPECT_TRUE(LoadWindowLayout(read, QStringLiteral("Main Frame"), true, nullptr, false, m_context));
    EXPECT_EQ(read, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MainFrameFit,
    ::testing::Values(
        MainFrameCase{"fits", {10, 10, 1000, 800}, {10, 10, 1000, 800}},
        // Two pixels of slack on each side of the work area.
        MainFrameCase{"within_slack", {-0, 0, 1282, 1026}, {0, 0, 1282, 1026}},
        MainFrameCase{"too_wide_past_the_area", {0, 0, 1400, 800}, {0, 0, 1280, 1024}},
        MainFrameCase{"negative_left_fits", {-4, 0, 1000, 800}, {0, 0, 1000, 800}},
        MainFrameCase{"too_tall_inside", {0, -200, 800, 900}, {0, 0, 800, 900}}),
    [](const ::testing::TestParamInfo<MainFrameCase>& info) { return std::string(info.param.name); });

TEST_F(WindowLayoutRecord, APlacementTestCanMoveOrRefuseARecord)
{
    Write(QStringLiteral("Key Frame"), {100, -50, 400, 250});
    m_context.placementTest = [](LayoutRect& rect) {
        if (rect.left > 2000)
            return false;
        const int32_t height = rect.Height();
        rect.top = std::max(rect.top, 0);
        rect.bottom = rect.top + height;
        return true;
    };
    LayoutRect read;
    EXPECT_TRUE(LoadWindowLayout(read, QStringLiteral("Key Frame"), true, nullptr, false, m_context));
    EXPECT_EQ(read, (LayoutRect{100, 0, 400, 300}));
    // Skipping the test takes the stored rectangle as it is.
    EXPECT_TRUE(LoadWindowLayout(read, QStringLiteral("Key Frame"), true, nullptr, true, m_context));
    EXPECT_EQ(read, (LayoutRect{100, -50, 400, 250}));

    Write(QStringLiteral("Key Frame"), {3000, 0, 3400, 300});
    LayoutRect kept{1, 2, 3, 4};
    EXPECT_FALSE(LoadWindowLayout(kept, QStringLiteral("Key Frame"), true, nullptr, false, m_context));
    EXPECT_EQ(kept, (LayoutRect{1, 2, 3, 4}));
}

TEST(WindowLayoutDefaults, PlacementTable)
{
    const LayoutRect status{0, 980, 1280, 1004};
    const LayoutRect canvas{184, 104, 852, 691};
    const LayoutRect client{0, 60, 1280, 980};
    using orvia::ui::DefaultPlacement;
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Canvas"), status, canvas, 22, client), (LayoutRect{184, 104, 852, 691}));
    // Room under the canvas: the row starts 5 pixels below it.
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Scene Tree"), status, canvas, 22, client),
              (LayoutRect{5, 696, 5 + 256, 696 + 279}));
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Scene Graph"), status, canvas, 22, client),
              (LayoutRect{266, 696, 266 + 256, 696 + 269}));
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Time Line"), status, canvas, 22, client),
              (LayoutRect{527, 696, 852, 696 + 279}));
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Key Frame"), status, canvas, 22, client),
              (LayoutRect{431, 350, 1280, 980}));
    EXPECT_EQ(DefaultPlacement(QStringLiteral("ITV Event"), status, canvas, 22, client),
              (LayoutRect{572, 65, 756, 611}));
    // Little room: 200 above the status bar, 185 high.
    const LayoutRect tall{184, 104, 852, 900};
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Scene Tree"), status, tall, 22, client),
              (LayoutRect{5, 780, 261, 965}));
    // Without a canvas frame: 200, caption + 10, 600, 600.
    EXPECT_EQ(DefaultPlacement(QStringLiteral("Key Frame"), status, {}, 22, client), (LayoutRect{305, 305, 1280, 980}));
    EXPECT_TRUE(DefaultPlacement(QStringLiteral("Unknown"), status, canvas, 22, client).IsEmpty());
}

TEST(WindowLayoutDefaults, SaveAllOrderAndTheKeysItClearsFirst)
{
    const std::vector<QString> expected = {
        "Main Frame", "Scene Graph", "Canvas",  "Time Line", "Property Sheet", "Playlist", "Browser",   "Key Frame",
        "ITV Event",  "MultiFX Control", "HTML Views", "LE Video Capture", "Squeeze Quick Keys", "Conditional Transition",
        "Scene Tree"};
    EXPECT_EQ(orvia::ui::SaveAllOrder(), expected);
    const std::vector<QString> keys = orvia::ui::ClosableLayoutKeys(2, 1);
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys[8], QStringLiteral("Browser  1"));
    EXPECT_EQ(keys[9], QStringLiteral("Browser  2"));
    EXPECT_EQ(keys[10], QStringLiteral("Playlist  1"));
}

} // namespace

namespace {

TEST(WindowLayoutBounds, ADialogIsKeptWithinReachOfTheScreen)
{
    using orvia::ui::LayoutRect;
    const LayoutRect screen{0, 0, 1280, 1024};
    struct Case
    {
        const char* what;
        LayoutRect rect;
        LayoutRect kept;
        bool moved;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}, false},
        {"right edge left of 40 starts at the left", {-300, 100, 39, 300}, {0, 100, 339, 300}, true},
        {"right edge at 40 stays", {-300, 100, 40, 300}, {-300, 100, 40, 300}, false},
        {"left edge past the right less 40 ends at the right", {1241, 100, 1541, 300}, {980, 100, 1280, 300}, true},
        {"top below the bottom less 40 ends at the bottom", {100, 985, 400, 1185}, {100, 824, 400, 1024}, true},
        {"bottom above 40 starts at the top", {100, -500, 400, 39}, {100, 0, 400, 539}, true},
        {"both directions", {-500, -500, -100, -100}, {0, 0, 400, 400}, true},
    };
    for (const Case& c : cases) {
        LayoutRect rect = c.rect;
        EXPECT_EQ(orvia::ui::KeepRectInBounds(rect, screen), c.moved) << c.what;
        EXPECT_EQ(rect, c.kept) << c.what;
    }
}

} // namespace
