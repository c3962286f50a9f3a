// The glyph font cache's shared 3D glyph buffers: one buffer per font and
// glyph, filled from the first character's own buffer, counted per
// character and font, index data, and threads (without a GL context).

#include "core/types/CharacterObject.h"
#include "core/types/FontData.h"
#include "core/types/MeshObject.h"
#include "platform/dispatch/HResult.h"
#include "render/3DTextVBO.h"
#include "text/fonts/GlyphBufferCache.h"
#include "text/fonts/GlyphBufferClient.h"
#include "text/fonts/GlyphBufferEntry.h"
#include "text/fonts/GlyphFontCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {
namespace {

CFontData FontOf(const char* face, int32_t weight)
{
    EnumLogFontA elf;
    elf.elfLogFont.lfHeight = -2048;
    elf.elfLogFont.lfWeight = weight;
    std::strncpy(elf.elfLogFont.lfFaceName, face, sizeof elf.elfLogFont.lfFaceName - 1);
    return CFontData(elf, NewTextMetricA{});
}

// A 3D character: a flat square glyph of the given size.
class FakeCharacter : public IGlyphBufferClient
{
public:
    explicit FakeCharacter(uint32_t glyph, float size = 1.0f) : glyph(glyph)
    {
        object.GetVerticies()->Add(CSVector(0, 0, 0));
        object.GetVerticies()->Add(CSVector(size, 0, 0));
        object.GetVerticies()->Add(CSVector(size, size, 0));
        object.GetVerticies()->Add(CSVector(0, size, 0));
        object.GetTriangles()->Add(CMeshTriangle(0, 1, 2, 0, 0, 0));
        object.GetTriangles()->Add(CMeshTriangle(0, 2, 3, 0, 0, 0));
    }

    uint32_t GlyphId() const override { return glyph; }
    std::unique_ptr<C3DTextVBO> CreateVertexBuffer() override
    {
        ++made;
        if (whileMaking)
            whileMaking();
        if (fails)
            return nullptr;
        auto buffer = std::make_unique<C3DTextVBO>(this);
        if (buffer->Load(&object, 0) < 0)
            return nullptr;
        return buffer;
    }
    void* BufferOwner() const override { return const_cast<FakeCharacter*>(this); }
    const CCharacterObject* GlyphCharacterObject() const override { return &object; }

    CCharacterObject object;
    uint32_t glyph;
    std::atomic<int> made{0};
    bool fails = false;
    std::function<void()> whileMaking;
};

class GlyphBufferCacheTest : public ::testing::Test
{
protected:
    GlyphBufferCacheTest()
        : cache([this](int32_t level, const std::string& text) {
              std::lock_guard<std::mutex> lock(linesLock);
              lines.emplace_back(level, text);
          })
    {
    }
    ~GlyphBufferCacheTest() override { GlyphBufferCache::SetVerboseLogging(false); }

    bool Logged(const std::string& text, int32_t level)
    {
        std::lock_guard<std::mutex> lock(linesLock);
        for (const auto& [at, line] : lines) {
            if (at == level && line == text)
                return true;
        }
        return false;
    }

    std::mutex linesLock;   // guards lines
    std::vector<std::pair<int32_t, std::string>> lines;
    GlyphBufferCache cache;
    CFontData sans = FontOf("DejaVu Sans", 400);
};

TEST_F(GlyphBufferCacheTest, CharactersOfOneFontAndGlyphShareTheFirstOnesBuffer)
{
    FakeCharacter a(36, 2.0f), b(36), other(37);
    GlyphBufferEntry* entry = cache.Acquire(&sans, &a, false);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Buffer(), nullptr);
    EXPECT_EQ(a.made.load(), 1);
    EXPECT_TRUE(entry->Buffer()->IsShared());
    EXPECT_EQ(entry->Box(), (std::array<float, 6>{0, 2, 0, 2, 0, 0}));
    EXPECT_TRUE(entry->HasIndexData());
    EXPECT_EQ(entry->GlyphTriangles(C3DTextVBO::kFace).size(), 6u);
    // The buffer keeps a copy of the glyph, tied to the cache's font.
    const CTextObject* text = entry->Buffer()->TextObject();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, &a.object);
    ASSERT_NE(text->GetFontData(), nullptr);
    EXPECT_STREQ(text->GetFontData()->GetName(), "DejaVu Sans");

    // An equal font record (another copy) finds the same entry.
    const CFontData sameFont = FontOf("dejavu sans", 400);
    EXPECT_EQ(cache.Acquire(&sameFont, &b, false), entry);
    EXPECT_EQ(b.made.load(), 0) << "the second character makes no buffer";
    EXPECT_EQ(entry->References(), 2);
    EXPECT_EQ(cache.Acquire(&sans, &b, false), entry) << "asking again takes no second reference";
    EXPECT_EQ(entry->References(), 2);

    GlyphBufferEntry* second = cache.Acquire(&sans, &other, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, entry);
    const CFontData bold = FontOf("DejaVu Sans", 700);
    FakeCharacter boldA(36);
    EXPECT_NE(cache.Acquire(&bold, &boldA, false), entry);
    EXPECT_EQ(cache.FontCount(), 2u);
    EXPECT_EQ(cache.EntryCount(), 3u);
    EXPECT_EQ(cache.FontReferences(&sans), 3);

    std::string name;
    EXPECT_TRUE(cache.HasFont(&sameFont, &name));
    EXPECT_EQ(name, "DejaVu Sans");
    const CFontData serif = FontOf("DejaVu Serif", 400);
    EXPECT_FALSE(cache.HasFont(&serif, &name));
    EXPECT_FALSE(cache.HasFont(nullptr));
}

