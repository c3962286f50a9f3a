#include "text/fonts/GlyphBufferCache.h"

#include "core/types/FontData.h"
#include "platform/log/Logger.h"
#include "render/3DTextVBO.h"
#include "text/fonts/GlyphBufferClient.h"
#include "text/fonts/GlyphBufferEntry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace orvia {

namespace {

std::atomic<bool> g_verbose{false};

void LogLine(int32_t level, const std::string& text)
{
    CLogger::Instance().Log(level, "FontCache", "%s", text.c_str());
}

} // namespace

GlyphBufferCache::GlyphBufferCache(LogSink sink) : m_sink(sink ? std::move(sink) : LogSink(LogLine)) {}

void GlyphBufferCache::LogCount(const char* verb, int32_t entryReferences, int32_t fontReferences, uint32_t glyph,
                                const CFontData& font) const
{
    if (!g_verbose.load(std::memory_order_relaxed))
        return;
    char line[256];
    std::snprintf(line, sizeof line, "%s to (%d, %d) for Glyph %d (%s)", verb, entryReferences, fontReferences,
                  static_cast<int>(glyph), font.GetName());
    m_sink(1, line);
}

GlyphBufferCache::~GlyphBufferCache()
{
    std::vector<std::unique_ptr<C3DTextVBO>> buffers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& font : m_fonts) {
            for (auto& [glyph, entry] : font->glyphs)
                buffers.push_back(entry->TakeBuffer());
        }
        m_holders.clear();
        m_fonts.clear();
    }
}

void GlyphBufferCache::SetVerboseLogging(bool on)
{
    g_verbose.store(on);
}

bool GlyphBufferCache::VerboseLogging()
{
    return g_verbose.load();
}

GlyphBufferEntry* GlyphBufferCache::EntryOf(Font* font, uint32_t glyph)
{
    if (!font)
        return nullptr;
    const auto found = font->glyphs.find(glyph);
    return found == font->glyphs.end() ? nullptr : found->second.get();
}

GlyphBufferCache::Font* GlyphBufferCache::FindFontLocked(const CFontData& font) const
{
    for (const auto& held : m_fonts) {
        if (held->data->SameLogFont(font))
            return held.get();
    }
    return nullptr;
}

GlyphBufferEntry* GlyphBufferCache::HoldLocked(Font* font, GlyphBufferEntry* entry, IGlyphBufferClient* character)
{
    entry->AddReference();
    ++font->references;
    m_holders[character] = Holding{font, entry};
    LogCount("INCREMENTING", entry->References(), font->references, entry->Glyph(), *font->data);
    return entry;
}

std::unique_ptr<C3DTextVBO> GlyphBufferCache::DropLocked(Font* font, GlyphBufferEntry* entry)
{
    const int32_t left = entry->DropReference();
    --font->references;
    LogCount("DECREMENTING", left, font->references, entry->Glyph(), *font->data);
    if (left > 0)
        return nullptr;
    std::unique_ptr<C3DTextVBO> buffer = entry->TakeBuffer();
    font->glyphs.erase(entry->Glyph());
    RemoveFontIfEmptyLocked(font);
    return buffer;
}

void GlyphBufferCache::RemoveFontIfEmptyLocked(Font* font)
{
    if (!font->glyphs.empty())
        return;
    const auto same = [font](const std::unique_ptr<Font>& held) { return held.get() == font; };
    m_fonts.erase(std::remove_if(m_fonts.begin(), m_fonts.end(), same), m_fonts.end());
}

