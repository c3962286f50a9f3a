// Values, strings, counts and text lines: the exact bytes each one is stored
// as, and that it reads back.

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using orvia::test::Hex;
using orvia::test::LoadBytes;
using orvia::test::StoreBytes;
using orvia::test::Unhex;

namespace {

// One stored value: how to write it, its bytes, and how to read and check it.
struct ValueCase
{
    const char* name;
    std::function<void(CArchive&)> write;
    const char* hex;
    std::function<void(CArchive&)> readAndCheck;
};

template <class T>
ValueCase Value(const char* name, T value, const char* hex)
{
    return {name, [value](CArchive& ar) { ar << value; }, hex, [value](CArchive& ar) {
                T back{};
                ar >> back;
                EXPECT_EQ(back, value);
            }};
}

std::vector<ValueCase> ValueCases()
{
    return {
        Value<uint8_t>("byte", 0xAB, "AB"),
        Value<char>("char", 'A', "41"),
        Value<uint16_t>("word", 0x1234, "34 12"),
        Value<int16_t>("short", -2, "FE FF"),
        Value<int32_t>("long", -2, "FE FF FF FF"),
        Value<uint32_t>("dword", 0xDEADBEEFu, "EF BE AD DE"),
        Value<int64_t>("longlong", -3, "FD FF FF FF FF FF FF FF"),
        Value<uint64_t>("ulonglong", 0x0102030405060708ull, "08 07 06 05 04 03 02 01"),
        Value<float>("float", 1.0f, "00 00 80 3F"),
        Value<double>("double", -2.5, "00 00 00 00 00 00 04 C0"),
        Value<std::string>("empty narrow", "", "00"),
        Value<std::string>("narrow", "abc", "03 61 62 63"),
        Value<std::string>("narrow euro", "\x80", "01 80"),
        Value<QString>("empty wide", QString(), "FF FE FF 00"),
        Value<QString>("wide", QString::fromUtf16(u"A\u20AC"), "FF FE FF 02 41 00 AC 20"),
        {"count 0", [](CArchive& ar) { ar.WriteCount(0); }, "00 00",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0u); }},
        {"count FFFE", [](CArchive& ar) { ar.WriteCount(0xFFFE); }, "FE FF",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0xFFFEu); }},
        {"count FFFF", [](CArchive& ar) { ar.WriteCount(0xFFFF); }, "FF FF FF FF 00 00",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0xFFFFu); }},
        {"count 32-bit", [](CArchive& ar) { ar.WriteCount(0x12345678); }, "FF FF 78 56 34 12",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0x12345678u); }},
        {"count 64-bit", [](CArchive& ar) { ar.WriteCount(0x100000000ull); },
         "FF FF FF FF FF FF 00 00 00 00 01 00 00 00",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0x100000000ull); }},
        {"null object", [](CArchive& ar) { ar.WriteObject(nullptr); }, "00 00",
         [](CArchive& ar) { EXPECT_EQ(ar.ReadObject(nullptr), nullptr); }},
        {"text lines", [](CArchive& ar) { ar.WriteString(std::string_view("a\r\n\nb")); }, "61 0D 0A 0A 62",
         [](CArchive& ar) {
             std::string line;
             EXPECT_TRUE(ar.ReadString(line));
             EXPECT_EQ(line, "a");
             EXPECT_TRUE(ar.ReadString(line));
             EXPECT_EQ(line, "");
             EXPECT_TRUE(ar.ReadString(line));
             EXPECT_EQ(line, "b");
             EXPECT_FALSE(ar.ReadString(line));
         }},
    };
}

} // namespace

TEST(ArchiveFormat, ValuesHaveExactBytesAndReadBack)
{
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = StoreBytes(c.write);
        EXPECT_EQ(Hex(bytes), Hex(Unhex(c.hex)));
        LoadBytes(bytes, [&](CArchive& ar) {
            c.readAndCheck(ar);
            uint8_t extra = 0;
            EXPECT_THROW(ar >> extra, CArchiveException) << "bytes left over";
        });
    }
}

// Length prefixes at every escape boundary, for narrow and wide strings.
TEST(ArchiveFormat, StringLengthEscapes)
{
    struct LengthCase
    {
        std::size_t length;
        const char* prefix;
    };
    const LengthCase cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},   // 0xFFFE as a word would read as the Unicode marker
        {65535, "FF FF FF FF FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string prefix = Unhex(c.prefix);

        const std::string narrow(c.length, 'x');
        const std::string narrowBytes = StoreBytes([&](CArchive& ar) { ar << narrow; });
        ASSERT_EQ(narrowBytes.size(), prefix.size() + c.length);
        EXPECT_EQ(Hex(narrowBytes.substr(0, prefix.size())), Hex(prefix));

        const QString wide(static_cast<qsizetype>(c.length), QChar(0x263A));
        const std::string wideBytes = StoreBytes([&](CArchive& ar) { ar << wide; });
        const std::string widePrefix = Unhex("FF FE FF") + prefix;
        ASSERT_EQ(wideBytes.size(), widePrefix.size() + 2 * c.length);
        EXPECT_EQ(Hex(wideBytes.substr(0, widePrefix.size())), Hex(widePrefix));

        LoadBytes(narrowBytes + wideBytes, [&](CArchive& ar) {
            std::string narrowBack;
            QString wideBack;
            ar >> narrowBack >> wideBack;
            EXPECT_EQ(narrowBack, narrow);
            EXPECT_EQ(wideBack, wide);
        });
    }
}

