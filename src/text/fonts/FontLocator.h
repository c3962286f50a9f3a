#pragma once

// FontLocator: finds font files through Fontconfig.
//
// A family counts as installed when Fontconfig's best match carries the
// requested family or one that the configuration binds to it strongly (the
// metric-compatible aliases: "Arial" is served by "Liberation Sans"). A match
// that only came from the configuration's generic defaults means the family
// is missing; the caller then decides what to fall back to.
//
// The locator keeps its own Fontconfig configuration; one lock serialises the
// calls into it.

#include "text/fonts/FontRequest.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _FcConfig;

namespace orvia {

struct FontLocation
{
    std::string path;
    int32_t index = 0;
    std::string family;   // the family of the file found
};

// One installed style of a family, as a face look-up lists them.
struct FontVariant
{
    std::string family;
    std::string style;   // "Bold Italic"
    int32_t weight = 400; // OpenType scale, 100 to 1000
    bool italic = false;  // italic or oblique
};

class FontLocator
{
public:
    FontLocator();
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    // The file that serves the family at the weight and slant asked for;
    // nullopt when the family is not installed.
    std::optional<FontLocation> Locate(const FontRequest& request);
    // The best file for the request that has a glyph for `codepoint`
    // (fallback for characters the requested font lacks); nullopt when no
    // installed font has one.
    std::optional<FontLocation> LocateForCodepoint(const FontRequest& request, char32_t codepoint);
    // Reads the system's font list again (after fonts were installed or
    // removed); false when the new configuration cannot be loaded, and the
    // old one is kept.
    bool Rescan();
    // Every installed style of the family (matched as the configuration
    // matches family names, without regard to case); empty when the family
    // is not installed.
    std::vector<FontVariant> Variants(const std::string& family);

private:
    std::mutex m_configLock;   // guards m_config: every Fontconfig call goes through it
    _FcConfig* m_config = nullptr;
};

} // namespace orvia
