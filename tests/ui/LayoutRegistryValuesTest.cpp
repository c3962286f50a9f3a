// The layout registry blocks: "Total" counters (99 taken, 100 read as 1,
// a missing value kept), strings and checked browser numbers ("AssetSize"
// 2025 and 2029 ignored), the message counter with its older key, the keys
// the layout reset deletes, and the usable-rectangle test of restored
// windows.

#include "ui/LayoutRegistryValues.h"

#include "platform/registry/RegistryStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace layout_registry_values_test {

using namespace orvia::ui;

class LayoutRegistryValues : public ::testing::Test
{
protected:
    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("registry.reg")};
};

TEST_F(LayoutRegistryValues, TotalsBelowAHundredAreTakenLargerOnesReadAsOne)
{
    struct Case
    {
        uint32_t stored;
        int32_t read;
    };
    const Case cases[] = {{0, 0}, {7, 7}, {99, 99}, {100, 1}, {4000000000u, 1}};
    for (const Case& c : cases) {
        m_store.CreateKey(QStringLiteral("Total Browser"));
        m_store.SetDword(QStringLiteral("Total Browser"), QStringLiteral("Total"), c.stored);
        int32_t value = -5;
        ReadWriteTotal(m_store, value, QStringLiteral("Total Browser"), true);
        EXPECT_EQ(value, c.read) << c.stored;
    }
}

TEST_F(LayoutRegistryValues, TotalsWriteAndAMissingValueKeepsTheCallers)
{
    int32_t value = 3;
    // A key made by the read takes the caller's value.
    ReadWriteTotal(m_store, value, QStringLiteral("Total Playlist"), true);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Total Playlist"), QStringLiteral("Total"), 0), 3u);
    m_store.CreateKey(QStringLiteral("Empty"));
    value = 8;
    ReadWriteTotal(m_store, value, QStringLiteral("Empty"), true);
    EXPECT_EQ(value, 8);
    value = 12;
    ReadWriteTotal(m_store, value, QStringLiteral("Empty"), false);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Empty"), QStringLiteral("Total"), 0), 12u);
}

TEST_F(LayoutRegistryValues, StringsReadOnlyFromAnExistingKey)
{
    QString text = QStringLiteral("Fonts");
    EXPECT_FALSE(ReadWriteRegistryString(m_store, QStringLiteral("FontDSN"), text, QStringLiteral("Browser  1"), true));
    EXPECT_EQ(text, QStringLiteral("Fonts"));
    EXPECT_FALSE(ReadWriteRegistryString(m_store, QStringLiteral("FontDSN"), text, QStringLiteral("Browser  1"), false));
    QString read;
    EXPECT_TRUE(ReadWriteRegistryString(m_store, QStringLiteral("FontDSN"), read, QStringLiteral("Browser  1"), true));
    EXPECT_EQ(read, QStringLiteral("Fonts"));
}

TEST_F(LayoutRegistryValues, BrowserNumbersOutsideTheirRangesAreIgnored)
{
    struct Case
    {
        const char* name;
        int32_t stored;
        bool taken;
    };
    const Case cases[] = {
        {"AssetSize", 2025, false}, {"AssetSize", 2026, true}, {"AssetSize", 2028, true}, {"AssetSize", 2029, false},
        {"AssetType", 6, true},     {"AssetType", 7, false},   {"ViewType", 2, true},     {"ViewType", 3, false},
        {"Other", 1, false},
    };
    const QString key = QStringLiteral("Browser  2");
    for (const Case& c : cases) {
        int32_t number = c.stored;
        EXPECT_FALSE(ReadWriteAssetValue(m_store, QString::fromLatin1(c.name), key, number, false));
        number = -1;
        EXPECT_EQ(ReadWriteAssetValue(m_store, QString::fromLatin1(c.name), key, number, true), c.taken)
            << c.name << " " << c.stored;
        EXPECT_EQ(number, c.taken ? c.stored : -1) << c.name << " " << c.stored;
    }
}

TEST_F(LayoutRegistryValues, TheOldMessageCounterWidthIsReadOnceThenSavedUnderTheNewKey)
{
    m_store.CreateKey(QStringLiteral("MessageNumTBWidth"));
    m_store.SetDword(QStringLiteral("MessageNumTBWidth"), QStringLiteral("WIDTH"), 144);
    MessageCounterBox box{80, 0x0000FFu};
    LoadSaveMessageCounter(m_store, box, false);
    EXPECT_EQ(box.width, 144);
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("MessageNumTBWidth")));
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Message Counter"), QStringLiteral("WIDTH"), 0), 144u);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Message Counter"), QStringLiteral("TextColor"), 0), 0x0000FFu);
    // A later load reads the new key; a save writes the box.
    MessageCounterBox later{10, 0};
    LoadSaveMessageCounter(m_store, later, false);
    EXPECT_EQ(later.width, 144);
    EXPECT_EQ(later.textColour, 0x0000FFu);
    later.width = 200;
    LoadSaveMessageCounter(m_store, later, true);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Message Counter"), QStringLiteral("WIDTH"), 0), 200u);
}

TEST_F(LayoutRegistryValues, TheResetDeletesTheDockingAndNumberedWindowKeys)
{
    for (const char* key : {"Scene Graph", "Key Frame", "Browser  1", "Browser  2", "Playlist  1", "Main Frame"})
        m_store.CreateKey(QString::fromLatin1(key));
    int32_t browsers = 1;
    ReadWriteTotal(m_store, browsers, QStringLiteral("Total Browser"), false);
    int32_t playlists = 1;
    ReadWriteTotal(m_store, playlists, QStringLiteral("Total Playlist"), false);
    ResetWindowLayout(m_store);
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Scene Graph")));
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Key Frame")));
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Browser  1")));
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Playlist  1")));
    // Beyond the saved total, and the main frame's own record, stay.
    EXPECT_TRUE(m_store.KeyExists(QStringLiteral("Browser  2")));
    EXPECT_TRUE(m_store.KeyExists(QStringLiteral("Main Frame")));
}

TEST(LayoutSavedRect, RestoredRectanglesMustShowInTheChildArea)
{
    SavedRectFrame frame;
    frame.mdiClientTop = 100;
    frame.area = {0, 100, 800, 700};
    frame.captionHeight = 20;
    struct Case
    {
        LayoutRect rect;
        bool usable;
        LayoutRect after;
    };
    const Case cases[] = {
        {{10, 120, 210, 320}, true, {10, 120, 210, 320}},
        {{10, 50, 210, 250}, true, {10, 100, 210, 300}},     // moved down under the area's top
        {{10, 120, 10, 320}, false, {10, 120, 10, 320}},     // empty
        {{0, 120, 900, 320}, false, {0, 120, 900, 320}},     // wider than the area
        {{-101, 120, -1, 320}, false, {-101, 120, -1, 320}}, // no top corner inside
        {{-100, 120, 20, 320}, true, {-100, 120, 20, 320}},  // its top right corner inside
    };
    for (const Case& c : cases) {
        LayoutRect rect = c.rect;
        EXPECT_EQ(IsSavedRectUsable(rect, frame), c.usable) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(rect, c.after);
    }
    // Minimised, a rectangle that fits is kept wherever it lies.
    frame.minimised = true;
    LayoutRect aside{-101, 120, -1, 320};
    EXPECT_TRUE(IsSavedRectUsable(aside, frame));
    SavedRectFrame windowless;
    windowless.hasWindow = false;
    LayoutRect any{};
    EXPECT_TRUE(IsSavedRectUsable(any, windowless));
}

} // namespace layout_registry_values_test
