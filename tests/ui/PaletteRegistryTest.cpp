// The palette set in the settings store and in palette files: keys and
// values as other installations read them, a first read from an empty
// store, an entry that changed kind, and a palette file that names more
// than palettes.

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using orvia::CPaletteRegistry;

AnchorRamp TwoAnchorRamp()
{
    AnchorRamp ramp{};
    ramp[0].SetColor(0x0000FF);
    ramp[0].alpha = 200;
    ramp[0].position = 0.5f;
    ramp[0].inUse = 1;
    ramp[11].SetColor(0x00FF00);
    ramp[11].alpha = 255;
    ramp[11].position = 1.0f;
    ramp[11].tie = 1;
    ramp[11].inUse = 1;
    return ramp;
}

TEST(PaletteRegistry, PalettesAreStoredUnderTheirKeysAndReadBack)
{
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    CPaletteRegistry registry(store);
    ROVUColorGradient written;
    ASSERT_TRUE(written.SetPaletteEntryColor(0, 3, 0x123456, 128));
    const AnchorRamp ramp = TwoAnchorRamp();
    ASSERT_TRUE(written.SetPaletteEntryAnchors(1, 15, ramp.data()));
    ASSERT_TRUE(written.SetPaletteEntryColor(6, 0, 0xABCDEF, 10));
    EXPECT_TRUE(registry.ProcessAllPalettes(written, false));

    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Face\\Entry03"), QStringLiteral("bSolidColor"), 9), 1u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Face\\Entry03"), QStringLiteral("RGBcolor"), 0), 0x123456u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Face\\Entry03"), QStringLiteral("Transp"), 0), 128u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Edge\\Entry15"), QStringLiteral("bSolidColor"), 9), 0u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor00"), QStringLiteral("Percentage"), 0),
              500u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor11"), QStringLiteral("bColor2Buddy"), 0),
              1u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Palette 7\\Entry00"), QStringLiteral("RGBcolor"), 0), 0xABCDEFu);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Palettes\\Face\\Entry16"))) << "the custom entry is never stored";

    ROVUColorGradient read;
    EXPECT_TRUE(registry.ProcessAllPalettes(read, true));
    EXPECT_EQ(read.GetEntry(0, 3)->color, 0x123456u);
    EXPECT_EQ(read.GetEntry(0, 3)->alpha, 128);
    ASSERT_FALSE(read.GetEntry(1, 15)->solid);
    EXPECT_TRUE(SameRamp(read.GetEntry(1, 15)->anchors.data(), ramp.data()));
    EXPECT_EQ(read.GetEntry(6, 0)->color, 0xABCDEFu);

    // A percentage is read as an unsigned number of thousandths: 500 is the
    // middle, 1000 the far end, and the largest word is not held at 1.0 nor
    // taken as negative; a position of 0.4999 is written as 499 (truncated).
    store.SetDword(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor11"), QStringLiteral("Percentage"), 4294967295u);
    store.SetDword(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor10"), QStringLiteral("Percentage"), 500u);
    store.SetDword(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor09"), QStringLiteral("Percentage"), 1000u);
    registry.ProcessAllPalettes(read, true);
    EXPECT_FLOAT_EQ(read.GetEntry(1, 15)->anchors[11].position, 4294967.295f);
    EXPECT_FLOAT_EQ(read.GetEntry(1, 15)->anchors[10].position, 0.5f);
    EXPECT_FLOAT_EQ(read.GetEntry(1, 15)->anchors[9].position, 1.0f);
    AnchorRamp nearHalf = ramp;
    nearHalf[4].position = 0.4999f;
    ASSERT_TRUE(written.SetPaletteEntryAnchors(2, 1, nearHalf.data()));
    registry.ProcessAllPalettes(written, false);
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Palette 3\\Entry01\\Anchor04"), QStringLiteral("Percentage"), 0),
              499u);

    // A gradient saved later as a solid colour keeps its anchor keys, and
    // reads back solid.
    ASSERT_TRUE(written.SetPaletteEntryColor(1, 15, 0x00FFFF, 255));
    registry.ProcessAllPalettes(written, false);
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Palettes\\Edge\\Entry15\\Anchor11")));
    registry.ProcessAllPalettes(read, true);
    EXPECT_TRUE(read.GetEntry(1, 15)->solid);
    EXPECT_EQ(read.GetEntry(1, 15)->color, 0x00FFFFu);
}

// The "Palettes" key exported as a .reg file, as other installations
// exchange it; a file that lacks the last entry of the last palette reads
// every other entry but answers false.
TEST(PaletteRegistry, AnExportedFileHoldsTheTreeAndOneLackingItsLastEntryReadsFalse)
{
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    CPaletteRegistry registry(store);
    ROVUColorGradient written;
    ASSERT_TRUE(written.SetPaletteEntryColor(0, 3, 0x123456, 128));
    const AnchorRamp ramp = TwoAnchorRamp();
    ASSERT_TRUE(written.SetPaletteEntryAnchors(1, 15, ramp.data()));
    ASSERT_TRUE(registry.ProcessAllPalettes(written, false));
    const std::string file = dir.file("palettes.reg");
    ASSERT_TRUE(store.ExportKey(QStringLiteral("Palettes"), file));
    QFile exported(QString::fromStdString(file));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    QString plain = QString::fromUtf8(exported.readAll());
    exported.close();
    plain.remove(QLatin1Char('\r'));
    const QString root = QStringLiteral("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Palettes");
    for (const QString& line : {
             root + QStringLiteral("\\Face\\Entry03]\n\"bSolidColor\"=dword:00000001\n\"RGBcolor\"=dword:00123456\n"
                                   "\"Transp\"=dword:00000080\n"),
             root + QStringLiteral("\\Edge\\Entry15]\n\"bSolidColor\"=dword:00000000\n"),
             root + QStringLiteral("\\Edge\\Entry15\\Anchor00]\n\"AnchorColor\"=dword:000000ff\n"
                                   "\"AnchorTransp\"=dword:000000c8\n\"Percentage\"=dword:000001f4\n"
                                   "\"bColor2Buddy\"=dword:00000000\n\"bOn\"=dword:00000001\n"),
             root + QStringLiteral("\\Palette 7\\Entry15]\n"),
         }) {
        EXPECT_TRUE(plain.contains(line)) << line.toStdString();
    }
    EXPECT_FALSE(plain.contains(QStringLiteral("Palette 2]"))) << "there is no Palette 1 or Palette 2";

    // Read back into another store; then without Palette 7's Entry15.
    {
        CRegistryStore other(dir.file("other.reg"));
        CPaletteRegistry reader(other);
        ASSERT_TRUE(reader.ImportPaletteFile(QString::fromStdString(file)));
        ROVUColorGradient read;
        EXPECT_TRUE(reader.ProcessAllPalettes(read, true));
        EXPECT_EQ(read.GetEntry(0, 3)->color, 0x123456u);
    }
    // The key goes with its anchor keys (the preset is a gradient).
    QString lacking = plain;
    const QString lastEntry = root + QStringLiteral("\\Palette 7\\Entry15");
    for (qsizetype cut = lacking.indexOf(lastEntry); cut >= 0; cut = lacking.indexOf(lastEntry)) {
        const qsizetype next = lacking.indexOf(QStringLiteral("\n["), cut + 1);
        lacking.remove(cut, next < 0 ? lacking.size() - cut : next + 1 - cut);
    }
    const std::string damaged = dir.file("lacking.reg");
    {
        QFile out(QString::fromStdString(damaged));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lacking.toUtf8());
    }
    CRegistryStore third(dir.file("third.reg"));
    CPaletteRegistry recalled(third);
    ASSERT_TRUE(recalled.ImportPaletteFile(QString::fromStdString(damaged)));
    ROVUColorGradient read;
    EXPECT_FALSE(recalled.ProcessAllPalettes(read, true));
    EXPECT_EQ(read.GetEntry(0, 3)->color, 0x123456u) << "the other palettes were read";
    EXPECT_FALSE(read.GetEntry(1, 15)->solid);
}

