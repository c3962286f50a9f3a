#pragma once

// FontDataRegistry: the counted font data records (CFontData: a logical font
// with its text metrics) that the 3D text shares, one per face name, height,
// weight, slant and character set.
//
// Acquire hands out a record with one more reference (making it on first
// use from the installed font's metrics); Release takes one away and deletes
// the record at zero. Records are plain pointers because their holders keep
// them in stored structures; the registry owns them all.
//
// Threads: every member may be called from any thread (m_lock guards the maps).

#include "core/types/FontRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CFontData;
class CGlyphFontCache;

namespace orvia {

class FontDataRegistry
{
public:
    FontDataRegistry();
    ~FontDataRegistry();
    FontDataRegistry(const FontDataRegistry&) = delete;
    FontDataRegistry& operator=(const FontDataRegistry&) = delete;

    // The record of the logical font (lfHeight < 0: em height in pixels;
    // > 0: cell height), one reference added; null when the face is not
    // installed or the height is 0.
    CFontData* Acquire(const LogFontA& logFont, CGlyphFontCache& cache);
    // One more reference; false when the registry does not hold the record.
    bool AddReference(CFontData* data);
    // One reference less; at zero the record is deleted. False when the
    // registry does not hold the record.
    bool Release(CFontData* data);
    // The references held on a record (0 when it is not held).
    int32_t References(const CFontData* data) const;
    size_t Count() const;

private:
    struct Held
    {
        std::unique_ptr<CFontData> data;
        std::string key;
        int32_t references = 0;
    };

    mutable std::mutex m_lock;   // guards m_byRecord and m_byKey
    std::map<const CFontData*, Held> m_byRecord;
    std::map<std::string, CFontData*> m_byKey;
};

} // namespace orvia
