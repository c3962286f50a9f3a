#pragma once

// CMyVPB: writes one still for the still store, the ".vpb" record of this
// program (docs/formats/vpb.md): a 16-byte header and the pixels as the
// export engine reads them back (rows bottom first, R, G, B and, with
// alpha, A). The file replaces an older one at once (written beside it and
// renamed), so a still store never reads half a still.

#include <cstdint>
#include <string>

class CMyVPB
{
public:
    static constexpr int kSaved = 0;
    static constexpr int kBadImage = 1;   // no pixels, no name, or a side below 1 or above 65535
    static constexpr int kWriteFailed = 2;

    // `pixels` holds width x height pixels of 4 bytes (R, G, B, A), bottom row
    // first; `withAlpha` keeps the A bytes. 0 when the file was written.
    int SaveToDisk(const std::string& name, const uint8_t* pixels, bool withAlpha, int32_t width, int32_t height);
    // The text of the last failure ("" after a success).
    const std::string& LastError() const { return m_lastError; }

private:
    std::string m_lastError;
};
