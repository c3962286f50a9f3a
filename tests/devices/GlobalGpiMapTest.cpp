// The renderer boards' global GPI assignments: which GPIs take part, what a
// row's flag and file keep, the message a file reads, and the stored form
// under "GlobalGPIs" (value names, deletion when nothing is assigned, values
// of the wrong type).

#include "devices/zarn/GlobalGpiMap.h"
#include "devices/zarn/GlobalGpiControl.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace orvia::test {
namespace {

using devices::CGlobalGpiMap;
using devices::CGlobalGpiControl;

const QString kConfig = QStringLiteral("Zarn Config");
const QString kStored = QStringLiteral("Zarn Config\\GlobalGPIs");

// GPIs 1 to 8 and 17 are connected inputs.
bool TestInput(int32_t gpi)
{
    return (gpi >= 1 && gpi <= 8) || gpi == 17;
}

TEST(GlobalGpiMessage, AFileOfDigitsReadsThatNumberAnythingElseItsText)
{
    struct Case
    {
        const char* file;
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"15", 15},       {"0015", 15},       {"0", 0},
        {"15a", std::nullopt}, {"", std::nullopt},  {" 15", std::nullopt},
        {"-3", std::nullopt},  {"+3", std::nullopt}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"/data/messages/0015.orv", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(CGlobalGpiControl::MessageNumberOf(QString::fromLatin1(c.file)), c.number);
    }
}

TEST(GlobalGpiMapTest, OnlyConnectedInputsTakeAssignments)
{
    CGlobalGpiMap map(&TestInput);
    map.Set(3, 1, QStringLiteral("15"));
    map.Set(9, 1, QStringLiteral("16"));  // an output, or not connected
    map.Set(0, 1, QStringLiteral("17"));
    map.Set(33, 1, QStringLiteral("18"));
    int32_t enabled = 7;
    QString file = QStringLiteral("old");
    EXPECT_FALSE(map.Get(9, enabled, file));
    EXPECT_EQ(enabled, 0) << "the outputs are cleared";
    EXPECT_TRUE(file.isEmpty());
    ASSERT_TRUE(map.Get(3, enabled, file));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(file, QStringLiteral("15"));
    EXPECT_EQ(map.Assignments().size(), 1u);
}

TEST(GlobalGpiMapTest, ATickedEmptyRowIsKeptAnUntickedEmptyRowRemoves)
{
    CGlobalGpiMap map(&TestInput);
    map.Set(2, 1, QString());
    int32_t enabled = 0;
    QString file;
    ASSERT_TRUE(map.Get(2, enabled, file)) << "ticked with no file: kept as enabled";
    EXPECT_EQ(enabled, 1);
    map.Set(2, 0, QStringLiteral("12"));
    ASSERT_TRUE(map.Get(2, enabled, file)) << "unticked with a file: kept";
    EXPECT_EQ(enabled, 0);
    map.Set(2, 0, QString());
    EXPECT_FALSE(map.Get(2, enabled, file)) << "unticked and empty: removed";
}

TEST(GlobalGpiMapTest, AnAssignmentIsEnabledOnlyWhileGlobalGpisAreOn)
{
    CGlobalGpiMap map(&TestInput);
    map.Set(4, 1, QStringLiteral("15"));
    EXPECT_EQ(map.IsEnabled(4), 0);
    map.SetOn(true);
    EXPECT_EQ(map.IsEnabled(4), 1);
    EXPECT_EQ(map.IsEnabled(5), 0) << "no assignment";
}

class GlobalGpiStoreTest : public ::testing::Test
{
protected:
    TempDir folder;
    CRegistryStore store{folder.file("registry.reg")};
};