TEST(ArchiveFormat, ReadsSixtyFourBitLengthEscapes)
{
    const std::string narrow = Unhex("FF FF FF FF FF FF FF 03 00 00 00 00 00 00 00 61 62 63");
    const std::string wide = Unhex("FF FE FF FF FF FF FF FF FF FF 01 00 00 00 00 00 00 00 41 00");
    LoadBytes(narrow + wide, [](CArchive& ar) {
        std::string a;
        QString b;
        ar >> a >> b;
        EXPECT_EQ(a, "abc");
        EXPECT_EQ(b, QStringLiteral("A"));
    });
}

TEST(ArchiveFormat, StringsConvertBetweenNarrowAndWideOnRead)
{
    const std::string bytes = StoreBytes([](CArchive& ar) {
        ar << std::string("caf\xE9 \x80");                       // narrow, Windows-1252
        ar << QString::fromUtf16(u"\u0160\u20AC\u4E2D");         // wide, one character without a byte
    });
    LoadBytes(bytes, [](CArchive& ar) {
        QString wide;
        std::string narrow;
        ar >> wide >> narrow;
        EXPECT_EQ(wide, QString::fromUtf16(u"caf\u00E9 \u20AC"));
        EXPECT_EQ(narrow, "\x8A\x80?");
    });
}

TEST(ArchiveFormat, WideTextLinesAreWrittenAsWindows1252)
{
    const std::string bytes = StoreBytes([](CArchive& ar) {
        ar.WriteString(QString::fromUtf16(u"\u20AC 5\n"));
        ar.WriteString(std::string_view("last\r"));
    });
    EXPECT_EQ(bytes, "\x80 5\nlast\r");
    LoadBytes(bytes, [](CArchive& ar) {
        QString line;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, QString::fromUtf16(u"\u20AC 5"));
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, QStringLiteral("last"));
        EXPECT_FALSE(ar.ReadString(line));
    });
}

TEST(ArchiveFormat, RawBlocksLargerThanTheBuffer)
{
    std::string block(10000, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>(i * 7);
    }
    const std::string bytes = StoreBytes([&](CArchive& ar) {
        ar << uint8_t(1);
        ar.Write(block.data(), block.size());
        ar << uint8_t(2);
    });
    ASSERT_EQ(bytes.size(), block.size() + 2);
    LoadBytes(bytes, [&](CArchive& ar) {
        uint8_t first = 0, last = 0;
        std::string back(block.size(), '\0');
        ar >> first;
        // An empty read may come with a null buffer (an empty vector's data).
        EXPECT_EQ(ar.Read(nullptr, 0), 0u);
        EXPECT_EQ(ar.Read(back.data(), back.size()), back.size());
        ar >> last;
        EXPECT_EQ(first, 1);
        EXPECT_EQ(back, block);
        EXPECT_EQ(last, 2);
        // At the end Read gives what is there rather than throwing.
        char tail[4];
        EXPECT_EQ(ar.Read(tail, sizeof tail), 0u);
    });
}

TEST(ArchiveFormat, DirectionMisuseRaisesReadOnlyOrWriteOnly)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        uint32_t value = 0;
        try {
            ar >> value;
            FAIL() << "read from a storing archive";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        }
        ar << uint32_t(7);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        ar << uint32_t(1);
        FAIL() << "write to a loading archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    try {
        ar.WriteObject(nullptr);
        FAIL() << "object written to a loading archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    uint32_t value = 0;
    ar >> value;
    EXPECT_EQ(value, 7u);
}

TEST(ArchiveFormat, StoringOverAReadOnlyFileIsRefused)
{
    const uint8_t bytes[] = {1, 2};
    CMemFile file{std::span<const uint8_t>(bytes)};
    try {
        CArchive ar(&file, CArchive::store);
        FAIL() << "store archive over read-only memory";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveFormat, ObjectSchemaIsAnsweredOnceAndCanBePutBack)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
    ar.SetObjectSchema(14);
    EXPECT_EQ(ar.GetObjectSchema(), 14u);
    EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
}

TEST(ArchiveFormat, ReadCountWithLimit)
{
    const std::string bytes = StoreBytes([](CArchive& ar) {
        ar.WriteCount(10);
        ar.WriteCount(11);
    });
    LoadBytes(bytes, [](CArchive& ar) {
        EXPECT_EQ(ar.ReadCount(10), 10u);
        try {
            ar.ReadCount(10);
            FAIL() << "count above the limit";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    });
}
