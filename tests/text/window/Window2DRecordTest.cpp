// The text window record: the version-20 window block byte for byte against
// the documented layout and its fixture, load followed by store giving the
// same bytes, every version gate, legacy fonts, text effects, and damaged or
// foreign records refused with the archive exception.

#include "text/window/TextWindowTestSupport.h"

#include "platform/archive/ArchiveException.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>

namespace {

using orvia::test::Builder;
using orvia::test::Bytes;
using orvia::test::LoadRecord;
using orvia::test::ScopedHost;
using orvia::test::StoreBase;
using orvia::test::StoreEngine;
using orvia::test::StoreRecord;
using Rect32 = orvia::engine2d::Rect32;

const char* const kFixture = "text/window/crawl-v20-block.bin";

// A crawl with every window-block field set to something of its own.
void Configure(CWindow2D& window)
{
    window.SetName(QStringLiteral("Headline"));
    window.SetWindowRect({4, 6, 504, 256});
    window.SetSize(500, 250);
    window.SetCanvasRect({10, 20, 510, 270});
    window.SetTextRect({2, 3, 498, 247});
    window.SetCaptionRect({10, 2, 510, 18});
    window.SetScissor({11, 12, 480, 230});
    window.SetSpare({77, -88});
    window.SetTypeOnOption1(true);
    window.SetRandomTypeOn(false);
    window.SetRandomSeed(12345);
    window.SetUseSceneCamera(true);
    window.SetCrawlDirection(0);
    window.SetRollDirection(1);
    window.SetApplyNodeScale(false);
    window.SetShowScrollBars(true);
    window.SetScaleToView(true);
    window.SetTextScale(1.5f);
    CWindow2D::TextFXBlock first{};
    CWindow2D::TextFXBlock second{};
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<uint8_t>(i);
        second[i] = static_cast<uint8_t>(255 - i);
    }
    window.SetTextFX(-1, &first, &second);
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("Hi"));
}

// The documented window block of Configure's crawl (version 20).
Bytes ExpectedBlock()
{
    Builder b;
    b.Put(uint32_t{20}).Put(uint32_t{1});               // version, kind
    b.Put(int32_t{500}).Put(int32_t{250});              // width, height
    b.Put(uint32_t{1});                                 // show scroll bars
    b.Put(uint32_t{0}).Put(uint32_t{32767});            // vertical, horizontal range
    b.Rect(10, 20, 510, 270);                           // canvas
    b.Put(uint32_t{1});                                 // scale to view
    b.Narrow("Headline");
    b.Rect(4, 6, 504, 256).Rect(2, 3, 498, 247);        // window, text
    b.Put(int32_t{77}).Put(int32_t{-88});               // spare
    b.Put(int32_t{500}).Put(int32_t{250});              // width, height
    b.Rect(10, 2, 510, 18);                             // caption
    b.Put(int32_t{11}).Put(int32_t{12}).Put(int32_t{480}).Put(int32_t{230});
    b.Put(uint8_t{1}).Put(uint8_t{0});                  // type-on option, random order
    b.Put(int32_t{12345});                              // seed
    b.Put(uint32_t{0});                                 // no legacy fonts
    b.Put(uint32_t{1}).Put(int32_t{-1});                // one text effect, key -1
    for (int i = 0; i < 288; ++i)
        b.Put(static_cast<uint8_t>(i));
    for (int i = 0; i < 288; ++i)
        b.Put(static_cast<uint8_t>(255 - i));
    b.Put(uint32_t{1});                                 // scene camera
    b.Put(uint32_t{0}).Put(uint32_t{1}).Put(uint32_t{0}); // crawl, roll direction, node scale
    for (int i = 0; i < 4; ++i)
        b.Put(uint32_t{0});
    b.Put(uint32_t{1});                                 // enabled in the engine
    b.Put(1.5f);                                        // text scale
    return b.bytes;
}

// The tail after the engine record of a window without templates, embedded
// objects or element nodes.
Bytes Tail(int32_t version, size_t elements = 0)
{
    Builder b;
    if (version >= 5)
        b.Put(uint32_t{0}).Put(uint32_t{0});   // background (image) and template count
    if (version >= 9) {
        b.Put(uint32_t{0});                    // advanced text effects
        for (size_t i = 0; i < elements; ++i) {
            b.Put(uint32_t{0});
            if (version >= 14)
                b.Put(uint32_t{0});
        }
    }
    return b.bytes;
}

