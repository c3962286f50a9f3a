#include "text/fonts/GlyphFontCache.h"

#include "platform/log/Logger.h"
#include "text/fonts/FontDataRegistry.h"
#include "text/fonts/GlyphBufferCache.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontLocator.h"

#include <algorithm>
#include <tuple>

using orvia::FontFace;
using orvia::FontRequest;
using orvia::GlyphBitmap;
using orvia::GlyphOutline;

namespace {

constexpr uint64_t kOutlineBit = uint64_t{1} << 63;
constexpr uint32_t kMaxGlyphId = 0xFFFF;

// Key layout: bit 63 outline, bits 44-59 face id, bits 28-43 glyph id,
// bits 0-27 pixel size in 26.6 (0 for outlines).
uint64_t BitmapKey(uint16_t face, uint32_t glyph, int32_t size26_6)
{
    return (uint64_t{face} << 44) | (uint64_t{glyph} << 28) | static_cast<uint64_t>(size26_6);
}

uint64_t OutlineKey(uint16_t face, uint32_t glyph)
{
    return kOutlineBit | (uint64_t{face} << 44) | (uint64_t{glyph} << 28);
}

std::string RequestKey(const FontRequest& request)
{
    return orvia::FoldFamilyName(request.family) + '|' + std::to_string(request.EffectiveWeight())
        + (request.italic ? "|i" : "|r");
}

void LogNotice(const std::string& text)
{
    CLogger::Instance().Log(7, "FontCache", "%s", text.c_str());
}

} // namespace

CGlyphFontCache* CGlyphFontCache::MakeProcessDefault()
{
    return new CGlyphFontCache();
}

CGlyphFontCache::CGlyphFontCache(size_t byteBudget, NoticeSink sink)
    : m_locator(std::make_unique<orvia::FontLocator>()),
      m_fontData(std::make_unique<orvia::FontDataRegistry>()),
      m_buffers(std::make_unique<orvia::GlyphBufferCache>()),
      m_sink(sink ? std::move(sink) : NoticeSink(LogNotice)),
      m_byteBudget(byteBudget)
{
}

CGlyphFontCache::~CGlyphFontCache() = default;

// ---- fonts ---------------------------------------------------------------

std::shared_ptr<FontFace> CGlyphFontCache::OpenFace(const std::string& path, int32_t index)
{
    const auto file = std::make_pair(path, index);
    auto found = m_faceByFile.find(file);
    if (found != m_faceByFile.end())
        return m_faces[found->second];
    if (m_faces.size() > 0xFFFF)
        return nullptr;
    std::string error;
    auto face = FontFace::Open(path, index, static_cast<uint16_t>(m_faces.size()), &error);
    if (!face) {
        CLogger::Instance().Log(15, "FontCache", "%s", error.c_str());
        return nullptr;
    }
    m_faceByFile.emplace(file, face->Id());
    m_faces.push_back(face);
    return face;
}

std::shared_ptr<FontFace> CGlyphFontCache::FindFontLocked(const FontRequest& request)
{
    const std::string key = RequestKey(request);
    auto known = m_faceByRequest.find(key);
    if (known != m_faceByRequest.end())
        return known->second >= 0 ? m_faces[static_cast<size_t>(known->second)] : nullptr;
    std::shared_ptr<FontFace> face;
    if (auto location = m_locator->Locate(request))
        face = OpenFace(location->path, location->index);
    m_faceByRequest.emplace(key, face ? face->Id() : -1);
    return face;
}

void CGlyphFontCache::NoticeMissingFamily(const std::string& family)
{
    if (!m_noticedFamilies.insert(orvia::FoldFamilyName(family)).second)
        return;
    m_sink("Font family \"" + family + "\" is not installed; using \"" + orvia::kDefaultFontFamily + "\"");
}

std::shared_ptr<FontFace> CGlyphFontCache::GetFont(const FontRequest& request)
{
    std::lock_guard<std::mutex> lock(m_fontLock);
    if (!request.family.empty()) {
        if (auto face = FindFontLocked(request))
            return face;
        NoticeMissingFamily(request.family);
    }
    FontRequest fallback = request;
    fallback.family = orvia::kDefaultFontFamily;
    if (auto face = FindFontLocked(fallback))
        return face;
    fallback.family = "sans-serif";
    return FindFontLocked(fallback);
}

std::shared_ptr<FontFace> CGlyphFontCache::FindFont(const FontRequest& request)
{
    std::lock_guard<std::mutex> lock(m_fontLock);
    return FindFontLocked(request);
}

bool CGlyphFontCache::HasFamily(const std::string& family)
{
    return FindFont(FontRequest{family, 400, false}) != nullptr;
}

