// The registry hive reader and writer: what is written reads back equal, the
// written file has the layout the registry restores (bins tiled by cells,
// checksum, sorted and hashed subkey lists), and damaged files are refused
// with a reason rather than read past or looped over.

#include "platform/registry/HiveFile.h"
#include "platform/registry/RegKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvia {
namespace {

using Value = CRegistryStore::Value;

uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void Put32(std::string& bytes, size_t at, uint32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

constexpr size_t kBins = 4096; // where the bins begin; cell offsets count from here

// The base block's checksum made right again after a test changed it.
void Reseal(std::string& hive)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < 127; ++i)
        sum ^= Get32(hive, 4 * i);
    Put32(hive, 0x1FC, sum == 0xFFFFFFFFu ? 0xFFFFFFFEu : (sum == 0 ? 1 : sum));
}

// The same tree with every key's subkeys in the registry's order (by
// upper-case name), the order the hive keeps them in.
RegKey Sorted(const RegKey& key)
{
    RegKey out(key.Name());
    for (const RegKey::NamedValue& value : key.Values())
        out.AppendNewValue(value.name, value.value);
    std::vector<const RegKey*> children;
    for (const RegKey& child : key.Children())
        children.push_back(&child);
    std::sort(children.begin(), children.end(),
              [](const RegKey* a, const RegKey* b) { return a->Name().toUpper() < b->Name().toUpper(); });
    for (const RegKey* child : children)
        out.AppendNewChild(Sorted(*child));
    return out;
}

Value HiveRawValue(uint32_t type, std::vector<uint8_t> bytes)
{
    Value value = Value::FromBinary(std::move(bytes));
    value.binaryType = type;
    return value;
}

// A profile-like tree: every value form, the data sizes at each storage
// boundary (inline, one cell, big data), names beyond Latin-1, many
// subkeys and deep nesting.
RegKey SampleTree()
{
    RegKey root;
    RegKey& settings = root.FindOrCreateChild("Settings");
    settings.SetValue("", Value::FromString("default value"));
    settings.SetValue("Text", Value::FromString("plain"));
    settings.SetValue("Empty", Value::FromString(""));
    settings.SetValue("Path", Value::FromExpandString("%HOME%\\Orvia"));
    settings.SetValue("List", Value::FromMultiString({"one", "two", "three"}));
    settings.SetValue("NoItems", Value::FromMultiString({}));
    settings.SetValue("Count", Value::FromDword(0xDEADBEEF));
    settings.SetValue("Big", Value::FromQword(0x0123456789ABCDEFull));
    settings.SetValue("Blob0", Value::FromBinary({}));
    settings.SetValue("Blob4", Value::FromBinary({1, 2, 3, 4}));
    settings.SetValue("Blob5", Value::FromBinary({1, 2, 3, 4, 5}));
    settings.SetValue("Odd", HiveRawValue(4, {1, 2, 3}));          // a DWORD of three bytes stays raw
    settings.SetValue("BigEndian", HiveRawValue(5, {0, 0, 0, 9})); // a type without a meaning here
    std::vector<uint8_t> cell(16344);
    std::vector<uint8_t> large(16344 * 3 + 7);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    std::copy(large.begin(), large.begin() + static_cast<std::ptrdiff_t>(cell.size()), cell.begin());
    settings.SetValue("OneCell", Value::FromBinary(cell));
    settings.SetValue("Segments", Value::FromBinary(large));
    settings.SetValue(QStringLiteral("Größe"), Value::FromString(QStringLiteral("Ünïcode")));
    settings.SetValue(QStringLiteral("名前"), Value::FromString(QStringLiteral("値")));
    root.FindOrCreateChild(QStringLiteral("Ключ")).SetValue("v", Value::FromDword(1));
    RegKey& many = root.FindOrCreateChild("Many");
    for (int i = 1200; i-- > 0;)
        many.FindOrCreateChild(QStringLiteral("Key%1").arg(i)).SetValue("n", Value::FromDword(static_cast<uint32_t>(i)));
    RegKey* deep = &root.FindOrCreateChild("Deep");
    for (int i = 0; i < 40; ++i)
        deep = &deep->FindOrCreateChild(QStringLiteral("Level%1").arg(i));
    deep->SetValue("bottom", Value::FromString("reached"));
    root.FindOrCreateChild("zeta");
    root.FindOrCreateChild("Alpha");
    return root;
}

std::string WriteOrFail(const RegKey& key)
{
    std::string error;
    std::optional<std::string> hive = HiveFile::Write(key, "Orvia", &error);
    EXPECT_TRUE(hive) << error;
    return hive ? *hive : std::string();
}

