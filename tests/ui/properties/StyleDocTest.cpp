// The style document: the default text style, its stored form (golden
// bytes, old and later versions, damaged archives) and attaching the
// canvas document.

#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr size_t kStyleFontBytes = 60;
constexpr size_t kStyleEffectsBytes = 3680;
constexpr size_t kStyleHeaderBytes = 4;

std::vector<uint8_t> StoredStyle(CStyleDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
    }
    const std::span<const uint8_t> bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void LoadStyle(CStyleDoc& doc, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes.data(), bytes.size())};
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

std::vector<uint8_t> EffectsBytes(const CStyleDoc& doc)
{
    std::vector<uint8_t> bytes(kStyleEffectsBytes);
    std::memcpy(bytes.data(), static_cast<const EffparRecord*>(&doc.CurrentEffects()), kStyleEffectsBytes);
    return bytes;
}

void PutVersion(std::vector<uint8_t>& bytes, uint32_t version)
{
    std::memcpy(bytes.data(), &version, sizeof(version));
}

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(DefaultTextStyle, TheCanvasWidthChoosesHeightAndFirstEdge)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t edge;
    };
    for (const Case& c : {Case{0, 50, 5}, Case{800, 50, 5}, Case{801, 125, 14}, Case{1920, 125, 14}}) {
        LOGFONTA font;
        EFFPAR effects;
        effects.edgeSize[1] = 9;
        orvia::engine2d::InitDefaultTextStyle(&font, &effects, c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(effects.edgeSize[0], c.edge);
        EXPECT_EQ(effects.edgeSize[1], 0) << "every other byte starts at zero";
    }
}

TEST(DefaultTextStyle, FillsTheFixedFields)
{
    LOGFONTA font;
    EFFPAR effects;
    orvia::engine2d::InitDefaultTextStyle(&font, &effects, 0);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 1);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(effects.faceColor, 0xFFFFFFu);
    EXPECT_EQ(effects.aspect, 1.0);
    EXPECT_EQ(effects.sampleRatio, 4);
    EXPECT_EQ(effects.antiAlias, 1);
    EXPECT_EQ(effects.edgeAngle[0], 135);
    EXPECT_EQ(effects.edgeSetting, 0);
    EXPECT_GT(effects.spaceWidth, 0) << "the space of the installed default face";
}

class StyleDocArchive : public ::testing::Test
{
protected:
    CStyleDoc doc;
};

TEST_F(StyleDocArchive, StoresVersionFontAndEffectsRecord)
{
    doc.CurrentFont().lfHeight = 77;
    doc.CurrentEffects().edgeColor[2] = 0x123456;
    const std::vector<uint8_t> bytes = StoredStyle(doc);
    ASSERT_EQ(bytes.size(), kStyleHeaderBytes + kStyleFontBytes + kStyleEffectsBytes);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 2u);
    EXPECT_EQ(At<int32_t>(bytes, kStyleHeaderBytes), 77);
    EXPECT_EQ(std::memcmp(bytes.data() + kStyleHeaderBytes + 28, "Arial", 6), 0);
    EXPECT_EQ(At<uint32_t>(bytes, kStyleHeaderBytes + kStyleFontBytes + 328 + 8), 0x123456u);

    CStyleDoc again;
    LoadStyle(again, bytes);
    EXPECT_EQ(again.CurrentFont().lfHeight, 77);
    EXPECT_EQ(EffectsBytes(again), EffectsBytes(doc));
}

TEST_F(StyleDocArchive, VersionOneLoadsNinetySixBytesFromByteEight)
{
    std::vector<uint8_t> bytes = StoredStyle(doc);
    bytes.resize(kStyleHeaderBytes + kStyleFontBytes + CStyleDoc::kOldEffectsBytes);
    PutVersion(bytes, 1);
    for (size_t i = 0; i < CStyleDoc::kOldEffectsBytes; ++i)
        bytes[kStyleHeaderBytes + kStyleFontBytes + i] = static_cast<uint8_t>(i + 1);
    LoadStyle(doc, bytes);
    const std::vector<uint8_t> effects = EffectsBytes(doc);
    for (size_t i = 0; i < kStyleEffectsBytes; ++i) {
        const bool held = i >= CStyleDoc::kOldEffectsOffset && i < CStyleDoc::kOldEffectsOffset + 96;
        ASSERT_EQ(effects[i], held ? static_cast<uint8_t>(i - CStyleDoc::kOldEffectsOffset + 1) : 0) << i;
    }
    EXPECT_EQ(doc.CurrentEffects().GetBitmapFontPointer(), nullptr);
}