std::optional<orvia::FontLocation> CGlyphFontCache::LocateFontFile(const FontRequest& request)
{
    return m_locator->Locate(request);
}

std::vector<orvia::FontVariant> CGlyphFontCache::FontVariants(const std::string& family)
{
    return m_locator->Variants(family);
}

bool CGlyphFontCache::RescanFonts()
{
    if (!m_locator->Rescan())
        return false;
    std::lock_guard<std::mutex> lock(m_fontLock);
    m_faceByRequest.clear();
    m_fallbacks.clear();
    m_noticedFamilies.clear();
    ++m_rescans;
    return true;
}

std::shared_ptr<FontFace> CGlyphFontCache::GetFallbackFont(const FontRequest& request, char32_t codepoint)
{
    std::lock_guard<std::mutex> lock(m_fontLock);
    const auto key = std::make_pair(RequestKey(request), codepoint);
    auto known = m_fallbacks.find(key);
    if (known != m_fallbacks.end())
        return known->second >= 0 ? m_faces[static_cast<size_t>(known->second)] : nullptr;
    std::shared_ptr<FontFace> face;
    if (auto location = m_locator->LocateForCodepoint(request, codepoint))
        face = OpenFace(location->path, location->index);
    if (face && !face->HasCodepoint(codepoint))
        face = nullptr;
    m_fallbacks.emplace(key, face ? face->Id() : -1);
    return face;
}

CFontData* CGlyphFontCache::AcquireFontData(const orvia::LogFontA& logFont)
{
    return m_fontData->Acquire(logFont, *this);
}

bool CGlyphFontCache::AddFontDataReference(CFontData* data)
{
    return m_fontData->AddReference(data);
}

bool CGlyphFontCache::ReleaseCachedFont(CFontData* data)
{
    return m_fontData->Release(data);
}

int32_t CGlyphFontCache::FontDataReferences(const CFontData* data) const
{
    return m_fontData->References(data);
}

bool ReleaseCachedFont(CFontData* data)
{
    return orvia::ServiceOrDefault<CGlyphFontCache>().ReleaseCachedFont(data);
}

// ---- glyphs --------------------------------------------------------------

CGlyphFontCache::Shard& CGlyphFontCache::ShardOf(uint64_t key)
{
    const uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    return m_shards[static_cast<size_t>(mixed >> 58) % kShardCount];
}

CGlyphFontCache::CounterSlot& CGlyphFontCache::ThreadCounters()
{
    static std::atomic<size_t> nextSlot{0};
    thread_local const size_t slot = nextSlot.fetch_add(1, std::memory_order_relaxed) % kCounterSlots;
    return m_counters[slot];
}

