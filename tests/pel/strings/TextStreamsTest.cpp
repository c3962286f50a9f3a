// Encoding detection and reading whole streams as text.

#include "pel/PelTestSupport.h"
#include "pel/strings/TextStreams.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;

CMemoryStream* StreamOf(const std::string& bytes)
{
    CMemoryStream* stream = CMemoryStream::Create();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr);
    return stream;
}

uint64_t Position(IStream* stream)
{
    uint64_t position = 0;
    stream->Seek(0, STREAM_SEEK_CUR, &position);
    return position;
}

TEST(PelTextStreams, DetectEncodingOfEachMark)
{
    const struct {
        std::string bytes;
        int encoding;
        uint64_t position;
    } cases[] = {
        {std::string("\x2B\x2F\x76\x38\x2D", 5) + "abc", ENCODING_UTF7, 5},
        {"\xEF\xBB\xBF<a/>", ENCODING_UTF8, 3},
        {std::string("\xFF\xFE<\0a\0", 6), ENCODING_UTF16LE, 2},
        {std::string("\xFE\xFF\0<\0a", 6), ENCODING_UTF16BE, 2},
        {std::string("\xFF\xFE\0\0<\0\0\0", 8), ENCODING_UTF32LE, 4},
        {std::string("\0\0\xFE\xFF\0\0\0<", 8), ENCODING_UTF32BE, 4},
        {"<?xml version", ENCODING_UTF8, 0},
        {std::string("<\0?\0", 4), ENCODING_UTF16LE, 0},
        {std::string("\0<\0?", 4), ENCODING_UTF16BE, 0},
    };
    for (const auto& c : cases) {
        Held<CMemoryStream> stream(StreamOf(c.bytes));
        int encoding = 0;
        EXPECT_TRUE(Succeeded(DetectEncoding(stream.get(), encoding)));
        EXPECT_EQ(encoding, c.encoding) << c.encoding;
        EXPECT_EQ(Position(stream.get()), c.position);
    }
    Held<CMemoryStream> single(StreamOf("\x41"));
    int encoding = 0;
    EXPECT_EQ(DetectEncoding(single.get(), encoding), PEL_E_NOTFOUND);
    EXPECT_EQ(encoding, 0);
    EXPECT_EQ(DetectEncoding(nullptr, encoding), PEL_E_INVALIDARG);
}

TEST(PelTextStreams, ReadWholeStreamAsText)
{
    Held<CMemoryStream> utf8(StreamOf("\xEF\xBB\xBF" "caf\xC3\xA9"));
    WString text;
    EXPECT_EQ(ReadStreamText(utf8.get(), text), 0);
    EXPECT_EQ(text, u"caf\u00E9");

    Held<CMemoryStream> utf16(StreamOf(std::string("\xFF\xFEh\0i\0", 6)));
    EXPECT_EQ(ReadStreamText(utf16.get(), text), 0);
    EXPECT_EQ(text, u"hi");
    std::string narrow;
    EXPECT_EQ(ReadStreamTextUtf8(utf16.get(), narrow), 0);
    EXPECT_EQ(narrow, "hi");

    IStream* made = nullptr;
    ASSERT_EQ(TextToStream(u"wide", &made), 0);
    WString chars;
    EXPECT_EQ(ReadStreamChars(made, chars), 0);
    EXPECT_EQ(chars, u"wide");
    EXPECT_EQ(RewindStream(made), 0);
    made->Release();
    EXPECT_EQ(TextToStream(static_cast<const char*>(nullptr), &made), PEL_E_INVALIDARG);
    EXPECT_EQ(RewindStream(nullptr), PEL_E_INVALIDARG);
}

} // namespace
