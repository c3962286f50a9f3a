// The engine's record: a hand-made record built field by field from the
// documented layout, load and store again giving the same bytes, and damaged
// or foreign records refused with the archive exception.

#include "text/engine2d/Engine2DTestSupport.h"
#include "support/TempDir.h"

#include "platform/archive/Archive.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using orvia::test::FontOf;
using orvia::test::LoadWindow;
using orvia::test::MakeWindow;
using orvia::test::RowTexts;
using orvia::test::StoreWindow;
using Bytes = std::vector<uint8_t>;

// Little-endian writer of the documented fields.
class RecordBuilder
{
public:
    Bytes bytes;

    template <class T>
    void Put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void PutRect(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        Put(l);
        Put(t);
        Put(r);
        Put(b);
    }
    void PutLogFont(const char* face, int32_t height, int32_t weight, uint8_t charSet)
    {
        const size_t start = bytes.size();
        bytes.resize(start + 60, 0);
        std::memcpy(&bytes[start], &height, 4);
        std::memcpy(&bytes[start + 16], &weight, 4);
        bytes[start + 23] = charSet;
        std::memcpy(&bytes[start + 28], face, std::strlen(face));
    }
    // The effect block of new effect parameters: every byte zero but the
    // face colour, the editor's edge setting, aspect, sample ratio,
    // anti-alias and the six edges' sizes and angles.
    void PutDefaultEffects()
    {
        const size_t start = bytes.size();
        bytes.resize(start + 3680, 0);
        auto set = [&](size_t offset, auto value) { std::memcpy(&bytes[start + offset], &value, sizeof(value)); };
        set(0, uint32_t{0xFFFFFF});
        set(36, int32_t{-1});
        set(40, 1.0);
        set(48, int32_t{4});
        set(56, int32_t{1});
        for (size_t e = 0; e < 6; ++e) {
            set(232 + 4 * e, int32_t{5});
            set(256 + 4 * e, int32_t{135});
        }
    }
    void PutFontEffect(const char* face, int32_t height)
    {
        Put(uint32_t{1});
        PutLogFont(face, height, 400, 1);
        PutDefaultEffects();
    }
    void PutEmptyMap()
    {
        Put(uint32_t{2});
        Put(uint16_t{1});
        Put(uint16_t{0});
    }
    void PutChar(char32_t code, uint16_t font)
    {
        Put(uint8_t{0});      // kind
        Put(int16_t{1});      // row
        Put(static_cast<uint32_t>(code));
        Put(font);
        Put(uint16_t{0});     // variant
        Put(uint16_t{0xFFFF});   // rotation key
        Put(uint16_t{0});     // flags
        Put(int32_t{0});
        Put(int32_t{0});
    }
};

struct Fixture
{
    Bytes bytes;
    size_t rowCountAt = 0;
    size_t elementCountAt = 0;
    size_t firstFontIdAt = 0;
    size_t elementsEndAt = 0;
};

// "Hi" in 30-pixel DejaVu Sans in a 320 x 120 window, the caret after it.
Fixture HandMadeRecord()
{
    RecordBuilder b;
    Fixture f;
    b.Put(uint32_t{0x4432564F});   // "OV2D"
    b.Put(uint32_t{1});            // version
    // window block
    b.Put(int32_t{0});             // kind: text
    b.Put(uint16_t{3});            // change counter
    b.PutRect(0, 0, 320, 120);     // display rectangle
    b.PutRect(0, 0, 320, 120);     // DIO rectangle
    for (int i = 0; i < 4; ++i)
        b.Put(int32_t{0});         // scroll positions, extents
    b.Put(int32_t{0});             // background mode
    b.Put(uint32_t{4});            // flags: caret enabled
    for (int i = 0; i < 4; ++i)
        b.Put(int32_t{0});         // scissor
    b.PutFontEffect("DejaVu Sans", -30);   // the window's current pair
    // content
    b.PutRect(0, 0, 320, 120);     // text rectangle
    b.Put(int32_t{1});             // justification
    b.Put(int32_t{64});            // tab spacing
    b.Put(int32_t{0});             // erase generation
    b.PutFontEffect("DejaVu Sans", -30);   // the font of empty rows
    b.Put(uint32_t{2});            // font and effect map
    b.Put(uint16_t{3});
    b.Put(uint16_t{1});
    b.Put(uint16_t{2});            // key 2
    b.Put(uint32_t{1});
    b.Put(int32_t{2});             // used by two characters
    b.PutFontEffect("DejaVu Sans", -30);
    b.PutEmptyMap();               // embedded objects
    b.PutEmptyMap();               // rotation records
    f.rowCountAt = b.bytes.size();
    b.Put(uint16_t{1});            // rows
    b.Put(uint16_t{1});            // key
    b.Put(int32_t{0});             // justification: the window's
    b.Put(int32_t{0});             // indents
    b.Put(int32_t{0});
    b.Put(uint32_t{0});            // colours
    b.Put(uint32_t{0});
    b.Put(int32_t{-1});            // priorities
    b.Put(int32_t{-1});
    b.Put(uint16_t{0});            // tabs
    f.elementCountAt = b.bytes.size();
    b.Put(uint32_t{2});            // elements
    f.firstFontIdAt = b.bytes.size() + 1 + 2 + 4;
    b.PutChar(U'H', 2);
    b.PutChar(U'i', 2);
    f.elementsEndAt = b.bytes.size();
    b.Put(uint16_t{1});            // caret row
    b.Put(int32_t{2});             // caret column
    b.Put(uint8_t{0});             // no anchor
    b.Put(uint16_t{1});
    b.Put(int32_t{0});
    b.Put(int32_t{0});             // free text
    b.Put(uint8_t{0});             // insert mode
    b.PutFontEffect("DejaVu Sans", -30);   // text typed next
    f.bytes = b.bytes;
    return f;
}