TEST(HiveFileTest, WrittenHiveReadsBackEqual)
{
    const RegKey tree = SampleTree();
    const std::string hive = WriteOrFail(tree);
    std::string error;
    const std::optional<RegKey> read = HiveFile::Parse(hive, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == Sorted(tree));

    const std::optional<RegKey> empty = HiveFile::Parse(WriteOrFail(RegKey()), &error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->IsEmpty());
}

// What the registry relies on when it restores the file.
TEST(HiveFileTest, WrittenHiveHasTheRegistryLayout)
{
    const std::string hive = WriteOrFail(SampleTree());
    ASSERT_GT(hive.size(), kBins);
    EXPECT_EQ(hive.substr(0, 4), "regf");
    EXPECT_EQ(Get32(hive, 0x14), 1u);
    EXPECT_EQ(Get32(hive, 0x18), 5u);
    const std::string resealed = [&] { std::string copy = hive; Reseal(copy); return copy; }();
    EXPECT_EQ(resealed, hive) << "checksum";
    const size_t binsSize = Get32(hive, 0x28);
    ASSERT_EQ(hive.size(), kBins + binsSize);
    ASSERT_EQ(binsSize % 4096, 0u);

    // The bins follow each other and their cells tile them exactly.
    size_t bin = 0;
    while (bin < binsSize) {
        ASSERT_EQ(hive.substr(kBins + bin, 4), "hbin") << bin;
        EXPECT_EQ(Get32(hive, kBins + bin + 4), bin);
        const size_t binBytes = Get32(hive, kBins + bin + 8);
        ASSERT_EQ(binBytes % 4096, 0u);
        size_t cell = bin + 32;
        while (cell < bin + binBytes) {
            const auto size = static_cast<int32_t>(Get32(hive, kBins + cell));
            const size_t bytes = static_cast<size_t>(size < 0 ? -static_cast<int64_t>(size) : size);
            ASSERT_EQ(bytes % 8, 0u) << cell;
            ASSERT_GE(bytes, 8u) << cell;
            cell += bytes;
        }
        ASSERT_EQ(cell, bin + binBytes) << "a cell crosses the end of the bin at " << bin;
        bin += binBytes;
    }

    // The root's subkey list: sorted by upper-case name, each with its hash.
    const size_t root = kBins + Get32(hive, 0x24) + 4;
    ASSERT_EQ(hive.substr(root, 2), "nk");
    EXPECT_NE(Get32(hive, root + 2) & 0x4, 0u) << "root flag";
    const size_t list = kBins + Get32(hive, root + 0x1C) + 4;
    ASSERT_EQ(hive.substr(list, 2), "lh");
    const uint16_t count = static_cast<uint16_t>(Get32(hive, list + 2));
    EXPECT_EQ(count, Get32(hive, root + 0x14));
    QString previous;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t nk = kBins + Get32(hive, list + 4 + 8 * i) + 4;
        const uint16_t length = static_cast<uint16_t>(Get32(hive, nk + 0x48));
        const bool latin1 = (Get32(hive, nk + 2) & 0x20) != 0;
        QString name = latin1 ? QString::fromLatin1(hive.data() + nk + 0x4C, length)
                              : QString::fromUtf16(reinterpret_cast<const char16_t*>(hive.data() + nk + 0x4C),
                                                   length / 2);
        const QString upper = name.toUpper();
        EXPECT_LT(previous, upper);
        previous = upper;
        uint32_t hash = 0;
        for (QChar c : upper)
            hash = hash * 37 + c.unicode();
        EXPECT_EQ(Get32(hive, list + 8 + 8 * i), hash) << name.toStdString();
    }
}

TEST(HiveFileTest, OlderListFormsRead)
{
    RegKey tree;
    tree.FindOrCreateChild("A").SetValue("x", Value::FromDword(1));
    tree.FindOrCreateChild("B");
    std::string hive = WriteOrFail(tree);
    const size_t root = kBins + Get32(hive, 0x24) + 4;
    const size_t list = kBins + Get32(hive, root + 0x1C) + 4;
    hive[list + 1] = 'f'; // "lf" has the layout of "lh" (name hints instead of hashes)
    Reseal(hive);
    std::string error;
    std::optional<RegKey> read = HiveFile::Parse(hive, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == tree);

    // "li": the key cells alone.
    const uint32_t first = Get32(hive, list + 4);
    const uint32_t second = Get32(hive, list + 12);
    hive[list + 1] = 'i';
    Put32(hive, list + 4, first);
    Put32(hive, list + 8, second);
    read = HiveFile::Parse(hive, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == tree);
}

struct HiveDamage
{
    const char* what;
    void (*damage)(std::string& hive);
    const char* reason; // part of the error
};

size_t RootRecord(const std::string& hive)
{
    return kBins + Get32(hive, 0x24) + 4;
}

