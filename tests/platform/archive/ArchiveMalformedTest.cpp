// Damaged input: every cut and every corrupted byte of a valid stream must end
// in CArchiveException (or read), never in a crash, a hang or a huge allocation.

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

using orvia::test::LoadBytes;
using orvia::test::StoreBytes;
using orvia::test::Unhex;

namespace {

// A stream with every kind of record: values, both string forms with long
// lengths, counts, lines and an object graph with back-references.
std::string SampleStream()
{
    CTestNode root(QStringLiteral("root"));
    CTestNode* a = root.AddChild(std::make_unique<CTestNode>(QStringLiteral("a")));
    auto label = std::make_unique<CTestLabel>();
    label->m_text = QString(300, QChar(u'\u20AC'));
    label->m_code = std::string(70000, 'c');
    root.AddChild(std::move(label));
    root.AddChild(std::make_unique<CTestPoint>(5, 6));
    a->m_peer = &root;
    root.m_peer = a;
    return StoreBytes([&](CArchive& ar) {
        ar << uint32_t(0x01020304) << std::string("narrow") << QStringLiteral("wide");
        ar.WriteCount(70000);
        ar.WriteString(std::string_view("line\r\n"));
        ar << &root << &root << double(1.5);
    });
}

// Reads what SampleStream writes. Objects read are owned and freed here.
void ReadSample(CArchive& ar)
{
    uint32_t word = 0;
    std::string narrow;
    QString wide;
    ar >> word >> narrow >> wide;
    ar.ReadCount();
    std::string line;
    if (!ar.ReadString(line)) {
        throw CArchiveException(CArchiveException::endOfFile);
    }
    std::unique_ptr<CTestNode> root = ar.ReadOwnedObject<CTestNode>();
    CTestNode* again = nullptr;
    const int madeBefore = orvia::test::g_objectsMade;
    ar >> again;
    // A damaged stream may make the second object a new one: it is ours then.
    std::unique_ptr<CTestNode> second(orvia::test::g_objectsMade != madeBefore ? again : nullptr);
    double tail = 0;
    ar >> tail;
}

} // namespace

TEST(ArchiveMalformed, EveryPrefixOfAValidStreamRaisesArchiveException)
{
    const std::string stream = SampleStream();
    LoadBytes(stream, ReadSample);   // the whole stream reads

    // Every cut up to the long strings, then every 97th one (the long strings
    // only repeat the same check).
    for (std::size_t cut = 0; cut < stream.size(); cut += (cut < 400 || cut + 400 > stream.size()) ? 1 : 97) {
        SCOPED_TRACE(cut);
        const std::string prefix = stream.substr(0, cut);
        // A prefix that ends inside the text line reads a shorter line and then
        // fails on the object after it; every prefix fails somewhere.
        EXPECT_THROW(LoadBytes(prefix, ReadSample), CArchiveException);
    }
}

TEST(ArchiveMalformed, CorruptedBytesReadOrRaiseArchiveException)
{
    const std::string stream = SampleStream();
    const uint8_t replacements[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    int refused = 0;
    for (std::size_t pos = 0; pos < stream.size(); pos += (pos < 400 || pos + 400 > stream.size()) ? 1 : 331) {
        for (uint8_t value : replacements) {
            if (static_cast<uint8_t>(stream[pos]) == value) {
                continue;
            }
            std::string damaged = stream;
            damaged[pos] = static_cast<char>(value);
            try {
                LoadBytes(damaged, ReadSample);
            } catch (const CArchiveException&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(ArchiveMalformed, LengthsLargerThanTheFileAreRefusedBeforeAllocating)
{
    struct LengthCase
    {
        const char* name;
        std::string bytes;
        bool wide;
        int cause;
    };
    const LengthCase cases[] = {
        {"32-bit narrow length", Unhex("FF FF FF 00 00 00 40 61 62"), false, CArchiveException::endOfFile},
        {"64-bit narrow length", Unhex("FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F"), false,
         CArchiveException::endOfFile},
        {"64-bit wide length that overflows in bytes", Unhex("FF FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"),
         true, CArchiveException::endOfFile},
        {"16-bit length one byte short", Unhex("FF 03 01") + std::string(258, 'x'), false,
         CArchiveException::endOfFile},
        {"unicode marker alone", Unhex("FF FE FF"), true, CArchiveException::endOfFile},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBytes(c.bytes, [&](CArchive& ar) {
            try {
                if (c.wide) {
                    QString text;
                    ar >> text;
                } else {
                    std::string text;
                    ar >> text;
                }
                FAIL() << "read a string longer than the file";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, c.cause);
            }
        });
    }
}

namespace {

// A memory file that, like a pipe, cannot tell its length.
class CUnseekableFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    bool IsSeekable() const override { return false; }
};

} // namespace

TEST(ArchiveMalformed, UnknownLengthStreamsAreCappedAndReadInSteps)
{
    // Over the cap: refused at once.
    const std::string huge = Unhex("FF FF FF 00 00 00 20");   // 512 MiB
    // Under the cap but longer than the data: read in steps, then endOfFile.
    const std::string lying = Unhex("FF FF FF 00 00 40 00") + std::string(5000, 'x');   // 4 MiB
    // Honest lengths read normally.
    const std::string honest = Unhex("FF FF FF 00 00 30 00") + std::string(0x300000, 'y');

    struct StreamCase
    {
        const std::string* bytes;
        int cause;
    };
    for (const StreamCase& c : {StreamCase{&huge, CArchiveException::genericException},
                                StreamCase{&lying, CArchiveException::endOfFile},
                                StreamCase{&honest, CArchiveException::none}}) {
        CUnseekableFile file{std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.bytes->data()),
                                                      c.bytes->size())};
        CArchive ar(&file, CArchive::load);
        std::string text;
        int cause = CArchiveException::none;
        try {
            ar >> text;
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause);
        if (c.cause == CArchiveException::none) {
            EXPECT_EQ(text.size(), 0x300000u);
        }
    }
}

TEST(ArchiveMalformed, EndlessLineIsCappedNotHung)
{
    // A line reader over data without a line feed stops at the end of the data.
    const std::string bytes(100000, 'z');
    LoadBytes(bytes, [](CArchive& ar) {
        std::string line;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line.size(), 100000u);
        EXPECT_FALSE(ar.ReadString(line));
    });
}