int Cause(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// The offset of the first byte that differs (or of the shorter end); -1 when equal.
long FirstDifference(const Bytes& a, const Bytes& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

template <class T>
void Patch(Bytes& bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

TEST(Engine2DRecord, EngineCallsWriteTheHandMadeRecord)
{
    auto window = MakeWindow();
    window->Resize({0, 0, 320, 120});
    window->SetDIOWndRect({0, 0, 320, 120});
    window->SetFontEffectData(FontOf("DejaVu Sans", 30), EFFPAR());
    window->DLObject().AddWideText(QStringLiteral("Hi"));
    window->SetChangeCount(3);
    EXPECT_EQ(FirstDifference(StoreWindow(*window), HandMadeRecord().bytes), -1);
}

TEST(Engine2DRecord, LoadingTheHandMadeRecordAndStoringGivesTheSameBytes)
{
    const Bytes fixture = HandMadeRecord().bytes;
    auto window = MakeWindow();
    LoadWindow(*window, fixture);
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"Hi"});
    EXPECT_EQ(window->ChangeCount(), 3);
    EXPECT_EQ(window->DLObject().Caret().column, 2);
    const CMyDisplayData& data = window->DisplayData();
    const auto* h = static_cast<const CMyCharObj*>(data.ElementList().At(0));
    EXPECT_GE(h->FontCacheID(), 0);                     // measured after loading
    EXPECT_EQ(data.ElementList().At(1)->GetX(), h->GetX() + h->Width());
    EXPECT_EQ(FirstDifference(StoreWindow(*window), fixture), -1);
}

// A window with everything the record holds: mixed fonts, rows with tabs and
// priorities, an embedded object, a rotation record, two templates (one with
// its own font and a selection), a selection in the free text.
std::unique_ptr<CPelmar2dCGWnd> RichWindow()
{
    auto window = MakeWindow();
    CPelmar2dCGDLObject& dl = window->DLObject();
    window->SetFontEffectData(FontOf("DejaVu Sans", 40), orvia::test::EffectsOf(0x0000FF));
    dl.AddWideText(QStringLiteral("Top row\t"));
    dl.AddBmp(orvia::engine2d::kElementMovie, nullptr, 48, 27);
    window->SetFontEffectData(FontOf("Liberation Serif", 22, true), orvia::test::EffectsOf(0x00FF00, 40));
    dl.AddWideText(QStringLiteral("\rsecond \U0001F600 row"));
    dl.InsertRowTab();
    dl.RowJustifyEx(orvia::engine2d::kJustifyCentre, 1);
    window->DisplayData().GetRow(dl.CurrentRow())->SetPriority(0, 7);
    auto rotation = std::make_unique<CMyRotationRecord>();
    rotation->m_entries = {{1, 90}, {0, 200}};
    window->DisplayData().RotationMap().AddRef(5, rotation);
    window->DisplayData().ElementList().At(0)->SetKey(5);
    tagTemplate0 a;
    a.placement = {20, 140, 300, 190};
    a.number = 4;
    a.name = QStringLiteral("Score");
    a.dataSource = "Sports";
    a.font = FontOf("DejaVu Sans Mono", 24);
    a.font.lfUnderline = 1;
    a.text = QStringLiteral("12\r34");
    dl.AddLegacy2D(&a)->RowBased()->SelectAllChar();
    tagTemplate0 b;
    b.autoFollow = 1;
    b.text = QStringLiteral("pts");
    dl.AddLegacy2D(&b);
    dl.InTemplate(false);
    dl.CtrlHomeCursor();
    dl.CursorLeftRight(3, true);
    window->SetBackground(nullptr, 0);
    window->SetKind(2);
    return window;
}

TEST(Engine2DRecord, RichContentRoundTrips)
{
    auto window = RichWindow();
    const Bytes stored = StoreWindow(*window);
    auto read = MakeWindow();
    LoadWindow(*read, stored);
    EXPECT_EQ(RowTexts(*read), RowTexts(*window));
    EXPECT_EQ(read->Kind(), 2);
    EXPECT_EQ(FirstDifference(StoreWindow(*read), stored), -1);

    const CMyDisplayData& data = read->DisplayData();
    ASSERT_EQ(data.ElementList().GetNumberOfTextRegions(), 3);
    const CLegacyRowBased* score = data.GetLegacyPtrByNumber(4);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetUnicodeText(true, 13), QStringLiteral("12\r34"));
    EXPECT_EQ(score->Name(), QStringLiteral("Score"));
    EXPECT_EQ(score->PropertyGUID(), window->DisplayData().GetLegacyPtrByNumber(4)->PropertyGUID());
    EXPECT_EQ(score->GetRow(0)->UnderlineEntries().size(), 2u);   // made again from the underlined font
    EXPECT_TRUE(score->HasSelection());
    EXPECT_EQ(read->DLObject().SelectedText(), QStringLiteral("Top"));
    EXPECT_TRUE(data.RotationMap().Lookup(5)->IsUpsideDown(false));
    EXPECT_EQ(data.EmbeddedMap().Lookup(2)->Kind(), orvia::engine2d::kElementMovie);
    EXPECT_EQ(data.RowAt(1)->Priority(0), 7);
    EXPECT_EQ(data.RowAt(1)->GetNumberOfTabs(), 1);
}