GlyphBufferEntry* GlyphBufferCache::Acquire(const CFontData* fontData, IGlyphBufferClient* character, bool findOnly)
{
    if (!fontData || !character)
        return nullptr;
    const uint32_t glyph = character->GlyphId();
    if (glyph == 0)
        return nullptr;

    std::unique_ptr<C3DTextVBO> given;   // an earlier glyph's buffer, destroyed after the lock
    std::unique_lock<std::mutex> lock(m_lock);
    Font* font = nullptr;
    GlyphBufferEntry* entry = nullptr;
    for (;;) {
        font = FindFontLocked(*fontData);
        entry = EntryOf(font, glyph);
        if (!entry || !entry->IsFilling())
            break;
        const auto filler = m_fillers.find(entry);
        if (filler != m_fillers.end() && filler->second == std::this_thread::get_id())
            return nullptr;   // asked again while making this very entry
        m_filled.wait(lock);
    }

    const auto held = m_holders.find(character);
    if (held != m_holders.end()) {
        if (held->second.entry == entry)
            return entry;
        // The character changed glyph without giving its entry back.
        const Holding old = held->second;
        m_holders.erase(held);
        given = DropLocked(old.font, old.entry);
        font = FindFontLocked(*fontData);
        entry = EntryOf(font, glyph);
    }
    if (entry)
        return HoldLocked(font, entry, character);
    if (findOnly)
        return nullptr;

    // Fill a new entry from the character's own buffer, with no lock held.
    if (!font) {
        auto made = std::make_unique<Font>();
        made->data = std::make_unique<CFontData>(*fontData);
        font = made.get();
        m_fonts.push_back(std::move(made));
    }
    entry = font->glyphs.emplace(glyph, std::make_unique<GlyphBufferEntry>(glyph)).first->second.get();
    entry->SetFilling(true);
    m_fillers[entry] = std::this_thread::get_id();
    CFontData* cacheFont = font->data.get();
    lock.unlock();

    given.reset();
    std::unique_ptr<C3DTextVBO> buffer;
    try {
        buffer = character->CreateVertexBuffer();
    } catch (...) {
        buffer.reset();
    }
    // The entry is this thread's while it fills: others wait for it.
    const bool adopted = buffer && !buffer->IsEmpty() && entry->Adopt(std::move(buffer), cacheFont);

    lock.lock();
    m_fillers.erase(entry);
    entry->SetFilling(false);
    GlyphBufferEntry* result = nullptr;
    if (adopted) {
        result = HoldLocked(font, entry, character);
    } else {
        font->glyphs.erase(glyph);
        RemoveFontIfEmptyLocked(font);
        m_sink(7, "Glyph " + std::to_string(glyph) + " of " + fontData->GetName() + " cannot be cached: no buffer");
    }
    lock.unlock();
    m_filled.notify_all();
    return result;
}

bool GlyphBufferCache::Release(IGlyphBufferClient* character)
{
    std::unique_ptr<C3DTextVBO> gone;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto held = m_holders.find(character);
        if (held == m_holders.end())
            return false;
        const Holding holding = held->second;
        m_holders.erase(held);
        if (C3DTextVBO* buffer = holding.entry->Buffer(); buffer && holding.entry->References() > 1) {
            if (buffer->GetOwner() == character->BufferOwner())
                buffer->SetOwner(nullptr);
            buffer->ForgetCharacter(character->GlyphCharacterObject());
        }
        gone = DropLocked(holding.font, holding.entry);
    }
    return true;
}

bool GlyphBufferCache::DropIndexData(IGlyphBufferClient* character)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_holders.find(character);
    if (held == m_holders.end() || held->second.entry->IsFilling())
        return false;
    held->second.entry->DropIndexData();
    return true;
}

bool GlyphBufferCache::RegisterBuffer(const C3DTextVBO* buffer)
{
    if (!buffer)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& font : m_fonts) {
        for (const auto& [glyph, entry] : font->glyphs) {
            if (entry->Buffer() == buffer && !entry->IsFilling())
                return entry->CaptureIndexData();
        }
    }
    return false;
}

bool GlyphBufferCache::HasFont(const CFontData* font, std::string* name) const
{
    if (!font)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    const Font* held = FindFontLocked(*font);
    if (held && name)
        *name = held->data->GetName();
    return held != nullptr;
}

size_t GlyphBufferCache::FontCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_fonts.size();
}

size_t GlyphBufferCache::EntryCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t count = 0;
    for (const auto& font : m_fonts)
        count += font->glyphs.size();
    return count;
}

int32_t GlyphBufferCache::FontReferences(const CFontData* font) const
{
    if (!font)
        return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    const Font* held = FindFontLocked(*font);
    return held ? held->references : 0;
}

} // namespace orvia