// The offset of the first byte where two records differ (their common
// length when one is a prefix of the other), for failure messages.
size_t FirstDifference(const Bytes& a, const Bytes& b, size_t from = 0)
{
    if (from > a.size() || from > b.size())
        return std::min(a.size(), b.size());
    const auto [ia, ib] = std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                                        b.begin() + static_cast<std::ptrdiff_t>(from), b.end());
    return static_cast<size_t>(ia - a.begin());
}

struct Parts
{
    Bytes base;
    Bytes engine;
};

Parts PartsOf(CWindow2D& window)
{
    return {StoreBase(window), StoreEngine(window)};
}

// ---------------------------------------------------------------------------

TEST(Window2DRecord, StoresVersion20AsDocumentedAndAsTheFixture)
{
    ScopedHost host(1920);
    CWindow2D window(CWindow2D::kCrawl);
    Configure(window);
    const Parts parts = PartsOf(window);
    const Bytes record = StoreRecord(window);
    const Bytes block = ExpectedBlock();

    Bytes expected = parts.base;
    expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), parts.engine.begin(), parts.engine.end());
    const Bytes tail = Tail(20, window.LegacyWindow().DisplayData().ElementList().Elements().size());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(record, expected);

    const Bytes fixture = orvia::test::ReadDataFile(kFixture);
    EXPECT_EQ(block, fixture) << "fixture " << kFixture;
    // The engine's record follows the block: it starts with its magic.
    ASSERT_GE(parts.engine.size(), 4u);
    EXPECT_EQ(0, std::memcmp(parts.engine.data(), "OV2D", 4));
}

TEST(Window2DRecord, LoadThenStoreGivesTheSameBytes)
{
    Bytes record;
    {
        ScopedHost host(1920);
        CWindow2D window(CWindow2D::kCrawl);
        Configure(window);
        record = StoreRecord(window);
    }
    CWindow2D loaded;
    LoadRecord(loaded, record);
    EXPECT_EQ(loaded.GetKind(), CWindow2D::kCrawl);
    EXPECT_EQ(loaded.LegacyWindow().Kind(), CWindow2D::kCrawl);
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Headline"));
    EXPECT_EQ(loaded.GetWindowRect(), (Rect32{4, 6, 504, 256}));
    EXPECT_EQ(loaded.GetCrawlDirection(), 0);
    EXPECT_FLOAT_EQ(loaded.GetTextScale(), 1.5f);
    EXPECT_EQ(loaded.GetLoadedVersion(), 20);
    EXPECT_TRUE(loaded.IsJustLoaded());
    EXPECT_FALSE(loaded.GetScaleToView());   // read and discarded
    EXPECT_EQ(loaded.GetTextFXCount(), 1u);
    // Stored again with scale to view as it was.
    loaded.SetScaleToView(true);
    const Bytes again = StoreRecord(loaded);
    // The base primitive record is the scene's (it reads its update words as
    // 0/1); from the window block on the bytes are the same.
    const size_t base = StoreBase(loaded).size();
    ASSERT_EQ(again.size(), record.size());
    EXPECT_TRUE(std::equal(again.begin() + static_cast<std::ptrdiff_t>(base), again.end(),
                           record.begin() + static_cast<std::ptrdiff_t>(base)))
        << "first difference at " << FirstDifference(again, record, base) << " of " << record.size();
}

TEST(Window2DRecord, WideNamesKeepTheirCharacters)
{
    CWindow2D window;
    window.SetName(QString::fromUtf8("Ticker \xe2\x82\xac \xce\xa9"));   // euro is in the code page, omega is not
    const Bytes record = StoreRecord(window);
    CWindow2D loaded;
    LoadRecord(loaded, record);
    EXPECT_EQ(loaded.GetName(), window.GetName());
    loaded.SetScaleToView(true);
    const Bytes again = StoreRecord(loaded);
    // The base primitive record is the scene's (it reads its update words as
    // 0/1); from the window block on the bytes are the same.
    const size_t base = StoreBase(loaded).size();
    ASSERT_EQ(again.size(), record.size());
    EXPECT_TRUE(std::equal(again.begin() + static_cast<std::ptrdiff_t>(base), again.end(),
                           record.begin() + static_cast<std::ptrdiff_t>(base)))
        << "first difference at " << FirstDifference(again, record, base) << " of " << record.size();
}

