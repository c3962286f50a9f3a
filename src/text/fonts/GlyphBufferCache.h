#pragma once

// GlyphBufferCache: the glyph font cache's sharing of 3D glyph buffers. Flat
// 3D characters (no depth) of one font and glyph draw the same geometry, so
// they share one vertex buffer: the first character that asks fills the
// glyph's entry with a buffer it makes itself, later ones take a reference.
//
// Fonts are kept by their logical font (CFontData::SameLogFont), each with
// its glyph entries (GlyphBufferEntry) and a reference count: the sum of its
// entries' counts. The cache remembers which entry each character holds, so
// a release finds the entry it took even when the character's glyph changed
// meanwhile, and a character that never took one releases nothing.
//
// Threads: any thread may call any member; m_lock guards the fonts, their
// entries and the holders. A character's buffer is made with no lock held
// (the entry is marked filling; other threads asking for the same glyph
// wait for it, the filling thread itself gets null). Buffers are destroyed
// with no lock held (their GL buffers are deleted, or queued without a
// context).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class C3DTextVBO;
class CFontData;

namespace orvia {

class GlyphBufferEntry;
class IGlyphBufferClient;

class GlyphBufferCache
{
public:
    // Receives the cache's log lines (level, text); an empty sink writes
    // them to the log on channel "FontCache". It is called with the cache's
    // lock held and must not call the cache.
    using LogSink = std::function<void(int32_t level, const std::string& text)>;

    explicit GlyphBufferCache(LogSink sink = {});
    ~GlyphBufferCache();
    GlyphBufferCache(const GlyphBufferCache&) = delete;
    GlyphBufferCache& operator=(const GlyphBufferCache&) = delete;

    // The entry of the font and the character's glyph, one reference added
    // to it and to the font; without an entry one is filled from the
    // character's own buffer (IGlyphBufferClient::CreateVertexBuffer) unless
    // `findOnly`. A character that holds an entry already gets it again
    // without a further reference (after giving up another glyph's entry it
    // held). Null for a null font or character, glyph 0, a buffer that
    // cannot be made, or while this thread is filling that entry.
    GlyphBufferEntry* Acquire(const CFontData* font, IGlyphBufferClient* character, bool findOnly);
    // One reference less on the entry the character holds, and on its font;
    // at zero the buffer is destroyed and the entry removed, and a font
    // without entries goes. When the buffer stays, the character's owner
    // word and character object are taken out of it. False when the
    // character holds no entry.
    bool Release(IGlyphBufferClient* character);
    // Clears the index data of the entry the character holds (not while the
    // entry is being filled). Whether they were cleared.
    bool DropIndexData(IGlyphBufferClient* character);
    // Reads the index data of the entry whose buffer this is again from the
    // buffer; false when the buffer is not one of the cache's.
    bool RegisterBuffer(const C3DTextVBO* buffer);
    // Whether a font like this one is held; *name receives its face name.
    bool HasFont(const CFontData* font, std::string* name = nullptr) const;

    size_t FontCount() const;
    size_t EntryCount() const;
    // References on the font like this one (0 when not held).
    int32_t FontReferences(const CFontData* font) const;

    // The "INCREMENTING"/"DECREMENTING" lines (channel "FontCache") are
    // written only while verbose logging is on.
    static void SetVerboseLogging(bool on);
    static bool VerboseLogging();

private:
    struct Font
    {
        std::unique_ptr<CFontData> data;
        int32_t references = 0;
        std::map<uint32_t, std::unique_ptr<GlyphBufferEntry>> glyphs;
    };

    struct Holding
    {
        Font* font = nullptr;
        GlyphBufferEntry* entry = nullptr;
    };

    // Under m_lock.
    Font* FindFontLocked(const CFontData& font) const;
    static GlyphBufferEntry* EntryOf(Font* font, uint32_t glyph);
    // One reference less; the buffer to destroy (outside the lock) when the
    // entry went.
    std::unique_ptr<C3DTextVBO> DropLocked(Font* font, GlyphBufferEntry* entry);
    void RemoveFontIfEmptyLocked(Font* font);
    GlyphBufferEntry* HoldLocked(Font* font, GlyphBufferEntry* entry, IGlyphBufferClient* character);
    void LogCount(const char* verb, int32_t entryReferences, int32_t fontReferences, uint32_t glyph,
                  const CFontData& font) const;

    LogSink m_sink;

    mutable std::mutex m_lock;   // guards m_fonts, their entries, m_holders and m_fillers
    std::condition_variable m_filled;   // an entry finished filling (or was given up)
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::unordered_map<const IGlyphBufferClient*, Holding> m_holders;
    std::map<const GlyphBufferEntry*, std::thread::id> m_fillers;
};

} // namespace orvia
