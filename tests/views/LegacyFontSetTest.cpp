#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"
#include "support/TempDir.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "views/legacy/VnxFontSet.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace orvia::legacy;

void PutBe16(QByteArray& bytes, uint32_t value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

void PutBe32(QByteArray& bytes, uint32_t value)
{
    PutBe16(bytes, value >> 16);
    PutBe16(bytes, value & 0xFFFF);
}

// A legacy font of `codes` characters 8 pixels wide, each its own glyph.
QByteArray FontBytes(const QByteArray& name, uint32_t codes = 4, uint32_t height = 10, bool palette = true)
{
    QByteArray bytes;
    PutBe32(bytes, 500);
    PutBe32(bytes, 0xFFFFFFFF);
    bytes.append(name.left(59));
    bytes.append(60 - std::min<qsizetype>(name.size(), 59), '\0');
    bytes.append(68, '\0');
    PutBe16(bytes, codes);
    PutBe16(bytes, height);
    PutBe16(bytes, palette ? 257 : 0);
    PutBe16(bytes, 0);
    for (uint32_t code = 0; code < codes; ++code) {
        bytes.append(static_cast<char>(code == 1 ? 0xAA : 0));
        bytes.append(static_cast<char>(8));
        PutBe32(bytes, code * height);
        bytes.append(4, '\0');
    }
    PutBe32(bytes, codes * height);
    bytes.append(static_cast<qsizetype>(codes * height), '\x5A');
    for (uint32_t i = 0; palette && i < 257; ++i)
        PutBe32(bytes, i);
    return bytes;
}

std::unique_ptr<VnxFontData> Parse(const QByteArray& bytes, QString* error)
{
    return ParseVnxFont(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), error);
}

