// The 2D image record in the message: the version-24 layout byte for byte
// (tests/data/objects2d/image_v24.bin holds the image's part after the base
// primitive record), the version gates of older records, and bad records.

#include "ImagePrimitiveSupport.h"
#include "Objects2dTestSupport.h"
#include "support/TempDir.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "platform/archive/ArchiveException.h"
#include "render/PixelBlock.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using orvia::test::Bytes;
using orvia::test::LoadBytes;
using orvia::test::PutF64;
using orvia::test::PutI32;
using orvia::test::PutU32;
using orvia::test::StoreBytes;

Bytes Fixture()
{
    const std::string bytes = orvia::test::readFile(orvia::test::testDataDir() + "/objects2d/image_v24.bin");
    return Bytes(bytes.begin(), bytes.end());
}

// The base primitive record of a fresh image.
Bytes BaseRecord()
{
    C2DObjectPrimitive image;
    return StoreBytes([&](CArchive& ar) { image.CPrimitive::Serialize(ar); });
}

void PutNarrow(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutF32(Bytes& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

// A version-24 record that is not embedded, with the given words.
Bytes Version24(int32_t width, int32_t fitMode, uint32_t option, int32_t effectKind = -1)
{
    Bytes out = BaseRecord();
    PutI32(out, 24);
    PutI32(out, 4);
    PutI32(out, width);
    PutI32(out, 20);
    PutI32(out, 1);
    PutF64(out, 1.0);
    PutF64(out, 1.0);
    PutI32(out, fitMode);
    PutI32(out, 4);
    out.insert(out.end(), {0xFF, 0xFE, 0xFF, 1, 'a', 0}); // L"a"
    PutF64(out, 1.0);
    PutF64(out, 1.0);
    PutNarrow(out, "");
    PutI32(out, width);
    PutI32(out, 20);
    PutNarrow(out, "");
    PutNarrow(out, "");
    PutNarrow(out, "");
    PutI32(out, 1);
    PutI32(out, static_cast<int32_t>(option));
    PutF64(out, 1.0);
    PutI32(out, effectKind);
    PutI32(out, 0);
    PutI32(out, 0);
    PutF32(out, 1.0f);
    PutF32(out, 1.0f);
    PutF32(out, 1.0f);
    return out;
}

class ImageRecord : public ::testing::Test
{
protected:
    void TearDown() override { orvia::ServiceOrDefault<CTextureManager>().Purge(); }
};

TEST_F(ImageRecord, Version24ByteForByte)
{
    C2DObjectPrimitive image;
    image.m_nBytesPerPixel = 4;
    image.m_nWidth = 320;
    image.m_nHeight = 240;
    image.m_bRGBOrder = true;
    image.m_dTexU = 0.625;
    image.m_dTexV = 0.9375;
    image.SetEmbedded(false);
    image.SetNamesFromPath(QStringLiteral("C:\\Logos\\bug.png"));
    image.SetName("Bug");
    image.m_nOrigWidth = 320;
    image.m_nOrigHeight = 240;
    DBLinkInfo link;
    DBLinkInfo::CopyText(link.szDataSource, "Sports");
    DBLinkInfo::CopyText(link.szTable, "Teams");
    DBLinkInfo::CopyText(link.szField, "Logo");
    link.nRecord = 3;
    image.SetDataLink(0, &link);
    image.SetPixelAspect(0.9);
    image.m_bNonPow2 = true;
    image.m_fTint = {1.0f, 0.5f, 0.25f};

    const Bytes base = BaseRecord();
    const Bytes stored = StoreBytes([&](CArchive& ar) { image.Serialize(ar); });
    ASSERT_GT(stored.size(), base.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(base.size())), base);
    EXPECT_EQ(Bytes(stored.begin() + static_cast<long>(base.size()), stored.end()), Fixture());
    EXPECT_EQ(image.GetPathAndFile(), QStringLiteral("C:\\Logos\\bug.png"));

    // Read back, and stored again, the same bytes.
    C2DObjectPrimitive loaded;
    EXPECT_EQ(LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.m_nRecordVersion, 24);
    EXPECT_EQ(loaded.m_strPath, QStringLiteral("C:\\Logos\\bug.png"));
    EXPECT_EQ(loaded.GetName(), "Bug");
    EXPECT_EQ(loaded.GetDBLinkRecord().strTable, "Teams");
    EXPECT_DOUBLE_EQ(loaded.GetPixelAspect(), 0.9);
    EXPECT_FLOAT_EQ(loaded.m_fTint[2], 0.25f);
    const Bytes again = StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); });
    const Bytes loadedBase = StoreBytes([&](CArchive& ar) { loaded.CPrimitive::Serialize(ar); });
    EXPECT_EQ(Bytes(again.begin() + static_cast<long>(loadedBase.size()), again.end()), Fixture());
}