// ---------------------------------------------------------------------------
// Version gates

struct BlockFields
{
    int32_t kind = 2;
    int32_t width = 320;
    int32_t height = 120;
    uint32_t canvasScaleToView = 1;
    uint32_t enabledInCG = 0;
    float textScale = 2.0f;
    bool extra17 = true;
};

// A window block of any version from the documented gates.
Bytes OldBlock(uint32_t storedVersion, int32_t layoutVersion, const BlockFields& f = {})
{
    const int32_t v = layoutVersion;
    Builder b;
    b.Put(storedVersion);
    if (v >= 2)
        b.Put(static_cast<uint32_t>(f.kind));
    b.Put(f.width).Put(f.height).Put(uint32_t{0});
    if (v >= 3)
        b.Put(uint32_t{40000}).Put(uint32_t{50000});
    if (v >= 4)
        b.Rect(5, 6, 325, 126);
    if (v >= 6)
        b.Put(f.canvasScaleToView);
    if (v >= 7) {
        b.Narrow("Old");
        b.Rect(1, 2, 3, 4).Rect(0, 0, 300, 100);
        b.Put(int32_t{9}).Put(int32_t{8});
        b.Put(f.width).Put(f.height);
        b.Rect(0, 0, 0, 0);
        b.Put(int32_t{1}).Put(int32_t{2}).Put(int32_t{3}).Put(int32_t{4});
        if (v >= 10)
            b.Put(uint8_t{1}).Put(uint8_t{1});
        if (v >= 11)
            b.Put(int32_t{77});
    }
    if (v >= 8)
        b.Put(uint32_t{0});
    if (v >= 14)
        b.Put(uint32_t{0});
    if (v >= 15)
        b.Put(uint32_t{1});
    if (v >= 16) {
        b.Put(uint32_t{0}).Put(uint32_t{0}).Put(uint32_t{0});
        for (int i = 0; i < 4; ++i)
            b.Put(uint32_t{0xAAAAAAAA});   // reserved: skipped
    }
    if (v >= 19)
        b.Put(f.enabledInCG);
    if (v >= 20)
        b.Put(f.textScale);
    if (v == 17 && f.extra17)
        b.Put(uint32_t{0xDEADBEEF});
    return b.bytes;
}

Bytes OldRecord(uint32_t storedVersion, int32_t layoutVersion, const BlockFields& fields = {})
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    Bytes record = parts.base;
    const Bytes block = OldBlock(storedVersion, layoutVersion, fields);
    record.insert(record.end(), block.begin(), block.end());
    record.insert(record.end(), parts.engine.begin(), parts.engine.end());
    const Bytes tail = Tail(layoutVersion, source.LegacyWindow().DisplayData().ElementList().Elements().size());
    record.insert(record.end(), tail.begin(), tail.end());
    return record;
}

TEST(Window2DRecordVersions, EveryVersionReads)
{
    for (int32_t v = 1; v <= 20; ++v) {
        SCOPED_TRACE(v);
        CWindow2D window;
        ASSERT_NO_THROW(LoadRecord(window, OldRecord(static_cast<uint32_t>(v), v)));
        EXPECT_EQ(window.GetLoadedVersion(), v);
    }
}

TEST(Window2DRecordVersions, Version1HasNoKind)
{
    CWindow2D window;
    LoadRecord(window, OldRecord(1, 1));
    EXPECT_EQ(window.GetKind(), CWindow2D::kText);
    EXPECT_EQ(window.LegacyWindow().Kind(), CWindow2D::kText);
    CWindow2D version2;
    LoadRecord(version2, OldRecord(2, 2));
    EXPECT_EQ(version2.GetKind(), CWindow2D::kRoll);
}

TEST(Window2DRecordVersions, Version12UnderSchema13ReadsAs13)
{
    CWindow2D asThirteen;
    LoadRecord(asThirteen, OldRecord(12, 13), 13);
    EXPECT_EQ(asThirteen.GetLoadedVersion(), 13);
    EXPECT_EQ(asThirteen.GetKind(), CWindow2D::kRoll);
    EXPECT_EQ(asThirteen.GetName(), QStringLiteral("Old"));
    EXPECT_EQ(asThirteen.GetRandomSeed(), 77);

    CWindow2D asTwelve;
    LoadRecord(asTwelve, OldRecord(12, 12), 12);
    EXPECT_EQ(asTwelve.GetLoadedVersion(), 12);
}

