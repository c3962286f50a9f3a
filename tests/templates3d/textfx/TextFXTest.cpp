// Advanced text effects: the 288-byte record's defaults and presets, the
// stored pair (golden bytes, other record sizes, refused versions and
// damaged records), ".tfx" files, and the pair a 3D template keeps and
// stores.

#include "support/TempDir.h"
#include "templates3d/RecordBytes.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textfx/TextFXPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace orvia::test {
namespace {

void PutWord(RecordBytes& bytes, std::size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

uint32_t WordAt(const uint8_t* bytes, std::size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes + at, sizeof(word));
    return word;
}

TextFXParams Preset(int32_t index)
{
    TextFXParams record = TextFXParams::Defaults();
    EXPECT_TRUE(record.FillPreset(index));
    return record;
}

TEST(TextFXParams, AResetRecordIsZeroButItsAxisScopeDirectionScaleAndZoomOrigin)
{
    TextFXParams record;
    std::memset(&record, 0xA5, sizeof(record));
    record.Reset();
    const auto bytes = record.ToBytes();
    double scale = 0;
    std::memcpy(&scale, bytes.data() + 120, sizeof(scale));
    EXPECT_EQ(scale, 1.0);
    const std::map<std::size_t, int32_t> expected = {{88, 2}, {104, 2}, {108, -1}, {284, 2}};
    for (std::size_t at = 0; at < TextFXParams::kRecordSize; at += 4) {
        if (at == 48 || at == 116 || at == 120 || at == 124)
            continue;   // the padding at 51 and 116 and the scale
        const auto it = expected.find(at);
        EXPECT_EQ(static_cast<int32_t>(WordAt(bytes.data(), at)), it == expected.end() ? 0 : it->second)
            << "offset " << at;
    }
    EXPECT_EQ(bytes[48] | bytes[49] | bytes[50], 0) << "the name is empty";
}

TEST(TextFXParams, PresetsFillTheirFieldsAndKernLeftAndRightDifferOnlyInDirectionAndAnchor)
{
    const TextFXParams left = Preset(7);
    const TextFXParams right = Preset(8);
    EXPECT_EQ(left.nDirection, TextFXParams::kRightToLeft);
    EXPECT_EQ(right.nDirection, TextFXParams::kLeftToRight);
    EXPECT_EQ(left.nKernAnchor, 0);
    EXPECT_EQ(right.nKernAnchor, 1);
    TextFXParams same = right;
    same.nDirection = left.nDirection;
    same.nKernAnchor = left.nKernAnchor;
    EXPECT_EQ(same.ToBytes(), left.ToBytes());

    const TextFXParams drop = Preset(3);
    EXPECT_EQ(drop.bDefined, 1);
    EXPECT_EQ(drop.nOffset, TextFXParams::kDefaultPresetOffset);
    EXPECT_EQ(drop.nCharDelay, -1);
    EXPECT_EQ(drop.nApplyTo, -1);
    EXPECT_EQ(drop.bRandom, -1);
    EXPECT_EQ(Preset(1).nBlurH, 50);
    EXPECT_EQ(Preset(0).nOffset, 0);
    EXPECT_STREQ(TextFXParams::PresetName(10), "Zoom Out");

    TextFXParams untouched = TextFXParams::Defaults();
    EXPECT_FALSE(untouched.FillPreset(11));
    EXPECT_FALSE(untouched.FillPreset(-1));
    EXPECT_EQ(untouched.ToBytes(), TextFXParams::Defaults().ToBytes());
}

TEST(TextFXParams, TheSameEffectIgnoresNamesDelaysAndScope)
{
    TextFXParams a = Preset(5);
    TextFXParams b = a;
    std::strcpy(b.szName, "My slide");
    b.nCharDelay = 4;
    b.nApplyTo = 1;
    EXPECT_TRUE(a.IsSameEffect(b));
    b.nOffset = 36;
    EXPECT_FALSE(a.IsSameEffect(b));
}

TEST(TextFXPair, APairIsStoredAsVersionOneRecordsOf288Bytes)
{
    TextFXPair pair(Preset(3), Preset(4));
    std::strcpy(pair.in.szName, "Drop");
    const RecordBytes bytes = StoreRecord([&](CArchive& ar) { pair.Store(ar); });
    ASSERT_EQ(bytes.size(), 8u + 2 * TextFXParams::kRecordSize);
    EXPECT_EQ(WordAt(bytes.data(), 0), 1u);
    EXPECT_EQ(WordAt(bytes.data(), 4), 288u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "Drop", 5), 0);
    EXPECT_EQ(WordAt(bytes.data(), 8 + 56), 3u) << "the in record's direction";
    EXPECT_EQ(WordAt(bytes.data(), 8 + 288 + 56), 4u) << "the out record's direction";

    TextFXPair loaded;
    LoadRecord(bytes, [&](CArchive& ar) { loaded.Load(ar); });
    EXPECT_EQ(loaded.in.ToBytes(), pair.in.ToBytes());
    EXPECT_EQ(loaded.out.ToBytes(), pair.out.ToBytes());
}

