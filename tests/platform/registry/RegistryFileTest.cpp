// The .reg reader and writer on their own: what each syntax form becomes, the
// encodings a file may come in, and the exact text the writer produces.

#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia {
namespace {

using Value = CRegistryStore::Value;

const std::string kHead = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Test]\r\n";

// The tree a .reg text gives; fails the test on a parse error.
RegKey ParseToTree(const std::string& text)
{
    std::string error;
    std::optional<RegDocument> document = RegFile::Parse(text, &error);
    EXPECT_TRUE(document) << error;
    RegKey root;
    if (document)
        RegFile::Apply(*document, root);
    return root;
}

Value Raw(uint32_t type, std::vector<uint8_t> bytes)
{
    Value value = Value::FromBinary(std::move(bytes));
    value.binaryType = type;
    return value;
}

struct ValueCase
{
    const char* line;  // one value line (may span lines) under [..\Test]
    const char* name;
    Value expected;
};

TEST(RegistryFileTest, EachValueFormReadsAsItsType)
{
    const ValueCase cases[] = {
        {"\"s\"=\"plain\"", "s", Value::FromString("plain")},
        {"\"s\"=\"a \\\\ b \\\" c\"", "s", Value::FromString("a \\ b \" c")},
        {"\"s\"=\"C:\\Temp\"", "s", Value::FromString("C:\\Temp")}, // unknown escape keeps its backslash
        {"\"s\"=\"x\" ; comment", "s", Value::FromString("x")},
        {"@=\"default\"", "", Value::FromString("default")},
        {"\"n\\\"q\"=\"v\"", "n\"q", Value::FromString("v")},
        {"\"d\"=dword:0000001f", "d", Value::FromDword(0x1f)},
        {"\"d\"=DWORD:FFFFFFFF", "d", Value::FromDword(0xffffffffu)},
        {"\"d\"=dword:1", "d", Value::FromDword(1)},
        {"\"b\"=hex:00,01,ff", "b", Value::FromBinary({0x00, 0x01, 0xff})},
        {"\"b\"=hex:", "b", Value::FromBinary({})},
        {"\"b\"=hex:01,02,\\\r\n  03,04", "b", Value::FromBinary({1, 2, 3, 4})},
        {"\"b\"=hex:01,\\\r\n  02,\\\r\n  03", "b", Value::FromBinary({1, 2, 3})},
        {"\"e\"=hex(2):25,00,54,00,00,00", "e", Value::FromExpandString("%T")},
        {"\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00", "m", Value::FromMultiString({"a", "b"})},
        {"\"m\"=hex(7):00,00", "m", Value::FromMultiString({})},
        {"\"q\"=hex(b):ef,cd,ab,89,67,45,23,01", "q", Value::FromQword(0x0123456789abcdefull)},
        {"\"s1\"=hex(1):61,00,0a,00,00,00", "s1", Value::FromString("a\n")},
        {"\"d4\"=hex(4):01,02,00,00", "d4", Value::FromDword(0x201)},
        {"\"be\"=hex(5):00,00,00,01", "be", Raw(5, {0, 0, 0, 1})},
        {"\"none\"=hex(0):", "none", Raw(0, {})},
        {"\"odd\"=hex(2):41,00,42", "odd", Raw(2, {0x41, 0x00, 0x42})}, // odd UTF-16 kept raw
        {"\"short\"=hex(b):01,02", "short", Raw(0xb, {1, 2})},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.line);
        const RegKey root = ParseToTree(kHead + c.line + "\r\n");
        const RegKey* key = root.Find({"Test"});
        ASSERT_TRUE(key);
        const Value* value = key->FindValue(QString::fromUtf8(c.name));
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, c.expected);
    }
}

TEST(RegistryFileTest, DeletionsApplyInFileOrder)
{
    const RegKey root = ParseToTree("REGEDIT4\n\n"
                                    "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\A\\Sub]\n\"x\"=\"1\"\n"
                                    "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\B]\n\"keep\"=\"k\"\n\"gone\"=\"g\"\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\A]\n"
                                    "\"ignored\"=\"under a deleted key\"\n"
                                    "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\B]\n\"gone\"=-\n");
    EXPECT_FALSE(root.Find({"A"}));
    const RegKey* b = root.Find({"B"});
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->FindValue(u"keep"));
    EXPECT_FALSE(b->FindValue(u"gone"));
}