TEST(Engine2DRecord, EveryShortRecordRaisesEndOfFileAndChangesNothing)
{
    const Bytes stored = StoreWindow(*RichWindow());
    auto window = MakeWindow();
    window->DLObject().AddWideText(QStringLiteral("kept"));
    const Bytes before = StoreWindow(*window);
    for (size_t cut = 0; cut < stored.size(); ++cut) {
        const Bytes part(stored.begin(), stored.begin() + static_cast<long>(cut));
        ASSERT_EQ(Cause([&] { LoadWindow(*window, part); }), CArchiveException::endOfFile) << cut;
    }
    EXPECT_EQ(StoreWindow(*window), before);
}

TEST(Engine2DRecord, DamagedAndForeignRecordsAreRefused)
{
    const Fixture f = HandMadeRecord();
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> damage;
        int cause;
    };
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, CArchiveException::endOfFile},
        {"another engine's bytes", [](Bytes& b) { Patch(b, 0, uint32_t{0x00000014}); }, CArchiveException::badSchema},
        {"version 3", [](Bytes& b) { Patch(b, 4, uint32_t{3}); }, CArchiveException::badSchema},
        {"version 0", [](Bytes& b) { Patch(b, 4, uint32_t{0}); }, CArchiveException::badSchema},
        {"kind 8", [](Bytes& b) { Patch(b, 8, int32_t{8}); }, CArchiveException::badSchema},
        {"no rows", [&](Bytes& b) { Patch(b, f.rowCountAt, uint16_t{0}); }, CArchiveException::badSchema},
        {"over-counted elements",
         [&](Bytes& b) {
             Patch(b, f.elementCountAt, uint32_t{1000000});
             b.resize(f.elementsEndAt);
         },
         CArchiveException::endOfFile},
        {"too many elements", [&](Bytes& b) { Patch(b, f.elementCountAt, uint32_t{(1u << 20) + 1}); },
         CArchiveException::badSchema},
        {"unknown font", [&](Bytes& b) { Patch(b, f.firstFontIdAt, uint16_t{9}); }, CArchiveException::badSchema},
        {"row key 0", [&](Bytes& b) { Patch(b, f.rowCountAt + 2, uint16_t{0}); }, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        Bytes bytes = f.bytes;
        c.damage(bytes);
        auto window = MakeWindow();
        window->DLObject().AddWideText(QStringLiteral("kept"));
        EXPECT_EQ(Cause([&] { LoadWindow(*window, bytes); }), c.cause) << c.name;
        EXPECT_EQ(RowTexts(*window), std::vector<QString>{"kept"}) << c.name;
    }
}

TEST(Engine2DRecord, LoadingForgetsTheUndoRecords)
{
    auto window = MakeWindow();
    window->DLObject().AddWideText(QStringLiteral("x"));
    ASSERT_TRUE(window->DLObject().CanUndo());
    LoadWindow(*window, HandMadeRecord().bytes);
    EXPECT_FALSE(window->DLObject().CanUndo());
}

} // namespace

// Records whose fonts ask for absurd sizes (an effect aspect of 2.7e92, a
// font 1.7e9 pixels high) are measured on load; the glyph boxes saturate
// instead of converting out of range. Found by fuzzing.
TEST(Engine2DRecord, AbsurdFontSizesLoadWithoutOverflow)
{
    for (const char* name : {"huge-aspect.bin", "huge-font-size.bin"}) {
        SCOPED_TRACE(name);
        const std::string bytes = orvia::test::readFile(orvia::test::testDataDir() + "/text/engine2d/" + name);
        ASSERT_FALSE(bytes.empty());
        auto window = orvia::test::MakeWindow();
        try {
            orvia::test::LoadWindow(*window, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        } catch (const CArchiveException&) {
            // Refusing the record is as good as loading it.
        }
    }
}
