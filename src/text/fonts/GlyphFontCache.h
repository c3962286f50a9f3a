#pragma once

// CGlyphFontCache: the process-wide cache of fonts and glyph images that the
// text windows and the 3D templates share.
//
// Fonts: a request (family, weight, italic) is matched through Fontconfig;
// each font file is opened once and kept for the life of the cache (there are
// never more faces than installed files). A family that is not installed is
// served by "DejaVu Sans" (kDefaultFontFamily), and the notice says so once
// per family (by default on the log channel "FontCache").
//
// Glyphs: bitmaps (8-bit coverage, per face, pixel size and glyph id) and
// outlines (per face and glyph id, in design units). Entries are handed out
// as shared pointers, so an entry trimmed from the cache stays valid for
// whoever still holds it.
//
// 3D glyph buffers: flat 3D characters of one font and glyph share one
// vertex buffer (GlyphBufferCache, reached through AcquireBuffer and its
// family below).
//
// Threads: any thread may call any member. Glyph entries sit in 64 shards,
// each under its own reader/writer lock; a hit takes one shared lock and one
// reference count. A miss is rendered with no cache lock held (FreeType work
// runs under the face's own lock), then stored under the shard's write lock.
// Lock order: m_fontLock, then the locator's Fontconfig lock (font lookups);
// m_trimLock, then one shard lock at a time (trimming). m_fontLock and the
// shard locks are never held together, and no cache lock is held while a
// face renders. The 3D buffer sharing has its own lock, never held together
// with these.
//
// Size accounting counts the glyph images' bytes. When an insertion takes the
// total over the byte budget, the least recently used entries are dropped
// down to three quarters of it; Trim does the same on request. Counts and
// sizes read while other threads work are a moment's snapshot.

#include "text/fonts/FontLocator.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphBitmap.h"
#include "text/fonts/GlyphOutline.h"
#include "platform/services/ServiceSlot.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

class C3DTextVBO;
class CFontData;
namespace orvia {
class FontDataRegistry;
class GlyphBufferCache;
class GlyphBufferEntry;
class IGlyphBufferClient;
class FontFace;
class FontLocator;
struct LogFontA;
}

class CGlyphFontCache
{
public:
    // Receives the fallback notices ("Font family ... is not installed ...").
    using NoticeSink = std::function<void(const std::string& text)>;

    struct Stats
    {
        uint64_t hits = 0;
        uint64_t misses = 0;
        size_t entries = 0;
        size_t bytes = 0;
        size_t fonts = 0;
        uint32_t rescans = 0;   // times the system's font list was read again
    };

    static constexpr size_t kDefaultByteBudget = size_t{64} << 20;
    // Largest pixel size a bitmap may be asked for (26.6 fixed point).
    static constexpr int32_t kMaxPixelSize26_6 = (1 << 28) - 1;

    // The process's cache when none is installed (ServiceOrDefault<CGlyphFontCache>()).
    static CGlyphFontCache* MakeProcessDefault();

    // An empty sink writes the notices to the log.
    explicit CGlyphFontCache(size_t byteBudget = kDefaultByteBudget, NoticeSink sink = {});
    ~CGlyphFontCache();
    CGlyphFontCache(const CGlyphFontCache&) = delete;
    CGlyphFontCache& operator=(const CGlyphFontCache&) = delete;

    // The font for the request; a missing family gives the default family at
    // the same weight and slant. Null only when no font at all can be opened.
    std::shared_ptr<orvia::FontFace> GetFont(const orvia::FontRequest& request);
    // The font for the request, or null when the family is not installed.
    std::shared_ptr<orvia::FontFace> FindFont(const orvia::FontRequest& request);
    // A font like the request's that has a glyph for the code point, or null.
    std::shared_ptr<orvia::FontFace> GetFallbackFont(const orvia::FontRequest& request, char32_t codepoint);
    // Whether the family is installed (directly or through a strong alias).
    bool HasFamily(const std::string& family);
    // The file that serves the request, nullopt when its family is not installed.
    std::optional<orvia::FontLocation> LocateFontFile(const orvia::FontRequest& request);
    // Rebuilds the map from font names to font files from the system's font
    // list (a font was installed or removed): later requests are looked up
    // again; fonts already opened stay open for the text that uses them.
    bool RescanFonts();
    // Every installed style of a family (FontLocator::Variants).
    std::vector<orvia::FontVariant> FontVariants(const std::string& family);

    // The glyph's bitmap at `pixelSize26_6` pixels per em; null when the
    // glyph cannot be rendered or the size is out of range.
    std::shared_ptr<const orvia::GlyphBitmap> GetBitmap(const orvia::FontFace& face, uint32_t glyph,
                                                        int32_t pixelSize26_6);
    // The glyph's outline in design units; null when it has none.
    std::shared_ptr<const orvia::GlyphOutline> GetOutline(const orvia::FontFace& face, uint32_t glyph);

