// Named objects and font data: ordering by name, copies, the stored form.

#include "core/types/FontData.h"
#include "core/types/NamedObject.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Store(const CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const_cast<CObject&>(object).Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(CObject& object, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

TEST(NamedObject, OrdersByNameOrdinally)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;   // -1 a before b, 0 equal, 1 after
    };
    const Case cases[] = {
        {"A", "a", -1},
        {"a", "A", 1},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"same", "same", 0},
        {"", "x", -1},
        {"\xE9", "z", 1},   // bytes compare unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const CNamedObject a(c.a);
        const CNamedObject b(c.b);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a < &b, c.order < 0);
        EXPECT_EQ(a >= &b, c.order >= 0);
        EXPECT_EQ(a == &b, c.order == 0);
    }
    const CNamedObject a("a");
    const CNamedObject* none = nullptr;
    EXPECT_FALSE(a < none);
    EXPECT_FALSE(a >= none);
    EXPECT_FALSE(a == none);
}

TEST(NamedObject, NamesAndDuplicate)
{
    CNamedObject empty;
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetDisplayName(), "");
    EXPECT_EQ(empty.GetFilename(), "");

    CNamedObject object("Mesh01");
    EXPECT_EQ(object.GetName(), "Mesh01");
    EXPECT_EQ(object.GetDisplayName(), "");
    object.SetDisplayName("Box");
    object.SetFilename("box.3ds");
    const std::unique_ptr<CNamedObject> copy = object.Duplicate();
    object.SetName("Renamed");
    EXPECT_EQ(copy->GetName(), "Mesh01");
    EXPECT_EQ(copy->GetDisplayName(), "Box");
    EXPECT_EQ(copy->GetFilename(), "box.3ds");
    EXPECT_EQ(copy->GetRuntimeClass(), ORVIA_RUNTIME_CLASS(CNamedObject));
}

TEST(NamedObject, StoredForm)
{
    CNamedObject object("Nm");
    object.SetDisplayName("D");
    object.SetFilename("f.x");
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x01, 'D', 0x02, 'N', 'm', 0x03, 'f', '.', 'x'};
    EXPECT_EQ(Store(object), expected);

    CNamedObject loaded("old");
    Load(loaded, expected);
    EXPECT_EQ(loaded.GetDisplayName(), "D");
    EXPECT_EQ(loaded.GetName(), "Nm");
    EXPECT_EQ(loaded.GetFilename(), "f.x");
}

TEST(NamedObject, MalformedStoredFormKeepsTheObject)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int cause;
    };
    const Case cases[] = {
        {"other version", {0x02, 0x00, 0x00, 0x00, 0x00}, CArchiveException::badSchema},
        {"cut in a string", {0x01, 0x00, 0x01, 'D', 0x05, 'N'}, CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CNamedObject object("kept");
        try {
            Load(object, c.bytes);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(object.GetName(), "kept") << c.what;
    }
}

orvia::EnumLogFontA MakeLogFont(const char* face, int32_t height)
{
    orvia::EnumLogFontA elf;
    std::strncpy(elf.elfLogFont.lfFaceName, face, sizeof(elf.elfLogFont.lfFaceName));
    elf.elfLogFont.lfHeight = height;
    elf.elfLogFont.lfWeight = 400;
    return elf;
}

TEST(FontData, NameMetricsAndComparison)
{
    orvia::NewTextMetricA ntm;
    ntm.tmHeight = 2355;
    ntm.ntmSizeEM = 2048;
    const CFontData font(MakeLogFont("Arial", 12), ntm);
    EXPECT_STREQ(font.GetName(), "Arial");
    EXPECT_EQ(font.GetEMSquare(), 2048u);
    EXPECT_EQ(font.GetTextMetricsA()->tmHeight, 2355);
    EXPECT_EQ(font.FDLogFont().lfHeight, 12);
    EXPECT_STREQ(font.GetEnumLogFont()->elfLogFont.lfFaceName, "Arial");

    // Font data orders by face name, as named objects do.
    const CFontData other(MakeLogFont("Tahoma", 12), ntm);
    EXPECT_TRUE(font < other);
    EXPECT_FALSE(font == other);

    orvia::LogFontA same = MakeLogFont("ARIAL", 12).elfLogFont;
    EXPECT_TRUE(font.SameLogFont(same));
    same.lfItalic = 1;
    EXPECT_FALSE(font.SameLogFont(same));
    EXPECT_FALSE(font.SameLogFont(CFontData(MakeLogFont("Arial", 13), ntm)));
    EXPECT_FALSE(font.SameLogFont(MakeLogFont("Arial Black", 12).elfLogFont));

    EXPECT_TRUE(font.SameNTM(ntm));
    orvia::NewTextMetricA different = ntm;
    different.ntmAvgWidth = 1;
    EXPECT_FALSE(font.SameNTM(different));

    const std::unique_ptr<CNamedObject> copy = font.Duplicate();
    auto* fontCopy = dynamic_cast<CFontData*>(copy.get());
    ASSERT_NE(fontCopy, nullptr);
    EXPECT_TRUE(fontCopy->SameLogFont(font));
    EXPECT_TRUE(fontCopy->SameNTM(ntm));
}

TEST(FontData, FaceNameWithoutTerminator)
{
    orvia::EnumLogFontA elf;
    std::memset(elf.elfLogFont.lfFaceName, 'W', sizeof(elf.elfLogFont.lfFaceName));
    std::memset(elf.elfFullName, 'X', sizeof(elf.elfFullName));
    const CFontData font(elf, orvia::NewTextMetricA());
    EXPECT_EQ(std::string(font.GetName()), std::string(32, 'W'));
    EXPECT_TRUE(font.SameLogFont(elf.elfLogFont));
}

TEST(FontData, ConstructionFontIsAtTheEmSquare)
{
    orvia::EnumLogFontA elf = MakeLogFont("Arial", 36);
    elf.elfLogFont.lfWidth = 20;
    elf.elfLogFont.lfEscapement = 900;
    elf.elfLogFont.lfOrientation = 900;
    elf.elfLogFont.lfUnderline = 1;
    elf.elfLogFont.lfStrikeOut = 1;
    elf.elfLogFont.lfItalic = 1;
    orvia::NewTextMetricA ntm;
    ntm.ntmSizeEM = 2048;

    const orvia::LogFontA construction = CFontData(elf, ntm).CreateConstructionFont();
    EXPECT_EQ(construction.lfHeight, -2048);
    EXPECT_EQ(construction.lfWidth, 0);
    EXPECT_EQ(construction.lfEscapement, 0);
    EXPECT_EQ(construction.lfOrientation, 0);
    EXPECT_EQ(construction.lfUnderline, 0);
    EXPECT_EQ(construction.lfStrikeOut, 0);
    EXPECT_EQ(construction.lfItalic, 1);
    EXPECT_EQ(construction.lfWeight, 400);
    EXPECT_STREQ(construction.lfFaceName, "Arial");

    // Without an em square the font keeps its height.
    EXPECT_EQ(CFontData(elf, orvia::NewTextMetricA()).CreateConstructionFont().lfHeight, 36);
}

} // namespace
