#pragma once

// CPlayListTheme: the look every playlist shares, as scripts set it
// through "Themes.Playlist.*": five colours (0x00BBGGRR) for the take
// states and line marks (Clear red, Preroll yellow, Cue green, Preview red,
// Air green; the Take button shows the first three), and the playlist
// font's face name (trimmed; a name differing only in case changes
// nothing) and size in points. A changed font gives a line height of
// size x 1.35 + 11 and a header offset of size x 1.25 - 6, each rounded
// (22 and 0 without a face name). The application installs one as a service.

#include "automation/ports/PlaylistTheme.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvia::playlist {

class CPlayListTheme : public automation::IPlaylistTheme
{
public:
    static constexpr int32_t kColourCount = 5;
    static constexpr int32_t kDefaultLineHeight = 22;

    CPlayListTheme();

    void SetColour(automation::PlaylistLineState state, int32_t colour) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int32_t points) override;

    uint32_t Colour(automation::PlaylistLineState state) const;
    const QString& FontName() const { return m_fontName; }
    int32_t FontSize() const { return m_fontSize; }
    bool IsFontChanged() const { return m_fontChanged; }
    // The font's metrics worked out again (the changed mark cleared).
    void RebuildFont();
    int32_t LineHeight() const { return m_lineHeight; }
    int32_t HeaderOffset() const { return m_headerOffset; }

    // value x numerator / denominator, rounded half away from zero (-1 for
    // a zero denominator): how the font's metrics and the header widths
    // are scaled.
    static int32_t Scaled(int32_t value, int32_t numerator, int32_t denominator);

private:
    std::array<uint32_t, kColourCount> m_colours;
    QString m_fontName;
    int32_t m_fontSize = 0;
    bool m_fontChanged = false;
    int32_t m_lineHeight = kDefaultLineHeight;
    int32_t m_headerOffset = 0;
};

} // namespace orvia::playlist