TEST_F(GlobalGpiStoreTest, GpiThreeIsStoredAsZeroThreeFileAndEnable)
{
    CGlobalGpiMap map(&TestInput);
    map.SetOn(true);
    map.Set(3, 1, QStringLiteral("/messages/news.orv"));
    map.Set(17, 0, QStringLiteral("15"));
    ASSERT_TRUE(map.Save(store, kConfig));
    EXPECT_EQ(store.GetDword(kStored, QStringLiteral("EnableAll"), 9), 1u);
    EXPECT_EQ(store.GetString(kStored, QStringLiteral("03 File")), QStringLiteral("/messages/news.orv"));
    EXPECT_EQ(store.GetDword(kStored, QStringLiteral("03 Enable"), 9), 1u);
    EXPECT_EQ(store.GetString(kStored, QStringLiteral("17 File")), QStringLiteral("15"));
    EXPECT_EQ(store.GetDword(kStored, QStringLiteral("17 Enable"), 9), 0u);

    CGlobalGpiMap read(&TestInput);
    ASSERT_TRUE(read.Load(store, kConfig));
    EXPECT_TRUE(read.AreOn());
    int32_t enabled = 0;
    QString file;
    ASSERT_TRUE(read.Get(17, enabled, file));
    EXPECT_EQ(file, QStringLiteral("15"));
    EXPECT_EQ(read.Assignments().size(), 2u);
}

TEST_F(GlobalGpiStoreTest, SavingWithNoAssignmentDeletesTheSubkeyAndItsSwitch)
{
    store.SetDword(kStored, QStringLiteral("EnableAll"), 1);
    store.SetString(kStored, QStringLiteral("05 File"), QStringLiteral("12"));
    CGlobalGpiMap map(&TestInput);
    map.SetOn(true);
    EXPECT_FALSE(map.Save(store, kConfig));
    EXPECT_FALSE(store.KeyExists(kStored));
}

TEST_F(GlobalGpiStoreTest, MissingOrMistypedValuesReadAsEmptyAndCleared)
{
    CGlobalGpiMap none(&TestInput);
    EXPECT_FALSE(none.Load(store, kConfig)) << "no subkey";

    store.SetString(kStored, QStringLiteral("EnableAll"), QStringLiteral("1"));       // not a DWORD: left as it was
    store.SetDword(kStored, QStringLiteral("01 File"), 15);                            // not a string: empty
    store.SetDword(kStored, QStringLiteral("01 Enable"), 1);
    store.SetString(kStored, QStringLiteral("02 File"), QStringLiteral("22"));
    store.SetString(kStored, QStringLiteral("02 Enable"), QStringLiteral("1"));        // not a DWORD: 0
    store.SetString(kStored, QStringLiteral("03 File"), QString(400, QChar(u'x')));   // longer than a path
    store.SetDword(kStored, QStringLiteral("03 Enable"), 1);
    store.SetString(kStored, QStringLiteral("09 File"), QStringLiteral("9"));          // not an input
    store.SetDword(kStored, QStringLiteral("09 Enable"), 1);
    store.SetBinary(kStored, QStringLiteral("04 File"), {0x31, 0x35});
    CGlobalGpiMap map(&TestInput);
    ASSERT_TRUE(map.Load(store, kConfig));
    EXPECT_FALSE(map.AreOn());
    int32_t enabled = 0;
    QString file;
    ASSERT_TRUE(map.Get(1, enabled, file));
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(file.isEmpty());
    ASSERT_TRUE(map.Get(2, enabled, file));
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(file, QStringLiteral("22"));
    ASSERT_TRUE(map.Get(3, enabled, file));
    EXPECT_EQ(file.size(), CGlobalGpiMap::kMaxStoredFileChars);
    EXPECT_FALSE(map.Get(4, enabled, file));
    EXPECT_FALSE(map.Get(9, enabled, file));
}

TEST_F(GlobalGpiStoreTest, ClosedBoardsNeverSaveOverTheStoredAssignments)
{
    store.SetDword(kStored, QStringLiteral("EnableAll"), 1);
    store.SetString(kStored, QStringLiteral("05 File"), QStringLiteral("12"));
    store.SetDword(kStored, QStringLiteral("05 Enable"), 1);
    CGlobalGpiControl closed(nullptr);
    EXPECT_TRUE(closed.LoadGlobalGPIs(store, kConfig, true));
    EXPECT_TRUE(closed.Map().Assignments().empty()) << "no GPI is an input while the boards are closed";
    EXPECT_FALSE(closed.LoadGlobalGPIs(store, kConfig, false));
    EXPECT_EQ(store.GetString(kStored, QStringLiteral("05 File")), QStringLiteral("12"));
    closed.Shutdown();
}

} // namespace
} // namespace orvia::test