TEST_F(ImageRecord, PixelsGivenInTurnStoreTheFileTheyStandInFor)
{
    // Each load of pixels goes to the pool under a name of its own, and the
    // pool gives the last load's entry back when the next comes; the record
    // keeps naming the file.
    const QString file = QStringLiteral("C:\\Logos\\bug.png");
    C2DObjectPrimitive image;
    image.SetEmbedded(false);
    image.SetNamesFromPath(file);
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x80);
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    ASSERT_TRUE(image.LoadFromPixels(pixels.data(), 4, 4));
    const QString firstName = image.m_TexData.strWideName;
    const size_t entries = pool.EntryCount();
    pixels.assign(pixels.size(), 0x40);
    ASSERT_TRUE(image.LoadFromPixels(pixels.data(), 4, 4));
    EXPECT_NE(image.m_TexData.strWideName, firstName);
    EXPECT_EQ(pool.FindTexture(firstName, orvia::kTexRGBOrder), nullptr);
    EXPECT_EQ(pool.EntryCount(), entries);
    ASSERT_NE(image.m_TexData.pPixels, nullptr);
    EXPECT_EQ(image.m_TexData.pPixels->pBits[0], 0x40);

    const Bytes stored = StoreBytes([&](CArchive& ar) { image.Serialize(ar); });
    EXPECT_EQ(image.GetPathAndFile(), file);
    C2DObjectPrimitive loaded;
    EXPECT_EQ(LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.m_strPath, file);
}

TEST_F(ImageRecord, VideoModeAndLinkOptionWord)
{
    const std::pair<int32_t, int32_t> modes[] = {{-1, -1}, {0, 0}, {3, 3}, {4, -1}, {7, -1}, {-5, -1}};
    for (const auto& [stored, read] : modes) {
        SCOPED_TRACE(stored);
        C2DObjectPrimitive image;
        EXPECT_EQ(LoadBytes(Version24(16, stored, 0), [&](CArchive& ar) { image.Serialize(ar); }), 0u);
        EXPECT_EQ(image.GetFitMode(), read);
    }
    Bytes record = Version24(16, -1, 0);
    // The link option word sits 4 + 8 + 4 + 4 + 4 x 3 + 4 + 4 bytes before the end.
    const size_t option = record.size() - (12 + 4 + 4 + 4 + 8 + 4);
    record[option] = 0x40;
    record[option + 1] = 0x80;
    record[option + 2] = 0xFF;
    C2DObjectPrimitive image;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), 0u);
    EXPECT_EQ(image.GetDBLinkRecord().nOption, 0x40);
}

TEST_F(ImageRecord, NewerVersionIsRefusedBeforeAnyChange)
{
    Bytes record = BaseRecord();
    PutI32(record, 25);
    PutI32(record, 3);
    PutI32(record, 99);
    PutI32(record, 99);
    C2DObjectPrimitive image;
    image.m_nWidth = 5;
    image.m_nBytesPerPixel = 4;
    image.SetNamesFromText("keep.png");
    try {
        LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); });
        FAIL() << "a version-25 record was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    EXPECT_EQ(image.m_nWidth, 5);
    EXPECT_EQ(image.m_nBytesPerPixel, 4);
    EXPECT_EQ(image.m_nRecordVersion, -1);
    EXPECT_EQ(image.GetPathA(), "keep.png");
}