TEST(Window2DRecordVersions, Version17SkipsItsExtraDword)
{
    CWindow2D window;
    ASSERT_NO_THROW(LoadRecord(window, OldRecord(17, 17)));
    BlockFields without;
    without.extra17 = false;
    CWindow2D other;
    // Without the extra word the engine's record is met one word early: refused.
    EXPECT_THROW(LoadRecord(other, OldRecord(17, 17, without)), CArchiveException);
}

TEST(Window2DRecordVersions, DefaultsOfOlderRecords)
{
    CWindow2D v3;
    LoadRecord(v3, OldRecord(3, 3));
    EXPECT_EQ(v3.GetCanvasRect(), (Rect32{0, 0, 320, 120}));
    EXPECT_EQ(v3.GetWindowRect(), (Rect32{0, 0, 320, 120}));
    EXPECT_EQ(v3.GetVScrollRange(), 40000);
    EXPECT_EQ(v3.GetHScrollRange(), 50000);

    CWindow2D v4;
    LoadRecord(v4, OldRecord(4, 4));
    EXPECT_EQ(v4.GetCanvasRect(), (Rect32{5, 6, 325, 126}));

    CWindow2D v6;
    v6.SetScissor({9, 9, 9, 9});
    LoadRecord(v6, OldRecord(6, 6));
    EXPECT_EQ(v6.GetScissor(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(v6.GetWindowRect(), (Rect32{0, 0, 320, 120}));
    EXPECT_FALSE(v6.GetScaleToView());

    CWindow2D v7;
    LoadRecord(v7, OldRecord(7, 7));
    EXPECT_EQ(v7.GetScissor(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(v7.GetWindowRect(), (Rect32{1, 2, 321, 122}));   // left/top + width/height
    EXPECT_EQ(v7.GetTextRect(), (Rect32{0, 0, 300, 100}));

    CWindow2D v18;
    LoadRecord(v18, OldRecord(18, 18));
    EXPECT_TRUE(v18.IsEnabledInCG());
    CWindow2D v19;
    LoadRecord(v19, OldRecord(19, 19));
    EXPECT_FALSE(v19.IsEnabledInCG());
    EXPECT_FLOAT_EQ(v19.GetTextScale(), 1.0f);
    CWindow2D v20;
    LoadRecord(v20, OldRecord(20, 20));
    EXPECT_FLOAT_EQ(v20.GetTextScale(), 2.0f);
}

// ---------------------------------------------------------------------------
// Legacy fonts and text effects

Bytes WithLegacyFonts(const Bytes& base, const Bytes& engine)
{
    Bytes record = base;
    Builder b;
    b.bytes = OldBlock(8, 8);
    // Replace the "no legacy fonts" word (the last of a version-8 block) by fonts.
    b.bytes.resize(b.bytes.size() - 4);
    b.Put(uint32_t{5});
    for (int i = 0; i < 16; ++i)
        b.Narrow("Font" + std::to_string(i));
    for (uint32_t i = 1; i <= 256; ++i)
        b.Put(i * 0x01010101u);
    record.insert(record.end(), b.bytes.begin(), b.bytes.end());
    record.insert(record.end(), engine.begin(), engine.end());
    const Bytes tail = Tail(8);
    record.insert(record.end(), tail.begin(), tail.end());
    return record;
}

TEST(Window2DRecordLegacyFonts, GoIntoTheApplicationTable)
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    ScopedHost host;
    orvia::test::FakeLegacyFontTable table;
    host.fontTable = &table;
    CWindow2D window;
    LoadRecord(window, WithLegacyFonts(parts.base, parts.engine));
    EXPECT_TRUE(window.HasLegacyFonts());
    EXPECT_EQ(table.names[3], QStringLiteral("Font3"));
    EXPECT_EQ(table.palette[0], 0u);
    EXPECT_EQ(table.palette[256], 256u * 0x01010101u);
    EXPECT_EQ(window.GetLegacyPalette(), table.palette.data());
    EXPECT_EQ(table.notified, 1);
    EXPECT_TRUE(table.loaded);
    EXPECT_EQ(window.GetLegacyFontNames()[15], "Font15");
}

TEST(Window2DRecordLegacyFonts, WithoutTableStayInTheWindowAndAreNotStoredAgain)
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    CWindow2D window;
    LoadRecord(window, WithLegacyFonts(parts.base, parts.engine));
    EXPECT_TRUE(window.HasLegacyFonts());
    ASSERT_NE(window.GetLegacyPalette(), nullptr);
    EXPECT_EQ(window.GetLegacyPalette()[2], 2u * 0x01010101u);
    StoreRecord(window);
    EXPECT_FALSE(window.HasLegacyFonts());
}

TEST(Window2DRecordTextFX, FirstEntryOfADuplicateKeyWins)
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    Builder b;
    b.bytes = OldBlock(14, 14);
    b.bytes.resize(b.bytes.size() - 4);   // the count (last word of a version-14 block)
    b.Put(uint32_t{2});
    for (uint8_t fill : {uint8_t{1}, uint8_t{2}}) {
        b.Put(int32_t{-1});
        for (int i = 0; i < 576; ++i)
            b.Put(fill);
    }
    Bytes record = parts.base;
    record.insert(record.end(), b.bytes.begin(), b.bytes.end());
    record.insert(record.end(), parts.engine.begin(), parts.engine.end());
    const Bytes tail = Tail(14, source.LegacyWindow().DisplayData().ElementList().Elements().size());
    record.insert(record.end(), tail.begin(), tail.end());

    CWindow2D window;
    LoadRecord(window, record);
    CWindow2D::TextFXBlock first{};
    ASSERT_TRUE(window.GetTextFX(-1, &first, nullptr));
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(window.GetTextFXCount(), 1u);
}

// ---------------------------------------------------------------------------
// Damaged and foreign records

std::optional<int> LoadCause(CWindow2D& window, const Bytes& bytes)
{
    try {
        LoadRecord(window, bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return std::nullopt;
}

TEST(Window2DRecordDamage, EveryShortRecordEndsWithEndOfFile)
{
    Bytes record;
    {
        ScopedHost host(1920);
        CWindow2D window(CWindow2D::kCrawl);
        Configure(window);
        record = StoreRecord(window);
    }
    CWindow2D probe;
    const size_t baseSize = StoreBase(probe).size();
    for (size_t length = baseSize; length < record.size(); ++length) {
        CWindow2D window;
        const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
        const std::optional<int> cause = LoadCause(window, cut);
        ASSERT_TRUE(cause.has_value()) << length;
        ASSERT_EQ(*cause, CArchiveException::endOfFile) << length;
    }
}

TEST(Window2DRecordDamage, WhatWasReadStaysAndTheRestIsUntouched)
{
    CWindow2D source;
    const Bytes base = StoreBase(source);
    Builder b;
    b.Append(base);
    const Bytes block = OldBlock(20, 20);
    b.bytes.insert(b.bytes.end(), block.begin(), block.begin() + 4 + 4 + 12 + 8 + 16 + 4);
    b.Narrow("Cut");   // the name, then the record ends
    CWindow2D window;
    window.SetTextRect({7, 7, 7, 7});
    EXPECT_EQ(LoadCause(window, b.bytes), CArchiveException::endOfFile);
    EXPECT_EQ(window.GetName(), QStringLiteral("Cut"));
    EXPECT_EQ(window.GetKind(), CWindow2D::kRoll);
    EXPECT_EQ(window.GetTextRect(), (Rect32{7, 7, 7, 7}));
}

TEST(Window2DRecordDamage, UnknownVersionsAndHugeCountsAreRefused)
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    // A kind the engine window does not keep.
    {
        Bytes record = parts.base;
        Builder b;
        b.Put(uint32_t{20}).Put(uint32_t{0x04000000});
        record.insert(record.end(), b.bytes.begin(), b.bytes.end());
        CWindow2D window;
        EXPECT_EQ(LoadCause(window, record), CArchiveException::badSchema);
        EXPECT_EQ(window.GetKind(), CWindow2D::kText);
    }
    for (uint32_t version : {0u, 21u, 0xFFFFFFFFu}) {
        Bytes record = parts.base;
        Builder b;
        b.Put(version);
        record.insert(record.end(), b.bytes.begin(), b.bytes.end());
        CWindow2D window;
        EXPECT_EQ(LoadCause(window, record), CArchiveException::badSchema) << version;
    }
    Builder b;
    b.bytes = OldBlock(14, 14);
    b.bytes.resize(b.bytes.size() - 4);
    b.Put(uint32_t{0xFFFFFFFF});   // text effect count
    Bytes record = parts.base;
    record.insert(record.end(), b.bytes.begin(), b.bytes.end());
    CWindow2D window;
    EXPECT_EQ(LoadCause(window, record), CArchiveException::badSchema);
    EXPECT_EQ(window.GetTextFXCount(), 0u);
}

TEST(Window2DRecordDamage, TheOriginalEnginesBytesAreRefused)
{
    CWindow2D source;
    const Parts parts = PartsOf(source);
    Bytes record = parts.base;
    const Bytes block = OldBlock(20, 20);
    record.insert(record.end(), block.begin(), block.end());
    // Another engine's window record at the engine's place: no "OV2D" magic.
    Builder foreign;
    foreign.Put(uint32_t{3}).Put(uint32_t{0x00010002}).Put(int32_t{640}).Put(int32_t{480});
    for (int i = 0; i < 64; ++i)
        foreign.Put(uint32_t{0x11111111u * static_cast<uint32_t>(i & 7)});
    record.insert(record.end(), foreign.bytes.begin(), foreign.bytes.end());
    CWindow2D window;
    EXPECT_EQ(LoadCause(window, record), CArchiveException::badSchema);
}

TEST(Window2DRecordDamage, ObjectsWithoutTheirClassAreRefused)
{
    CWindow2D source;
    source.LegacyWindow().DLObject().AddWideText(QStringLiteral("Hi"));
    const Parts parts = PartsOf(source);
    const Bytes block = OldBlock(20, 20);
    auto recordWithTail = [&](const Builder& tail) {
        Bytes record = parts.base;
        record.insert(record.end(), block.begin(), block.end());
        record.insert(record.end(), parts.engine.begin(), parts.engine.end());
        record.insert(record.end(), tail.bytes.begin(), tail.bytes.end());
        return record;
    };
    // A background image: no image class is registered in this program.
    Builder image;
    image.Put(uint32_t{4});
    CWindow2D first;
    EXPECT_EQ(LoadCause(first, recordWithTail(image)), CArchiveException::badClass);
    // A stored character node of the first element.
    Builder node;
    node.Put(uint32_t{0}).Put(uint32_t{0}).Put(uint32_t{0}).Put(uint32_t{1});
    CWindow2D second;
    EXPECT_EQ(LoadCause(second, recordWithTail(node)), CArchiveException::badSchema);
    // The same record without the node reads.
    Builder none;
    none.Put(uint32_t{0}).Put(uint32_t{0}).Put(uint32_t{0});
    for (int i = 0; i < 4; ++i)
        none.Put(uint32_t{0});
    CWindow2D third;
    EXPECT_EQ(LoadCause(third, recordWithTail(none)), std::nullopt);
}

} // namespace

// A record found by fuzzing: its engine record carries a leading so large
// that laying out the rows overflowed the row positions. The record either
// loads with its rows held inside the 32-bit range or is refused; it never
// wraps (the sanitizer build turns a wrap into a failure).
TEST(Window2DRecordDamage, HugeStoredLeadingDoesNotOverflowTheRowLayout)
{
    const Bytes record = orvia::test::ReadDataFile("text/window/engine-layout-overflow.bin");
    ASSERT_FALSE(record.empty());
    CWindow2D window;
    const std::optional<int> cause = LoadCause(window, record);
    if (cause)
        return;
    // Rows follow each other downwards: a wrapped position would jump back.
    const CMyDisplayData& display = window.LegacyWindow().DisplayData();
    int32_t previousTop = INT32_MIN;
    for (uint16_t key : display.RowOrder()) {
        const CMyElementRow* row = display.GetRow(key);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->Top(), previousTop);
        previousTop = row->Top();
    }
}

// A record found by fuzzing: its characters are so wide that the width of
// their row overflows to infinity. The row box the colour ramps span
// saturates instead of converting infinity to an integer.
TEST(Window2DRecordDamage, InfinitelyWideRowKeepsItsBoxInRange)
{
    const Bytes record = orvia::test::ReadDataFile("text/window/row-width-overflow.bin");
    ASSERT_FALSE(record.empty());
    CWindow2D window;
    if (LoadCause(window, record))
        return;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        const auto& box = static_cast<const CMyCharObj&>(*element).RowBox();
        EXPECT_GE(box.right, box.left);
    }
}