TEST_F(GlyphBufferCacheTest, ReleasesCountDownAndTheLastOneDestroysTheBuffer)
{
    auto a = std::make_unique<FakeCharacter>(36);
    FakeCharacter b(36), stranger(36);
    GlyphBufferEntry* entry = cache.Acquire(&sans, a.get(), false);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(cache.Acquire(&sans, &b, false), entry);
    C3DTextVBO* buffer = entry->Buffer();
    buffer->SetOwner(a->BufferOwner());
    // A character that reloaded the shared buffer from its own glyph.
    ASSERT_EQ(buffer->PrepareGlyph(&a->object), kVboOk);
    ASSERT_EQ(buffer->TextObject(), &a->object);

    EXPECT_TRUE(cache.Release(a.get()));
    EXPECT_EQ(entry->References(), 1);
    EXPECT_EQ(buffer->GetOwner(), nullptr) << "the owner word named the character that left";
    EXPECT_NE(buffer->TextObject(), &a->object) << "the buffer no longer reaches the character";
    a.reset();
    EXPECT_EQ(buffer->Load(0), orvia::E_POINTER);
    EXPECT_EQ(buffer->Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    EXPECT_FALSE(cache.Release(&stranger)) << "a character that took nothing releases nothing";
    EXPECT_EQ(entry->References(), 1);

    buffer->SetOwner(&b);
    FakeCharacter c(36);
    ASSERT_EQ(cache.Acquire(&sans, &c, false), entry);
    EXPECT_TRUE(cache.Release(&c));
    EXPECT_EQ(buffer->GetOwner(), &b) << "another character's owner word stays";

    EXPECT_TRUE(cache.Release(&b));
    EXPECT_EQ(cache.EntryCount(), 0u);
    EXPECT_EQ(cache.FontCount(), 0u) << "a font without glyphs goes";
    EXPECT_FALSE(cache.Release(&b));
}

TEST_F(GlyphBufferCacheTest, NothingIsCachedForWhatCannotBeShared)
{
    FakeCharacter noGlyph(0), failing(40), found(41);
    EXPECT_EQ(cache.Acquire(&sans, &noGlyph, false), nullptr);
    EXPECT_EQ(noGlyph.made.load(), 0);
    EXPECT_EQ(cache.Acquire(nullptr, &found, false), nullptr);
    EXPECT_EQ(cache.Acquire(&sans, nullptr, false), nullptr);
    EXPECT_EQ(cache.Acquire(&sans, &found, true), nullptr) << "find only: no entry is made";
    EXPECT_EQ(found.made.load(), 0);

    failing.fails = true;
    EXPECT_EQ(cache.Acquire(&sans, &failing, false), nullptr);
    EXPECT_TRUE(Logged("Glyph 40 of DejaVu Sans cannot be cached: no buffer", 7));
    EXPECT_FALSE(cache.Release(&failing));
    FakeCharacter empty(42);
    empty.object = CCharacterObject();
    EXPECT_EQ(cache.Acquire(&sans, &empty, false), nullptr);
    EXPECT_EQ(cache.EntryCount(), 0u);
    EXPECT_EQ(cache.FontCount(), 0u);
}

TEST_F(GlyphBufferCacheTest, ACharacterThatChangedGlyphGivesItsOldEntryBack)
{
    FakeCharacter a(36);
    ASSERT_NE(cache.Acquire(&sans, &a, false), nullptr);
    a.glyph = 37;
    GlyphBufferEntry* entry = cache.Acquire(&sans, &a, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Glyph(), 37u);
    EXPECT_EQ(cache.EntryCount(), 1u);
    EXPECT_EQ(cache.FontReferences(&sans), 1);
    EXPECT_TRUE(cache.Release(&a));
    EXPECT_EQ(cache.FontCount(), 0u);
}

TEST_F(GlyphBufferCacheTest, IndexDataAreDroppedAndReadAgainFromTheBuffer)
{
    FakeCharacter a(36), b(37);
    GlyphBufferEntry* entry = cache.Acquire(&sans, &a, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(cache.DropIndexData(&a));
    EXPECT_FALSE(entry->HasIndexData());
    EXPECT_TRUE(entry->GlyphTriangles(C3DTextVBO::kFace).empty());
    EXPECT_FALSE(cache.DropIndexData(&b)) << "b holds no entry";

    EXPECT_TRUE(cache.RegisterBuffer(entry->Buffer()));
    EXPECT_TRUE(entry->HasIndexData());
    EXPECT_EQ(entry->GlyphTriangles(C3DTextVBO::kFace).size(), 6u);
    C3DTextVBO own;
    EXPECT_FALSE(cache.RegisterBuffer(&own));
    EXPECT_FALSE(cache.RegisterBuffer(nullptr));

    // While an entry is filled, its character's requests change nothing and
    // asking for it again gives null instead of waiting on itself.
    bool dropped = true;
    GlyphBufferEntry* inner = entry;
    b.whileMaking = [&] {
        dropped = cache.DropIndexData(&b);
        inner = cache.Acquire(&sans, &b, false);
    };
    GlyphBufferEntry* filled = cache.Acquire(&sans, &b, false);
    ASSERT_NE(filled, nullptr);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(inner, nullptr);
    EXPECT_TRUE(filled->HasIndexData());
    EXPECT_EQ(filled->References(), 1);
}

TEST_F(GlyphBufferCacheTest, CountsAreLoggedWhenVerbose)
{
    FakeCharacter a(36), b(36);
    ASSERT_NE(cache.Acquire(&sans, &a, false), nullptr);
    EXPECT_TRUE(lines.empty());
    GlyphBufferCache::SetVerboseLogging(true);
    ASSERT_NE(cache.Acquire(&sans, &b, false), nullptr);
    EXPECT_TRUE(Logged("INCREMENTING to (2, 2) for Glyph 36 (DejaVu Sans)", 1));
    EXPECT_TRUE(cache.Release(&a));
    EXPECT_TRUE(Logged("DECREMENTING to (1, 1) for Glyph 36 (DejaVu Sans)", 1));
}

TEST_F(GlyphBufferCacheTest, ThreadsAskingForOneGlyphShareOneFill)
{
    constexpr size_t kThreads = 8;
    std::vector<std::unique_ptr<FakeCharacter>> characters;
    for (size_t i = 0; i < kThreads; ++i)
        characters.push_back(std::make_unique<FakeCharacter>(36));
    // The first filler dawdles so that the others arrive while it fills.
    characters[0]->whileMaking = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    std::vector<GlyphBufferEntry*> entries(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { entries[i] = cache.Acquire(&sans, characters[i].get(), false); });
    for (std::thread& thread : threads)
        thread.join();
    int made = 0;
    for (const auto& character : characters)
        made += character->made.load();
    EXPECT_EQ(made, 1);
    ASSERT_NE(entries[0], nullptr);
    for (GlyphBufferEntry* entry : entries)
        EXPECT_EQ(entry, entries[0]);
    EXPECT_EQ(entries[0]->References(), static_cast<int32_t>(kThreads));

    threads.clear();
    for (size_t i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { EXPECT_TRUE(cache.Release(characters[i].get())); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST_F(GlyphBufferCacheTest, TheProcessCacheOffersTheSharing)
{
    CGlyphFontCache fonts;
    FakeCharacter a(36);
    GlyphBufferEntry* entry = fonts.AcquireBuffer(&sans, &a);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(fonts.HasFont(&sans));
    EXPECT_TRUE(fonts.DropIndexData(&a));
    EXPECT_TRUE(fonts.RegisterBuffer(entry->Buffer()));
    EXPECT_TRUE(fonts.ReleaseBuffer(&a));
    EXPECT_FALSE(fonts.HasFont(&sans));
}

} // namespace
} // namespace orvia