TEST(PaletteRegistry, AFirstReadCreatesTheEntriesAndChangesNothing)
{
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    CPaletteRegistry registry(store);
    ROVUColorGradient palettes;
    const ROVUColorGradient presets;
    EXPECT_FALSE(registry.ProcessAllPalettes(palettes, true));
    for (const char* key : {"Face", "Edge", "Palette 3", "Palette 4", "Palette 5", "Palette 6", "Palette 7"})
        EXPECT_TRUE(store.KeyExists(QStringLiteral("Palettes\\%1\\Entry15").arg(QString::fromLatin1(key)))) << key;
    for (int32_t palette = 0; palette < CPaletteRegistry::kPalettes; ++palette) {
        for (int32_t entry = 0; entry < CPaletteRegistry::kStoredEntries; ++entry) {
            EXPECT_EQ(palettes.GetEntry(palette, entry)->color, presets.GetEntry(palette, entry)->color);
            EXPECT_EQ(palettes.GetEntry(palette, entry)->solid, presets.GetEntry(palette, entry)->solid);
        }
    }
    // Empty entry keys read again leave the entries as they are.
    EXPECT_FALSE(registry.ProcessAllPalettes(palettes, true));
    EXPECT_EQ(palettes.GetEntry(0, 0)->color, presets.GetEntry(0, 0)->color);
}

TEST(PaletteRegistry, APaletteFileBringsOnlyItsPalettes)
{
    orvia::test::TempDir dir;
    const std::string file = dir.file("palettes.reg");
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Palettes\\Face\\Entry02]\r\n"
                  "\"bSolidColor\"=dword:00000001\r\n\"RGBcolor\"=dword:00112233\r\n\"Transp\"=dword:000000ff\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
                  "\"MESSAGE DIRECTORY\"=\"/elsewhere\"\r\n\r\n");
    }
    CRegistryStore store(dir.file("settings.reg"));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGE DIRECTORY"), QStringLiteral("/messages"));
    CPaletteRegistry registry(store);
    ASSERT_TRUE(registry.ImportPaletteFile(QString::fromStdString(file)));
    EXPECT_EQ(store.GetDword(QStringLiteral("Palettes\\Face\\Entry02"), QStringLiteral("RGBcolor"), 0), 0x112233u);
    EXPECT_EQ(store.GetString(QStringLiteral("Preference"), QStringLiteral("MESSAGE DIRECTORY")),
              QStringLiteral("/messages"));
    ROVUColorGradient palettes;
    registry.ProcessAllPalettes(palettes, true);
    EXPECT_EQ(palettes.GetEntry(0, 2)->color, 0x112233u);

    EXPECT_FALSE(registry.ImportPaletteFile(QString::fromStdString(dir.file("missing.reg"))));
    const std::string other = dir.file("other.reg");
    {
        QFile out(QString::fromStdString(other));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n\"X\"=dword:00000001\r\n");
    }
    EXPECT_FALSE(registry.ImportPaletteFile(QString::fromStdString(other))) << "no palettes in it";
    EXPECT_FALSE(store.GetValue(QStringLiteral("Preference"), QStringLiteral("X")).has_value());
}

} // namespace
