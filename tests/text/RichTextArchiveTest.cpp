// The paragraph record: byte layout, round trip, and malformed records.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/richtext/RichTextPara.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvia {
namespace {

std::vector<uint8_t> Store(CRichTextPara& para)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        para.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void Load(const std::vector<uint8_t>& bytes, CRichTextPara& para)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    para.Serialize(ar);
}

CRichTextPara Sample()
{
    CRichTextPara para(QString::fromUtf16(u"Hi שלום"), test::FormatOf("DejaVu Sans", 24));
    auto bold = test::FormatOf("DejaVu Sans", 24);
    bold.dwEffects |= kCfeBold;
    para.SetCharFormat(0, 2, bold);
    para.SetRightToLeft(true);
    para.SetAlignment(CRichTextPara::kAlignCenter);
    para.SetSelection(1, 3);
    para.SetScaleAndDigits(1.5, DigitSubstitution::National);
    para.SetKeyboardLayout(0x040D);
    para.GetChar(0)->SetSpacing(4, 2.5);
    return para;
}

TEST(RichTextArchive, RecordLayout)
{
    CRichTextPara para(QStringLiteral("A"), test::FormatOf("DejaVu Sans", 24));
    const std::vector<uint8_t> bytes = Store(para);
    // Header: magic, version, options, effects, alignment, selection,
    // keyboard layout, scale, digits.
    const uint8_t header[] = {0x52, 0x52, 0x54, 0x50, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_GE(bytes.size(), sizeof(header));
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof(header)), 0);
    // Then two formats, a count of formats (2: the paragraph's default and
    // the text's), the formats, a count of characters and one character.
    const size_t header2 = 16 + 4 + 4 + 4 + 8 + 1;
    const size_t expected = header2 + 2 * 84 + 2 + 2 * 84 + 2 + (2 + 2 + 1 + 4 + 5 * 8);
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(bytes[header2 + 2 * 84], 2);                    // format count
    EXPECT_EQ(bytes[header2 + 4 * 84 + 2], 1);                // character count
    EXPECT_EQ(bytes[header2 + 4 * 84 + 4], 'A');              // the character
}

TEST(RichTextArchive, RoundTrip)
{
    CRichTextPara para = Sample();
    CRichTextPara loaded;
    Load(Store(para), loaded);
    EXPECT_EQ(loaded.GetText(), para.GetText());
    EXPECT_TRUE(loaded.GetCharFormat(0).IsBold());
    EXPECT_FALSE(loaded.GetCharFormat(4).IsBold());
    EXPECT_TRUE(loaded.IsRightToLeft());
    EXPECT_EQ(loaded.GetAlignment(), CRichTextPara::kAlignCenter);
    EXPECT_DOUBLE_EQ(loaded.GetFontScale(), 1.5);
    EXPECT_EQ(loaded.GetDigitSubstitution(), DigitSubstitution::National);
    EXPECT_EQ(loaded.GetKeyboardLayout(), 0x040Du);
    EXPECT_EQ(loaded.GetChar(0)->GetSpacingValue(), 2.5);
    int32_t start = 0;
    int32_t end = 0;
    loaded.GetSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(Store(loaded), Store(para));
}

TEST(RichTextArchive, MalformedRecordsAreRefusedAndChangeNothing)
{
    CRichTextPara para = Sample();
    const std::vector<uint8_t> good = Store(para);
    const size_t formatCountAt = 16 + 4 + 4 + 4 + 8 + 1 + 2 * 84;
    const size_t firstCharAt = formatCountAt + 2 + 3 * 84 + 2;

    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t truncateTo;   // 0: keep the length
        int cause;
    };
    const Case cases[] = {
        {"foreign record", 0, 0x00, 0, CArchiveException::badClass},
        {"later version", 4, 9, 0, CArchiveException::badSchema},
        {"no formats", formatCountAt, 0, 0, CArchiveException::badIndex},
        {"format index out of range", firstCharAt + 2, 77, 0, CArchiveException::badIndex},
        {"unknown character kind", firstCharAt + 4, 9, 0, CArchiveException::genericException},
        {"truncated", 0, 0x52, good.size() - 3, CArchiveException::endOfFile},
        {"truncated in the header", 0, 0x52, 10, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        if (c.truncateTo)
            bytes.resize(c.truncateTo);
        CRichTextPara target(QStringLiteral("kept"), test::FormatOf("DejaVu Sans", 24));
        try {
            Load(bytes, target);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(target.GetText(), QStringLiteral("kept")) << c.what;
    }
}

TEST(RichTextArchive, StoredLoneSurrogateIsReplaced)
{
    CRichTextPara para(QStringLiteral("ab"), test::FormatOf("DejaVu Sans", 24));
    para.GetChar(1)->SetCode(0xD800);   // as a damaged file might hold it
    CRichTextPara loaded;
    Load(Store(para), loaded);
    EXPECT_EQ(loaded.GetText(), QString::fromUtf16(u"a\uFFFD"));
}

} // namespace
} // namespace orvia