class LegacyFontSetTest : public ::testing::Test
{
protected:
    QString WriteFont(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(m_dir.path()) + QLatin1Char('/') + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    orvia::test::TempDir m_dir;
    CVnxFontSet m_set;
};

TEST(LegacyFontFile, ReadsItsTableBitmapsAndPalette)
{
    QString error;
    const auto font = Parse(FontBytes("Headline"), &error);
    ASSERT_TRUE(font) << error.toStdString();
    EXPECT_EQ(font->name, QStringLiteral("Headline"));
    EXPECT_EQ(font->characters.size(), 4u);
    EXPECT_TRUE(font->IsLowered(1));
    EXPECT_FALSE(font->IsLowered(2));
    EXPECT_EQ(font->palette.size(), 257u);
    EXPECT_EQ(font->bitmapFont.charFlags[1], 0xAA);
    EXPECT_NE(font->bitmapFont.dib, nullptr);
    EXPECT_EQ(font->logFont.lfCharSet, 255);
}

TEST(LegacyFontFile, DamagedFilesAreRefused)
{
    const QByteArray good = FontBytes("F");
    QByteArray wideGlyph = good;
    wideGlyph[144 + 1] = 65;
    QByteArray outside = good;
    outside[144 + 5] = 120;   // the first glyph's offset past the bitmaps
    QByteArray noCodes = good;
    noCodes[137] = 0;
    QByteArray tag = good;
    tag[3] = 0x01;
    const std::pair<const char*, QByteArray> cases[] = {
        {"short", good.left(100)},
        {"cut table", good.left(150)},
        {"cut bitmaps", good.left(144 + 40 + 10)},
        {"cut palette", good.left(good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"too wide", wideGlyph},
        {"glyph outside", outside},
        {"no characters", noCodes},
        {"another tag", tag},
    };
    for (const auto& [name, bytes] : cases) {
        QString error;
        EXPECT_FALSE(Parse(bytes, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST_F(LegacyFontSetTest, LoadedSlotsHaveTheirNumberAndDisplayName)
{
    const QString path = WriteFont(QStringLiteral("HEAD.123"), FontBytes("Headline with a rather long name"));
    m_set.LoadSlot(3, path, false);
    ASSERT_NE(m_set.Font(3), nullptr);
    EXPECT_EQ(m_set.Font(3)->FontNumber(), 123u);
    EXPECT_EQ(m_set.Font(3)->displayName, QStringLiteral("Varanox! (3) Headline with a ra"));
    EXPECT_EQ(m_set.Font(3)->displayName.size(), 31);
    EXPECT_TRUE(orvia::IsLegacyMachineFontLoaded(&m_set, path.toUpper()));
    EXPECT_TRUE(orvia::IsLegacyMachineFontLoaded(&m_set, QStringLiteral("Varanox! (3) Headline")));
    EXPECT_FALSE(orvia::IsLegacyMachineFontLoaded(&m_set, QStringLiteral("Varanox! (4) other")));
    EXPECT_FALSE(orvia::IsLegacyMachineFontLoaded(&m_set, QStringLiteral("Varanox! (20) big")));
    EXPECT_EQ(m_set.Palette()[256], 256u);
}

TEST_F(LegacyFontSetTest, AnUnreadableFileNamesAnEmptySlot)
{
    const QString path = WriteFont(QStringLiteral("BAD.7"), QByteArray("not a font"));
    m_set.LoadSlot(0, path, false);
    EXPECT_EQ(m_set.Font(0), nullptr);
    EXPECT_EQ(m_set.FontName(0), path);
    EXPECT_FALSE(orvia::IsLegacyMachineFontLoaded(&m_set, path));
    m_set.LoadSlot(0, QString(), false);
    EXPECT_TRUE(m_set.FontName(0).isEmpty());
}

TEST_F(LegacyFontSetTest, ALoadedSlotGivenItsOwnNameOnlyNotifies)
{
    int notices = 0;
    orvia::MessageReceiver window([&](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) {
        notices += message == orvia::msg::UWM_LEGACY_FONTS_CHANGED ? 1 : 0;
        return intptr_t{0};
    });
    m_set.RegisterWindow(window);
    const QString path = WriteFont(QStringLiteral("A.1"), FontBytes("A"));
    m_set.LoadSlot(1, path, false);
    const VnxFontData* first = m_set.Font(1);
    ASSERT_NE(first, nullptr);
    // The file changes on disk, but the same name reads nothing.
    WriteFont(QStringLiteral("A.1"), QByteArray("gone"));
    m_set.LoadSlot(1, path, true);
    EXPECT_EQ(m_set.Font(1), first);
    EXPECT_EQ(notices, 1);
    m_set.UnregisterWindow(window);
    m_set.NotifyWindows();
    EXPECT_EQ(notices, 1);
}

TEST_F(LegacyFontSetTest, ADestroyedWindowIsSkipped)
{
    int notices = 0;
    auto gone = std::make_unique<orvia::MessageReceiver>(
        [&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) { return intptr_t{++notices}; });
    orvia::MessageReceiver kept([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) {
        return intptr_t{++notices};
    });
    m_set.RegisterWindow(*gone);
    m_set.RegisterWindow(kept);
    gone.reset();
    m_set.NotifyWindows();
    EXPECT_EQ(notices, 1);
}

TEST_F(LegacyFontSetTest, RelativeNamesComeFromTheFontFolder)
{
    WriteFont(QStringLiteral("B.2"), FontBytes("B"));
    m_set.SetFontFolder(QString::fromStdString(m_dir.path()));
    m_set.SetFont(5, QStringLiteral("B.2"));
    EXPECT_NE(m_set.Font(5), nullptr);
    EXPECT_TRUE(m_set.IsFontSlotLoaded(5));
    EXPECT_NE(m_set.GetBitmapFont(5), nullptr);
    EXPECT_FALSE(m_set.HasSpecialChar(5, 0));
    EXPECT_TRUE(m_set.HasSpecialChar(5, 1));
}

} // namespace
