// The rich text model's exchange with a rich-edit field: filling it, reading
// it back, and writing formats over its text.

#include "text/ports/RichEditControl.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvia {
namespace {

// A field kept in memory: text, one format per character, a selection.
class FakeRichEdit : public IRichEditControl
{
public:
    int32_t GetTextLength() const override { return static_cast<int32_t>(text.size()); }
    QString GetText(int32_t start, int32_t end) const override
    {
        end = end < 0 ? GetTextLength() : std::min(end, GetTextLength());
        return text.mid(start, std::max(0, end - start));
    }
    void GetSelection(int32_t* start, int32_t* end) const override
    {
        *start = selStart;
        *end = selEnd;
    }
    void SetSelection(int32_t start, int32_t end) override
    {
        selStart = std::clamp(start, 0, GetTextLength());
        selEnd = end < 0 ? GetTextLength() : std::clamp(end, selStart, GetTextLength());
    }
    void ReplaceSelection(const QString& inserted) override
    {
        ++replacements;
        text.replace(selStart, selEnd - selStart, inserted);
        formats.erase(formats.begin() + selStart, formats.begin() + selEnd);
        formats.insert(formats.begin() + selStart, static_cast<size_t>(inserted.size()), typing);
        selStart = selEnd = selStart + static_cast<int32_t>(inserted.size());
    }
    CharFormat2A GetCharFormat(int32_t index) const override
    {
        return index >= 0 && index < GetTextLength() ? formats[static_cast<size_t>(index)] : typing;
    }
    void SetSelectionCharFormat(const CharFormat2A& format) override
    {
        std::fill(formats.begin() + selStart, formats.begin() + selEnd, format);
    }
    void GetParagraphFormat(uint16_t* a, bool* rtl) const override
    {
        *a = alignment;
        *rtl = rightToLeft;
    }
    void SetParagraphFormat(uint16_t a, bool rtl) override
    {
        alignment = a;
        rightToLeft = rtl;
    }

    QString text;
    std::vector<CharFormat2A> formats;
    CharFormat2A typing = DefaultCharFormat();
    int32_t selStart = 0;
    int32_t selEnd = 0;
    uint16_t alignment = 1;
    bool rightToLeft = false;
    int replacements = 0;
};

CharFormat2A Format(const char* face, bool bold)
{
    CharFormat2A format = DefaultCharFormat();
    format.SetFaceName(face);
    format.wWeight = bold ? 700 : 400;
    return format;
}

// "Hello" in one format, a picture, " world" in another; centred, RTL.
CRichTextPara Sample()
{
    CRichTextPara para;
    para.InsertText(0, QStringLiteral("Hello"), Format("DejaVu Sans", false));
    para.SetCurrentCharFormat(Format("DejaVu Sans", false));
    para.InsertObject(5, CRichTextChar::kPicture);
    para.InsertText(6, QStringLiteral(" world"), Format("DejaVu Serif", true));
    para.SetAlignment(CRichTextPara::kAlignCenter);
    para.SetRightToLeft(true);
    para.SetSelection(2, 4);
    return para;
}

TEST(RichEditExchange, FillingWritesTextFormatsAndParagraphFormat)
{
    const CRichTextPara para = Sample();
    FakeRichEdit field;
    field.text = QStringLiteral("old");
    field.formats.assign(3, DefaultCharFormat());
    ASSERT_TRUE(para.FillRichEdit(&field, CRichTextPara::kFillReplaceAll | CRichTextPara::kFillParagraphFormat));
    EXPECT_EQ(field.text, QStringLiteral("Hello\uFFFC world"));
    ASSERT_EQ(field.formats.size(), 12u);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_TRUE(field.formats[static_cast<size_t>(i)] == para.GetCharFormat(i)) << i;
    EXPECT_EQ(field.alignment, CRichTextPara::kAlignCenter);
    EXPECT_TRUE(field.rightToLeft);
    EXPECT_EQ(field.selStart, 2);
    EXPECT_EQ(field.selEnd, 4);

    // Without the options: in place of the selection, paragraph format kept.
    FakeRichEdit other;
    other.text = QStringLiteral("[..]");
    other.formats.assign(4, DefaultCharFormat());
    other.SetSelection(1, 3);
    ASSERT_TRUE(para.FillRichEdit(&other, 0));
    EXPECT_EQ(other.text, QStringLiteral("[Hello\uFFFC world]"));
    EXPECT_EQ(other.selStart, 13) << "the caret follows the text";
    EXPECT_EQ(other.alignment, 1);
    EXPECT_FALSE(para.FillRichEdit(nullptr, 0));
}

TEST(RichEditExchange, ReadingBackGivesTheSameParagraph)
{
    const CRichTextPara para = Sample();
    FakeRichEdit field;
    ASSERT_TRUE(para.FillRichEdit(&field, CRichTextPara::kFillReplaceAll | CRichTextPara::kFillParagraphFormat));
    CRichTextPara read;
    ASSERT_TRUE(read.ReadFromRichEdit(&field));
    EXPECT_EQ(read.GetText(), para.GetText());
    ASSERT_EQ(read.GetCharCount(), para.GetCharCount());
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        EXPECT_TRUE(read.GetCharFormat(i) == para.GetCharFormat(i)) << i;
        EXPECT_EQ(read.GetChar(i)->GetKind(), para.GetChar(i)->GetKind()) << i;
    }
    EXPECT_EQ(read.GetFormatCount(), para.GetFormatCount()) << "equal formats are stored once";
    EXPECT_EQ(read.GetAlignment(), CRichTextPara::kAlignCenter);
    EXPECT_TRUE(read.IsRightToLeft());
    int32_t start = 0, end = 0;
    read.GetSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
}