TEST(TextFXPair, OtherRecordSizesLoadOverTheDefaultsOrSkipTheExcess)
{
    const TextFXParams drop = Preset(3);
    const auto dropBytes = drop.ToBytes();
    // Records of 200 bytes: the rest of each keeps its reset default.
    RecordBytes shorter(8);
    PutWord(shorter, 0, 1);
    PutWord(shorter, 4, 200);
    for (int record = 0; record < 2; ++record)
        shorter.insert(shorter.end(), dropBytes.begin(), dropBytes.begin() + 200);
    TextFXPair loaded;
    LoadRecord(shorter, [&](CArchive& ar) { loaded.Load(ar); });
    EXPECT_EQ(loaded.in.nDirection, 3);
    EXPECT_EQ(loaded.out.nOffset, TextFXParams::kDefaultPresetOffset);
    EXPECT_EQ(loaded.in.bRandom, 0) << "offset 280 lies beyond 200 bytes";
    EXPECT_EQ(loaded.in.nZoomFrom, 2);

    // Records of 300 bytes: the first 288 bytes of each.
    RecordBytes longer(8);
    PutWord(longer, 0, 1);
    PutWord(longer, 4, 300);
    for (int record = 0; record < 2; ++record) {
        longer.insert(longer.end(), dropBytes.begin(), dropBytes.end());
        longer.insert(longer.end(), 12, 0xEE);
    }
    TextFXPair skipped;
    LoadRecord(longer, [&](CArchive& ar) { skipped.Load(ar); });
    EXPECT_EQ(skipped.in.ToBytes(), dropBytes);
    EXPECT_EQ(skipped.out.ToBytes(), dropBytes);
}

TEST(TextFXPair, RefusedPairsLeaveTheRecordsAsTheyWere)
{
    TextFXPair stored(Preset(9), Preset(10));
    std::memset(stored.in.szName, 'x', sizeof(stored.in.szName));   // no NUL
    const RecordBytes good = StoreRecord([&](CArchive& ar) { stored.Store(ar); });

    struct Case
    {
        const char* what;
        RecordBytes bytes;
    };
    RecordBytes newer = good;
    PutWord(newer, 0, 2);
    RecordBytes huge = good;
    PutWord(huge, 4, 0xFFFFFFFFu);
    RecordBytes truncated(good.begin(), good.end() - 10);
    RecordBytes headerOnly(good.begin(), good.begin() + 6);
    const Case cases[] = {{"version 2", newer}, {"a record size of 0xFFFFFFFF", huge},
                          {"a truncated out record", truncated}, {"a truncated header", headerOnly}};
    for (const Case& c : cases) {
        TextFXPair target(Preset(1), Preset(2));
        const auto before = target.in.ToBytes();
        EXPECT_THROW(LoadRecord(c.bytes, [&](CArchive& ar) { target.Load(ar); }), CArchiveException) << c.what;
        EXPECT_EQ(target.in.ToBytes(), before) << c.what;
    }

    TextFXPair loaded;
    LoadRecord(good, [&](CArchive& ar) { loaded.Load(ar); });
    EXPECT_EQ(std::strlen(loaded.in.szName), TextFXParams::kNameChars - 1) << "a name without a NUL is cut";
}

TEST(TextFXPair, EffectFilesAreSavedAndRecalled)
{
    TempDir folder;
    const QString path = QString::fromStdString(folder.file("Slide.tfx"));
    TextFXPair saved(Preset(5), Preset(6));
    QString error;
    ASSERT_TRUE(saved.SaveFile(path, &error)) << error.toStdString();
    TextFXPair recalled;
    ASSERT_TRUE(recalled.LoadFile(path, &error)) << error.toStdString();
    EXPECT_EQ(recalled.in.ToBytes(), saved.in.ToBytes());
    EXPECT_EQ(recalled.out.ToBytes(), saved.out.ToBytes());

    const std::string damaged = folder.file("Damaged.tfx");
    writeFile(damaged, std::string("\x02\0\0\0\x20\x01\0\0", 8));
    TextFXPair kept(Preset(1), Preset(2));
    EXPECT_FALSE(kept.LoadFile(QString::fromStdString(damaged), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("damaged")));
    EXPECT_EQ(kept.in.nBlurH, 50);
    EXPECT_FALSE(kept.LoadFile(QString::fromStdString(folder.path()), &error)) << "a folder is no effect file";
    EXPECT_FALSE(kept.LoadFile(QString::fromStdString(folder.file("missing.tfx")), &error));
}

TEST(TemplateTextEffects, TheTemplateKeepsStoresAndReloadsItsPair)
{
    C3DTemplate source;
    const TextFXParams in = Preset(3);
    const TextFXParams out = Preset(4);
    TextFXParams undefined = TextFXParams::Defaults();
    source.SetTextEffects(&undefined, nullptr);
    EXPECT_FALSE(source.HasTextEffects()) << "an undefined effect alone is no effect";
    source.SetTextEffects(&in, &out);
    ASSERT_TRUE(source.HasTextEffects());
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source.Serialize(ar); });

    C3DTemplate loaded;
    LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    TextFXParams gotIn = TextFXParams::Defaults();
    TextFXParams gotOut = TextFXParams::Defaults();
    int32_t present = 0;
    EXPECT_FALSE(loaded.GetTextEffects(&gotIn, nullptr, &present));
    ASSERT_TRUE(loaded.GetTextEffects(&gotIn, &gotOut, &present));
    EXPECT_EQ(present, 1);
    EXPECT_EQ(gotIn.ToBytes(), in.ToBytes());
    EXPECT_EQ(gotOut.ToBytes(), out.ToBytes());

    // A template whose stored pair is of a later version is refused.
    RecordBytes newer = stored;
    const uint8_t header[] = {1, 0, 0, 0, 0x20, 0x01, 0, 0};   // version 1, 288 bytes
    const auto found = std::search(newer.begin(), newer.end(), std::begin(header), std::end(header));
    ASSERT_NE(found, newer.end());
    const long pairAt = found - newer.begin();
    PutWord(newer, static_cast<std::size_t>(pairAt), 2);
    C3DTemplate refused;
    EXPECT_THROW(LoadRecord(newer, [&](CArchive& ar) { refused.Serialize(ar); }), CArchiveException);

    loaded.ClearTextEffects();
    EXPECT_FALSE(loaded.GetTextEffects(&gotIn, &gotOut, &present));
}

} // namespace
} // namespace orvia::test
