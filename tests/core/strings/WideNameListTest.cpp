// Name lists: unique and plain adding, and the stored form byte for byte.

#include "core/strings/WideNameList.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<QString> Names(const CWideNameList& list)
{
    return {list.begin(), list.end()};
}

Bytes Store(CWideNameList& list)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    ar.Close();
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(CWideNameList& list, const Bytes& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
}

// "a", "" and "\u00E9\u20AC" in the stored form.
const Bytes kThreeNames = {
    0x03, 0x00, 0x00, 0x00,                               // count
    0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00,                   // "a"
    0xFF, 0xFE, 0xFF, 0x00,                               // ""
    0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0xAC, 0x20,       // "\u00E9\u20AC"
};

TEST(WideNameList, UniqueListRefusesRepeatsAndStaysSorted)
{
    CWideNameList list(true);
    EXPECT_TRUE(list.Add(QString("b")));
    EXPECT_TRUE(list.Add(QString("a")));
    EXPECT_FALSE(list.Add(QString("B")));
    EXPECT_EQ(Names(list), (std::vector<QString>{"a", "b"}));

    // Code-unit order: capitals before small letters, accents after both.
    EXPECT_TRUE(list.Add(std::string("\xC9t\xE9")));    // ANSI "Été"
    EXPECT_FALSE(list.Add("\xE9T\xC9"));                // "éTÉ": the same name
    EXPECT_TRUE(list.Add(QString("Z")));
    EXPECT_EQ(Names(list), (std::vector<QString>{"Z", "a", "b", QString::fromUtf16(u"\u00C9t\u00E9")}));
    EXPECT_TRUE(list.Contains(QString::fromUtf16(u"\u00E9T\u00C9")));
    EXPECT_FALSE(list.Contains("c"));
}

TEST(WideNameList, PlainListKeepsEverythingInOrder)
{
    CWideNameList list;
    for (const char* name : {"b", "a", "b"}) {
        EXPECT_TRUE(list.Add(QString(name)));
    }
    EXPECT_EQ(Names(list), (std::vector<QString>{"b", "a", "b"}));
}

TEST(WideNameList, StoresExactBytes)
{
    CWideNameList list;
    list.Add(QString("a"));
    list.Add(QString(""));
    list.Add(QString::fromUtf16(u"\u00E9\u20AC"));
    EXPECT_EQ(Store(list), kThreeNames);

    CWideNameList empty;
    EXPECT_EQ(Store(empty), (Bytes{0, 0, 0, 0}));

    // A name of 255 units or more takes the longer length escape.
    CWideNameList longName;
    longName.Add(QString(300, QChar(u'x')));
    const Bytes stored = Store(longName);
    ASSERT_EQ(stored.size(), 4u + 3 + 3 + 600);
    EXPECT_EQ(Bytes(stored.begin() + 4, stored.begin() + 10), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
}

TEST(WideNameList, LoadsThroughAdd)
{
    const Bytes repeated = {
        0x03, 0x00, 0x00, 0x00,
        0xFF, 0xFE, 0xFF, 0x01, 0x62, 0x00,   // "b"
        0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00,   // "a"
        0xFF, 0xFE, 0xFF, 0x01, 0x42, 0x00,   // "B"
    };
    CWideNameList plain;
    Load(plain, repeated);
    EXPECT_EQ(Names(plain), (std::vector<QString>{"b", "a", "B"}));

    CWideNameList unique(true);
    Load(unique, repeated);
    EXPECT_EQ(Names(unique), (std::vector<QString>{"a", "b"}));

    CWideNameList again;
    Load(again, kThreeNames);
    EXPECT_EQ(Store(again), kThreeNames);
}

TEST(WideNameList, TruncatedStreamThrowsEndOfFileAndAddsNothing)
{
    for (std::size_t length = 0; length < kThreeNames.size(); ++length) {
        SCOPED_TRACE(length);
        CWideNameList list;
        list.Add(QString("kept"));
        const Bytes cut(kThreeNames.begin(), kThreeNames.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            Load(list, cut);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(Names(list), (std::vector<QString>{"kept"}));
    }

    // A count far beyond the data is refused at the end of the data.
    CWideNameList list;
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00};
    EXPECT_THROW(Load(list, huge), CArchiveException);
    EXPECT_TRUE(list.empty());
}

} // namespace