TEST_F(StyleDocArchive, RefusesDamagedArchivesAndKeepsTheStyle)
{
    doc.CurrentFont().lfHeight = 33;
    const std::vector<uint8_t> good = StoredStyle(doc);
    constexpr size_t kFlagByte = kStyleHeaderBytes + kStyleFontBytes + kStyleEffectsBytes - 1;
    ASSERT_EQ(good.size(), kFlagByte + 1);
    const std::vector<uint8_t> keptEffects = EffectsBytes(doc);
    std::vector<uint8_t> later = good;
    PutVersion(later, 3);
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> flagWithoutRecord = good;
    flagWithoutRecord.at(kFlagByte) = 1; // the effects' bitmap-font flag, and no record after it
    std::vector<uint8_t> shortOld = good;
    PutVersion(shortOld, 1);
    shortOld.resize(kStyleHeaderBytes + kStyleFontBytes + 10);
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int cause;
    };
    for (const Case& c : {Case{"later version", &later, CArchiveException::badSchema},
                          Case{"truncated", &truncated, CArchiveException::endOfFile},
                          Case{"flag without its record", &flagWithoutRecord, CArchiveException::endOfFile},
                          Case{"short version 1", &shortOld, CArchiveException::endOfFile}}) {
        SCOPED_TRACE(c.name);
        CStyleDoc loaded;
        loaded.CurrentFont().lfHeight = 33;
        try {
            LoadStyle(loaded, *c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(loaded.CurrentFont().lfHeight, 33);
    }
    EXPECT_EQ(EffectsBytes(doc), keptEffects);
}

TEST_F(StyleDocArchive, ABitmapFontRecordFollowsItsFlag)
{
    auto font = std::make_shared<BitmapFontRecord>();
    font->FontName(QStringLiteral("Arial"));
    font->SetID(42);
    ASSERT_TRUE(font->SetPathAndFile('A', "/images/a.png"));
    doc.CurrentEffects().SetBitmapFontPointer(font);
    const std::vector<uint8_t> bytes = StoredStyle(doc);
    ASSERT_GT(bytes.size(), kStyleHeaderBytes + kStyleFontBytes + kStyleEffectsBytes);
    EXPECT_EQ(bytes[kStyleHeaderBytes + kStyleFontBytes + kStyleEffectsBytes - 1], 1);

    CStyleDoc again;
    LoadStyle(again, bytes);
    BitmapFontRecord* loaded = again.CurrentEffects().GetBitmapFontPointer();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ID(), 42);
    ASSERT_NE(loaded->PathAndFile('A'), nullptr);
    BitmapFontRecord::RemoveMapping(loaded);
}

TEST(StyleDocCanvas, AttachingCopiesTheCanvasStyleOnceAndLinksTheView)
{
    orvia::test::WidgetApplication();
    CTimelineDoc canvas;
    CStyleDoc doc;
    CStyleView view(doc, nullptr);
    EXPECT_EQ(doc.GetNotificationCount(), 0) << "no canvas, nothing to tell";
    doc.SetCanvasDoc(&canvas);
    EXPECT_EQ(canvas.GetStyleView(), static_cast<orvia::IStyleView*>(&view));
    EXPECT_EQ(doc.GetNotificationCount(), 2);
    EXPECT_FALSE(orvia::engine2d::SameLogFont(doc.CurrentFont(), LOGFONTA{}));
    doc.SetCanvasDoc(&canvas);
    EXPECT_EQ(doc.GetNotificationCount(), 2) << "attaching the attached document sends nothing";
    doc.OnCloseDocument();
    EXPECT_EQ(canvas.GetStyleView(), nullptr);
}

} // namespace