TEST(RichEditExchange, SurrogatesAreKeptInPairsAndLoneOnesReplaced)
{
    FakeRichEdit field;
    // U+1F600 whose halves the field formats differently, then a lone high
    // surrogate at the very end.
    field.text = QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("b") + QChar(0xD83D);
    field.formats = {Format("DejaVu Sans", false), Format("DejaVu Sans", false), Format("DejaVu Serif", false),
                     Format("DejaVu Serif", false), Format("DejaVu Serif", false)};
    CRichTextPara read;
    ASSERT_TRUE(read.ReadFromRichEdit(&field));
    EXPECT_EQ(read.GetText(), QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("b") + QChar(0xFFFD));
}

TEST(RichEditExchange, WritingFormatsLeavesTheTextAndSelection)
{
    const CRichTextPara para = Sample();
    FakeRichEdit field;
    field.text = QStringLiteral("Hello");   // shorter than the paragraph
    field.formats.assign(5, DefaultCharFormat());
    field.SetSelection(1, 2);
    ASSERT_TRUE(para.WriteToRichEdit(&field, CRichTextPara::kWriteCharFormats | CRichTextPara::kWriteParagraphFormat));
    EXPECT_EQ(field.text, QStringLiteral("Hello"));
    EXPECT_EQ(field.replacements, 0);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(field.formats[static_cast<size_t>(i)] == para.GetCharFormat(i)) << i;
    EXPECT_EQ(field.alignment, CRichTextPara::kAlignCenter);
    EXPECT_EQ(field.selStart, 1);
    EXPECT_EQ(field.selEnd, 2);

    FakeRichEdit untouched;
    untouched.text = QStringLiteral("Hi");
    untouched.formats.assign(2, DefaultCharFormat());
    ASSERT_TRUE(para.WriteToRichEdit(&untouched, CRichTextPara::kWriteParagraphFormat));
    EXPECT_TRUE(untouched.formats[0] == DefaultCharFormat());
    EXPECT_FALSE(para.WriteToRichEdit(nullptr, 3));
}

// A field that claims more text than a paragraph may hold.
class HugeRichEdit : public FakeRichEdit
{
public:
    int32_t GetTextLength() const override { return 0x7FFFFFFF; }
};

TEST(RichEditExchange, AFieldBeyondTheLimitIsRefused)
{
    CRichTextPara para = Sample();
    HugeRichEdit field;
    EXPECT_FALSE(para.ReadFromRichEdit(&field));
    EXPECT_EQ(para.GetText(), Sample().GetText());
    EXPECT_FALSE(para.ReadFromRichEdit(nullptr));
}

} // namespace
} // namespace orvia