template <class T>
std::shared_ptr<const T> CGlyphFontCache::Lookup(uint64_t key, std::shared_ptr<const T> Entry::*member)
{
    Shard& shard = ShardOf(key);
    {
        std::shared_lock<std::shared_mutex> lock(shard.lock);
        auto found = shard.map.find(key);
        if (found != shard.map.end()) {
            ThreadCounters().hits.fetch_add(1, std::memory_order_relaxed);
            const uint64_t now = m_clock.load(std::memory_order_relaxed);
            if (found->second.lastUse.load(std::memory_order_relaxed) != now)
                found->second.lastUse.store(now, std::memory_order_relaxed);
            return found->second.*member;
        }
    }
    ThreadCounters().misses.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

template <class T>
std::shared_ptr<const T> CGlyphFontCache::Store(uint64_t key, std::shared_ptr<const T> value, size_t bytes,
                                                std::shared_ptr<const T> Entry::*member)
{
    Shard& shard = ShardOf(key);
    std::shared_ptr<const T> kept;
    {
        std::unique_lock<std::shared_mutex> lock(shard.lock);
        auto [slot, inserted] = shard.map.try_emplace(key);
        if (inserted) {
            slot->second.*member = std::move(value);
            slot->second.bytes = bytes;
            slot->second.lastUse.store(m_clock.fetch_add(1, std::memory_order_relaxed),
                                       std::memory_order_relaxed);
            m_bytes.fetch_add(bytes, std::memory_order_relaxed);
        }
        kept = slot->second.*member;
    }
    TrimIfOverBudget();
    return kept;
}

std::shared_ptr<const GlyphBitmap> CGlyphFontCache::GetBitmap(const FontFace& face, uint32_t glyph,
                                                              int32_t pixelSize26_6)
{
    if (glyph > kMaxGlyphId || pixelSize26_6 <= 0 || pixelSize26_6 > kMaxPixelSize26_6)
        return nullptr;
    const uint64_t key = BitmapKey(face.Id(), glyph, pixelSize26_6);
    if (auto hit = Lookup(key, &Entry::bitmap))
        return hit;
    auto rendered = face.RenderGlyph(glyph, pixelSize26_6);
    if (!rendered)
        return nullptr;
    auto value = std::make_shared<const GlyphBitmap>(std::move(*rendered));
    const size_t bytes = value->ByteSize();
    return Store(key, std::move(value), bytes, &Entry::bitmap);
}

std::shared_ptr<const GlyphOutline> CGlyphFontCache::GetOutline(const FontFace& face, uint32_t glyph)
{
    if (glyph > kMaxGlyphId)
        return nullptr;
    const uint64_t key = OutlineKey(face.Id(), glyph);
    if (auto hit = Lookup(key, &Entry::outline))
        return hit;
    auto loaded = face.LoadOutline(glyph);
    if (!loaded)
        return nullptr;
    auto value = std::make_shared<const GlyphOutline>(std::move(*loaded));
    const size_t bytes = value->ByteSize();
    return Store(key, std::move(value), bytes, &Entry::outline);
}

// ---- accounting ----------------------------------------------------------

CGlyphFontCache::Stats CGlyphFontCache::GetStats() const
{
    Stats stats;
    for (const Shard& shard : m_shards) {
        std::shared_lock<std::shared_mutex> lock(shard.lock);
        stats.entries += shard.map.size();
    }
    for (const CounterSlot& counters : m_counters) {
        stats.hits += counters.hits.load(std::memory_order_relaxed);
        stats.misses += counters.misses.load(std::memory_order_relaxed);
    }
    stats.bytes = m_bytes.load(std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(m_fontLock);
        stats.rescans = m_rescans;
        stats.fonts = m_faces.size();
    }
    return stats;
}

void CGlyphFontCache::SetByteBudget(size_t bytes)
{
    m_byteBudget.store(bytes, std::memory_order_relaxed);
    if (m_bytes.load(std::memory_order_relaxed) > bytes)
        Trim(bytes);
}

void CGlyphFontCache::TrimIfOverBudget()
{
    const size_t budget = m_byteBudget.load(std::memory_order_relaxed);
    if (m_bytes.load(std::memory_order_relaxed) <= budget)
        return;
    // Another thread already trimming will bring the total down.
    std::unique_lock<std::mutex> trim(m_trimLock, std::try_to_lock);
    if (trim.owns_lock())
        Trim(budget / 4 * 3);
}

size_t CGlyphFontCache::Trim(size_t targetBytes)
{
    struct Candidate
    {
        uint64_t lastUse;
        uint64_t key;
        size_t bytes;
    };
    std::vector<Candidate> candidates;
    for (Shard& shard : m_shards) {
        std::shared_lock<std::shared_mutex> lock(shard.lock);
        for (const auto& [key, entry] : shard.map)
            candidates.push_back({entry.lastUse.load(std::memory_order_relaxed), key, entry.bytes});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.lastUse < b.lastUse; });
    size_t freed = 0;
    for (const Candidate& victim : candidates) {
        if (m_bytes.load(std::memory_order_relaxed) <= targetBytes)
            break;
        Shard& shard = ShardOf(victim.key);
        std::unique_lock<std::shared_mutex> lock(shard.lock);
        auto found = shard.map.find(victim.key);
        if (found == shard.map.end())
            continue;
        const size_t bytes = found->second.bytes;
        shard.map.erase(found);
        m_bytes.fetch_sub(bytes, std::memory_order_relaxed);
        freed += bytes;
    }
    return freed;
}

void CGlyphFontCache::ClearGlyphs()
{
    for (Shard& shard : m_shards) {
        std::unique_lock<std::shared_mutex> lock(shard.lock);
        for (const auto& [key, entry] : shard.map)
            m_bytes.fetch_sub(entry.bytes, std::memory_order_relaxed);
        shard.map.clear();
    }
}

orvia::GlyphBufferEntry* CGlyphFontCache::AcquireBuffer(const CFontData* font, orvia::IGlyphBufferClient* character,
                                                        bool findOnly)
{
    return m_buffers->Acquire(font, character, findOnly);
}

bool CGlyphFontCache::ReleaseBuffer(orvia::IGlyphBufferClient* character)
{
    return m_buffers->Release(character);
}

bool CGlyphFontCache::DropIndexData(orvia::IGlyphBufferClient* character)
{
    return m_buffers->DropIndexData(character);
}

bool CGlyphFontCache::RegisterBuffer(const C3DTextVBO* buffer)
{
    return m_buffers->RegisterBuffer(buffer);
}

bool CGlyphFontCache::HasFont(const CFontData* font, std::string* name) const
{
    return m_buffers->HasFont(font, name);
}