    // Counted font data records of the 3D text (see FontDataRegistry): the
    // record of a logical font with one reference added, null when its face
    // is not installed; one more reference; one less (deleted at zero).
    CFontData* AcquireFontData(const orvia::LogFontA& logFont);
    bool AddFontDataReference(CFontData* data);
    bool ReleaseCachedFont(CFontData* data);
    int32_t FontDataReferences(const CFontData* data) const;

    // Shared vertex buffers of flat 3D characters (GlyphBufferCache): the
    // entry of the font and the character's glyph with one reference added
    // (filled from the character's own buffer on first use unless
    // `findOnly`), null when it cannot be cached; one reference less (true
    // when the character held an entry); the entry's index data cleared; the
    // index data read again from a buffer the cache holds (true when it is
    // one of the cache's); whether a font is held, and its face name.
    orvia::GlyphBufferEntry* AcquireBuffer(const CFontData* font, orvia::IGlyphBufferClient* character,
                                           bool findOnly = false);
    bool ReleaseBuffer(orvia::IGlyphBufferClient* character);
    bool DropIndexData(orvia::IGlyphBufferClient* character);
    bool RegisterBuffer(const C3DTextVBO* buffer);
    bool HasFont(const CFontData* font, std::string* name = nullptr) const;
    orvia::GlyphBufferCache& Buffers() { return *m_buffers; }

    Stats GetStats() const;
    size_t ByteBudget() const { return m_byteBudget.load(std::memory_order_relaxed); }
    // Sets the budget and trims to it when the cache holds more.
    void SetByteBudget(size_t bytes);
    // Drops least recently used glyph entries until at most `targetBytes`
    // remain; returns the bytes dropped.
    size_t Trim(size_t targetBytes);
    // Drops every glyph entry (fonts stay).
    void ClearGlyphs();

private:
    struct Entry
    {
        std::shared_ptr<const orvia::GlyphBitmap> bitmap;
        std::shared_ptr<const orvia::GlyphOutline> outline;
        size_t bytes = 0;
        std::atomic<uint64_t> lastUse{0};
    };

    struct alignas(64) Shard
    {
        mutable std::shared_mutex lock;   // guards map
        std::unordered_map<uint64_t, Entry> map;
    };

    // Hit and miss counts, striped by thread so that threads hitting at once
    // do not pass one counter's cache line back and forth.
    struct alignas(64) CounterSlot
    {
        std::atomic<uint64_t> hits{0};
        std::atomic<uint64_t> misses{0};
    };

    static constexpr size_t kShardCount = 64;
    static constexpr size_t kCounterSlots = 16;

    CounterSlot& ThreadCounters();

    Shard& ShardOf(uint64_t key);
    // The cached value of the key, or null (counts a hit or a miss).
    template <class T>
    std::shared_ptr<const T> Lookup(uint64_t key, std::shared_ptr<const T> Entry::*member);
    // Stores a freshly made value unless another thread stored one first;
    // returns the value that is kept.
    template <class T>
    std::shared_ptr<const T> Store(uint64_t key, std::shared_ptr<const T> value, size_t bytes,
                                   std::shared_ptr<const T> Entry::*member);
    void TrimIfOverBudget();

    std::shared_ptr<orvia::FontFace> OpenFace(const std::string& path, int32_t index);
    std::shared_ptr<orvia::FontFace> FindFontLocked(const orvia::FontRequest& request);
    void NoticeMissingFamily(const std::string& family);

    std::unique_ptr<orvia::FontLocator> m_locator;
    std::unique_ptr<orvia::FontDataRegistry> m_fontData;
    std::unique_ptr<orvia::GlyphBufferCache> m_buffers;

    mutable std::mutex m_fontLock;   // guards m_faces, m_faceByFile, m_faceByRequest, m_fallbacks, m_noticedFamilies, m_rescans
    std::vector<std::shared_ptr<orvia::FontFace>> m_faces;   // index = face id
    std::map<std::pair<std::string, int32_t>, uint16_t> m_faceByFile;
    std::unordered_map<std::string, int32_t> m_faceByRequest;   // -1: family not installed
    std::map<std::pair<std::string, char32_t>, int32_t> m_fallbacks;   // -1: no font has it
    std::set<std::string> m_noticedFamilies;
    uint32_t m_rescans = 0;
    NoticeSink m_sink;

    std::array<Shard, kShardCount> m_shards;
    std::array<CounterSlot, kCounterSlots> m_counters;
    std::atomic<size_t> m_bytes{0};
    std::atomic<size_t> m_byteBudget;
    // Use clock for least-recently-used trimming. An insertion stamps its
    // entry with the current tick and moves the clock on, so any later hit
    // stamps a newer tick; a hit writes its entry only when the stamp differs.
    std::atomic<uint64_t> m_clock{1};
    std::mutex m_trimLock;   // one trim at a time
};

// Hands a font data record back to the process's cache (one reference less;
// deleted at zero). False when the cache does not hold it.
bool ReleaseCachedFont(CFontData* data);