TEST_F(ImageRecord, UnknownImageEffectIsLoggedAndRefused)
{
    orvia::test::ImageLogLines log;
    C2DObjectPrimitive image;
    try {
        LoadBytes(Version24(16, -1, 0, 5), [&](CArchive& ar) { image.Serialize(ar); });
        FAIL() << "an unknown effect kind was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::get<0>(lines[0]), 7);
    EXPECT_EQ(std::get<1>(lines[0]), "Primitive Load");
    EXPECT_EQ(std::get<2>(lines[0]), "Bad image effect type 5 for a");
}

TEST_F(ImageRecord, SidesAboveTheLimitAreRefused)
{
    for (int32_t width : {4097, 100000, -1}) {
        SCOPED_TRACE(width);
        C2DObjectPrimitive image;
        EXPECT_THROW(LoadBytes(Version24(width, -1, 0), [&](CArchive& ar) { image.Serialize(ar); }),
                     CArchiveException);
    }
    C2DObjectPrimitive image;
    EXPECT_EQ(LoadBytes(Version24(4096, -1, 0), [&](CArchive& ar) { image.Serialize(ar); }), 0u);
}

TEST_F(ImageRecord, EveryTruncationIsRefused)
{
    const Bytes record = Version24(16, -1, 0);
    const size_t base = BaseRecord().size();
    for (size_t cut = base; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        C2DObjectPrimitive image;
        const Bytes shortRecord(record.begin(), record.begin() + static_cast<long>(cut));
        EXPECT_THROW(LoadBytes(shortRecord, [&](CArchive& ar) { image.Serialize(ar); }), CArchiveException);
    }
}

// ---------------------------------------------------------------------------
// Old records with inline pixels

// Header of an old embedded record: version, bytes per pixel, size, RGB order,
// extents, video mode (from 5).
Bytes OldHead(int32_t version, int32_t width, int32_t height, int32_t bytesPerPixel)
{
    Bytes out = BaseRecord();
    PutI32(out, version);
    PutI32(out, bytesPerPixel);
    PutI32(out, width);
    PutI32(out, height);
    if (version > 1)
        PutI32(out, 1);
    if (version > 2) {
        PutF64(out, 1.0);
        PutF64(out, 1.0);
    }
    if (version >= 5)
        PutI32(out, -1);
    return out;
}

void PutRows(Bytes& out, int32_t width, int32_t height, int32_t bytesPerPixel)
{
    for (int32_t i = 0; i < width * height * bytesPerPixel; ++i)
        out.push_back(static_cast<uint8_t>(i * 7));
}

// The fields from the scales to the pixel aspect of versions 10 to 14.
void PutMiddle(Bytes& out, int32_t version, int32_t width, int32_t height)
{
    PutF64(out, 1.0);
    PutF64(out, 1.0);
    PutI32(out, 0);          // base word A
    PutNarrow(out, "Old");
    PutI32(out, width);
    PutI32(out, height);
    PutI32(out, 0);          // base word B
    PutI32(out, 0);          // base word C
    PutNarrow(out, "");
    PutNarrow(out, "");
    PutNarrow(out, "");
    PutI32(out, 1);
    PutI32(out, 0);
    PutF64(out, 1.0);
}

TEST_F(ImageRecord, Version3TakesTheNodesName)
{
    CSceneGraph scene(false);
    auto* image = new C2DObjectPrimitive();
    auto* node = new CNode(image, &scene, true);
    node->SetName(QStringLiteral("Bug Node"));
    ASSERT_EQ(scene.AddLink(node, nullptr, 1, true), 1);

    Bytes record = OldHead(3, 2, 2, 4);
    PutRows(record, 2, 2, 4);
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image->Serialize(ar); }), 0u);
    EXPECT_EQ(image->GetPathA(), "Bug Node");
    EXPECT_TRUE(image->m_bLegacyRecord);
    EXPECT_TRUE(image->m_bAlphaBorder);
    // The pixels went to the pool under the node's name.
    EXPECT_EQ(image->m_pPixels, nullptr);
}

TEST_F(ImageRecord, BeforeVersion16ADefaultBorderFrameIsBuilt)
{
    const struct
    {
        int32_t width, height;
        size_t bytes;
    } cases[] = {{10, 8, 56}, {4, 4, 16}, {5, 5, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Bytes record = OldHead(14, c.width, c.height, 4);
        PutRows(record, c.width, c.height, 4);
        PutI32(record, 0);          // no saved block
        PutNarrow(record, "old.png");
        PutMiddle(record, 14, c.width, c.height);
        C2DObjectPrimitive image;
        EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), 0u);
        const orvia::BorderFrameRecord& frame = image.GetBorderFrameRecord();
        ASSERT_EQ(frame.bytes.size(), c.bytes);
        EXPECT_EQ(frame.nBorderWidth, 2);
        EXPECT_EQ(frame.nWidth, c.width);
        for (uint8_t b : frame.bytes)
            EXPECT_EQ(b, 0xFF);
        EXPECT_TRUE(image.m_bAlphaBorder);
        EXPECT_FALSE(image.m_bNonPow2); // no option word before 17
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
}

// A version-15 record: with the archive's object schema 15 it has no effect
// field (it is a version-16 record); otherwise it has one.
Bytes Version15(bool effectField)
{
    Bytes record = OldHead(15, 1, 1, 4);
    PutRows(record, 1, 1, 4);
    PutI32(record, 0);
    PutNarrow(record, "v15.png");
    PutMiddle(record, 15, 1, 1);
    if (effectField) {
        PutI32(record, -1);
    } else {
        // the version-16 alpha border: a frame (embedded) and the flag
        PutI32(record, 1);
        PutI32(record, 1);
        PutI32(record, 1);
        PutU32(record, 1);
        record.push_back(0x80);
        PutI32(record, 1);
    }
    return record;
}