TEST(HiveFileTest, DamagedHivesAreRefusedWithAReason)
{
    RegKey tree;
    RegKey& child = tree.FindOrCreateChild("Child");
    child.SetValue("v", Value::FromBinary(std::vector<uint8_t>(100, 7)));
    child.FindOrCreateChild("Grandchild");
    const std::string good = WriteOrFail(tree);

    const HiveDamage cases[] = {
        {"shorter than the base block", [](std::string& h) { h.resize(100); }, "base block"},
        {"no signature", [](std::string& h) { h[0] = 'x'; }, "regf"},
        {"checksum", [](std::string& h) { h[0x30] ^= 1; }, "checksum"},
        {"bins past the end", [](std::string& h) { h.resize(h.size() - 4096); }, "past the end"},
        {"unknown version",
         [](std::string& h) {
             Put32(h, 0x18, 9);
             Reseal(h);
         },
         "version"},
        {"a log file",
         [](std::string& h) {
             Put32(h, 0x1C, 1);
             Reseal(h);
         },
         "log"},
        {"root outside the bins",
         [](std::string& h) {
             Put32(h, 0x24, 0x7FFFFFF8);
             Reseal(h);
         },
         "outside the bins"},
        {"root unaligned",
         [](std::string& h) {
             Put32(h, 0x24, Get32(h, 0x24) + 2);
             Reseal(h);
         },
         "outside the bins"},
        {"root cell free",
         [](std::string& h) {
             const size_t cell = kBins + Get32(h, 0x24);
             Put32(h, cell, static_cast<uint32_t>(-static_cast<int32_t>(Get32(h, cell))));
         },
         "free cell"},
        {"root not a key", [](std::string& h) { h[RootRecord(h)] = 'x'; }, "no key record"},
        {"a key that lists itself",
         [](std::string& h) {
             const size_t root = RootRecord(h);
             const size_t list = kBins + Get32(h, root + 0x1C) + 4;
             Put32(h, list + 4, Get32(h, 0x24));
         },
         "reached twice"},
        {"more subkeys than the list holds", [](std::string& h) { Put32(h, RootRecord(h) + 0x14, 2); },
         "number of subkeys"},
        {"a subkey list of an unknown kind",
         [](std::string& h) {
             const size_t list = kBins + Get32(h, RootRecord(h) + 0x1C) + 4;
             h[list] = 'q';
         },
         "no subkey list"},
        {"a huge list count",
         [](std::string& h) {
             const size_t list = kBins + Get32(h, RootRecord(h) + 0x1C) + 4;
             h[list + 2] = '\xff';
             h[list + 3] = '\xff';
         },
         "shorter than its count"},
        {"a key name past its cell", [](std::string& h) { Put32(h, RootRecord(h) + 0x48, 0xFFFF); },
         "past its cell"},
    };
    for (const HiveDamage& c : cases) {
        std::string hive = good;
        c.damage(hive);
        std::string error;
        EXPECT_FALSE(HiveFile::Parse(hive, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// Damage inside the child's records: found by walking to them.
TEST(HiveFileTest, DamagedValuesAreRefused)
{
    RegKey tree;
    tree.FindOrCreateChild("Child").SetValue("v", Value::FromBinary(std::vector<uint8_t>(100, 7)));
    const std::string good = WriteOrFail(tree);
    const size_t root = RootRecord(good);
    const size_t child = kBins + Get32(good, kBins + Get32(good, root + 0x1C) + 4 + 4) + 4;
    const size_t values = kBins + Get32(good, child + 0x28) + 4;
    const size_t vk = kBins + Get32(good, values) + 4;

    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"value count beyond the list", child + 0x24, 1000, "value list shorter"},
        {"data size beyond the cell", vk + 0x04, 1000, "too small"},
        {"data size beyond the file", vk + 0x04, 0x7FFFFFF0, "more data than the hive holds"},
        {"inline data of more than four bytes", vk + 0x04, 0x80000008u, "four bytes"},
        {"a key where a value belongs", values, Get32(good, 0x24), "no value record"},
        {"data cell outside the bins", vk + 0x08, 0x12345678, "outside the bins"},
    };
    for (const Case& c : cases) {
        std::string hive = good;
        Put32(hive, c.at, c.value);
        std::string error;
        EXPECT_FALSE(HiveFile::Parse(hive, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(HiveFileTest, NamesTheFormatCannotHoldAreRefusedByTheWriter)
{
    RegKey longKey;
    longKey.FindOrCreateChild(QString(256, u'k'));
    std::string error;
    EXPECT_FALSE(HiveFile::Write(longKey, "Orvia", &error));
    EXPECT_NE(error.find("255"), std::string::npos) << error;

    RegKey longValue;
    longValue.SetValue(QString(16384, u'v'), Value::FromDword(1));
    EXPECT_FALSE(HiveFile::Write(longValue, "Orvia", &error));
    EXPECT_NE(error.find("16383"), std::string::npos) << error;
}


} // namespace
} // namespace orvia