TEST(RegistryFileTest, SectionsOutsideTheProductKeyAreCountedAndSkipped)
{
    std::string error;
    const std::optional<RegDocument> document = RegFile::Parse(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"x\"=\"1\"\n"
        "[HKEY_CURRENT_USER\\Software\\Pelmar]\n"
        "[hkey_current_user\\software\\pelmar\\orvia\\Kept]\n\"y\"=dword:2\n",
        &error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->outsideKeys, 2);
    RegKey root;
    RegFile::Apply(*document, root);
    ASSERT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(root.Children()[0].Name(), "Kept");
    EXPECT_EQ(root.Values().size(), 0u);
}

TEST(RegistryFileTest, ReadsUtf16Utf8AndAnsiFiles)
{
    const QString expected = QStringLiteral("Gr\u00fc\u00dfe \u20ac");

    // UTF-16LE with a byte-order mark, as the registry editor writes 5.00 files.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia]\r\n\"t\"=\"")
        + expected + QStringLiteral("\"\r\n");
    std::string utf16 = "\xFF\xFE";
    for (QChar c : text) {
        utf16 += static_cast<char>(c.unicode() & 0xFF);
        utf16 += static_cast<char>(c.unicode() >> 8);
    }
    const std::string utf8 = text.toUtf8().toStdString();
    // Windows-1252 REGEDIT4 file: 0xFC 0xDF 0x80 are u-umlaut, sharp s, euro;
    // hex(2) holds ANSI bytes there.
    const std::string ansi = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia]\r\n"
                             "\"t\"=\"Gr\xFC\xDF" "e \x80\"\r\n\"e\"=hex(2):41,e9,00\r\n";

    for (const std::string& bytes : {utf16, utf8, "\xEF\xBB\xBF" + utf8, ansi}) {
        const RegKey root = ParseToTree(bytes);
        const Value* value = root.FindValue(u"t");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text, expected);
    }
    const RegKey ansiRoot = ParseToTree(ansi);
    const Value* expand = ansiRoot.FindValue(u"e");
    ASSERT_TRUE(expand);
    EXPECT_EQ(*expand, Value::FromExpandString(QStringLiteral("A\u00e9")));
}

TEST(RegistryFileTest, BrokenUtf16IsRefused)
{
    std::string error;
    EXPECT_FALSE(RegFile::Parse(std::string("\xFF\xFEW\x00X", 5), &error));
    EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
}

TEST(RegistryFileTest, WriterProducesVersion5TextByteForByte)
{
    RegKey root;
    root.SetValue("", Value::FromString("def"));
    RegKey& sub = root.FindOrCreate({"Settings"});
    sub.SetValue("Name \"q\"", Value::FromString("C:\\x"));
    sub.SetValue("Count", Value::FromDword(31));
    sub.SetValue("Lines", Value::FromString("a\r\nb"));
    sub.SetValue("Raw", Raw(5, {0, 0, 0, 1}));
    sub.SetValue("List", Value::FromMultiString({"a", "b"}));
    sub.SetValue("Big", Value::FromQword(1));
    root.FindOrCreate({"Settings", "Empty"});

    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia]\r\n"
        "@=\"def\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\r\n"
        "\"Name \\\"q\\\"\"=\"C:\\\\x\"\r\n"
        "\"Count\"=dword:0000001f\r\n"
        "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
        "\"Raw\"=hex(5):00,00,00,01\r\n"
        "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
        "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings\\Empty]\r\n"
        "\r\n";
    EXPECT_EQ(RegFile::Write(root, {}), expected);
}

TEST(RegistryFileTest, LongHexDataWrapsAndReadsBack)
{
    RegKey root;
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    root.SetValue("Blob", Value::FromBinary(bytes));
    root.SetValue("Text", Value::FromExpandString(QString(100, u'x')));

    const std::string text = RegFile::Write(root, {});
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
        start = end + 2;
    }
    EXPECT_EQ(ParseToTree(text), root);
}

} // namespace
} // namespace orvia