TEST_F(ImageRecord, Version15UnderSchema15ReadsAsVersion16)
{
    {
        C2DObjectPrimitive image;
        EXPECT_EQ(LoadBytes(Version15(false),
                            [&](CArchive& ar) {
                                ar.SetObjectSchema(15);
                                image.Serialize(ar);
                            }),
                  0u);
        EXPECT_EQ(image.m_nRecordVersion, 16);
        EXPECT_EQ(image.GetBorderFrameRecord().bytes.size(), 1u);
    }
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    {
        C2DObjectPrimitive image;
        EXPECT_EQ(LoadBytes(Version15(true), [&](CArchive& ar) { image.Serialize(ar); }), 0u);
        EXPECT_EQ(image.m_nRecordVersion, 15);
        EXPECT_EQ(image.GetBorderFrameRecord().bytes.size(), 1u); // the default frame of a 1 x 1 image
    }
}

TEST_F(ImageRecord, Version16PresenceWordOtherThanZeroOrOneRereadsFromBeforeThePixels)
{
    // The record really has no inline pixels: the presence word (0) stands
    // where the pixels would be, and the path follows.
    Bytes record = OldHead(16, 1, 1, 4);
    PutI32(record, 0);
    PutNarrow(record, "abc");
    PutMiddle(record, 16, 1, 1);
    PutI32(record, -1);      // no effect
    PutI32(record, 0);       // empty frame
    PutI32(record, 0);
    PutI32(record, 0);
    PutU32(record, 0);
    PutI32(record, 1);       // alpha border flag
    C2DObjectPrimitive image;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), 0u);
    EXPECT_EQ(image.GetPathA(), "abc");
    EXPECT_EQ(image.GetName(), "Old");

    // Any other version takes such a word as 1: a saved block follows.
    Bytes other = OldHead(14, 1, 1, 4);
    PutRows(other, 1, 1, 4);
    PutI32(other, 5);
    PutI32(other, 1);
    PutI32(other, 1);
    PutRows(other, 1, 1, 4);
    PutNarrow(other, "saved.png");
    PutMiddle(other, 14, 1, 1);
    C2DObjectPrimitive second;
    EXPECT_EQ(LoadBytes(other, [&](CArchive& ar) { second.Serialize(ar); }), 0u);
    ASSERT_NE(second.m_pSavedPixels, nullptr);
    EXPECT_EQ(second.m_pSavedPixels->nTexWidth, 1);
}

TEST_F(ImageRecord, ShortSavedBlockRaisesTheArchiveError)
{
    Bytes record = OldHead(14, 2, 2, 4);
    PutRows(record, 2, 2, 4);
    PutI32(record, 1);
    PutI32(record, 2);
    PutI32(record, 2);
    PutRows(record, 1, 1, 4); // 4 of 16 bytes
    C2DObjectPrimitive image;
    try {
        LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); });
        FAIL() << "a short saved block was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The same on a stream that cannot tell its length.
    C2DObjectPrimitive piped;
    EXPECT_THROW(LoadBytes(record, [&](CArchive& ar) { piped.Serialize(ar); }, false), CArchiveException);
}

TEST_F(ImageRecord, InlinePixelsOfAnImpossibleDepthAreRefused)
{
    Bytes record = OldHead(14, 2, 2, 2);
    PutRows(record, 2, 2, 2);
    C2DObjectPrimitive image;
    EXPECT_THROW(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), CArchiveException);
}

} // namespace

namespace {

TEST_F(ImageRecord, ThreeBytePixelsReachThePoolAsThreeBytePixels)
{
    // The pool must not take 3-byte rows for 4-byte ones (the alpha border
    // of old records is exchanged into 4-byte pixels only).
    Bytes record = OldHead(14, 5, 5, 3);
    PutRows(record, 5, 5, 3);
    PutI32(record, 0);
    PutNarrow(record, "rgb.png");
    PutMiddle(record, 14, 5, 5);
    C2DObjectPrimitive image;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), 0u);
    TextureDroplet* entry = image.FindPoolEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nExtra, 3);
    EXPECT_FALSE(image.m_TexData.IsEmpty());
}

TEST_F(ImageRecord, BackgroundImageWithoutPathIsKeyedAfterItsRecord)
{
    Bytes record = Version24(16, -1, 0);
    const Bytes named = {0xFF, 0xFE, 0xFF, 1, 'a', 0};
    const auto at = std::search(record.begin(), record.end(), named.begin(), named.end());
    ASSERT_NE(at, record.end());
    const auto next = record.erase(at, at + static_cast<std::ptrdiff_t>(named.size()));
    record.insert(next, {0xFF, 0xFE, 0xFF, 0});

    orvia::test::BackgroundDocument document;
    C2DObjectPrimitive image;
    document.background.number = 3;
    document.background.image = &image;
    document.hasBackground = true;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { image.Serialize(ar); }), 0u);
    EXPECT_EQ(image.GetPath(), QStringLiteral("[Background:3]"));
    EXPECT_EQ(image.GetPathA(), "[Background:3]");

    // Another object's background leaves the path empty.
    C2DObjectPrimitive other;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { other.Serialize(ar); }), 0u);
    EXPECT_TRUE(other.GetPath().isEmpty());
}

} // namespace
