#include "playlist/settings/PlayListTheme.h"

#include "platform/log/Logger.h"

namespace orvia::playlist {

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr int32_t kLineHeightPercent = 135;
constexpr int32_t kLineHeightBase = 11;
constexpr int32_t kHeaderOffsetPercent = 125;
constexpr int32_t kHeaderOffsetBase = 6;

} // namespace

CPlayListTheme::CPlayListTheme() : m_colours{kRed, kYellow, kGreen, kRed, kGreen} {}

void CPlayListTheme::SetColour(automation::PlaylistLineState state, int32_t colour)
{
    const auto index = static_cast<int32_t>(state);
    if (index < 0 || index >= kColourCount)
        return;
    m_colours[static_cast<std::size_t>(index)] = static_cast<uint32_t>(colour);
    CLogger::Instance().Log(1, "Playlist", "item: %d, color: 0x%x", index, static_cast<uint32_t>(colour));
}

void CPlayListTheme::SetFontName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.compare(m_fontName, Qt::CaseInsensitive) != 0)
        m_fontChanged = true;
    m_fontName = trimmed;
}

void CPlayListTheme::SetFontSize(int32_t points)
{
    if (points != m_fontSize)
        m_fontChanged = true;
    m_fontSize = points;
}

uint32_t CPlayListTheme::Colour(automation::PlaylistLineState state) const
{
    const auto index = static_cast<std::size_t>(state);
    return index < m_colours.size() ? m_colours[index] : 0;
}

int32_t CPlayListTheme::Scaled(int32_t value, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(value) * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

void CPlayListTheme::RebuildFont()
{
    m_lineHeight = kDefaultLineHeight;
    m_headerOffset = 0;
    if (!m_fontName.isEmpty()) {
        m_lineHeight = Scaled(m_fontSize, kLineHeightPercent, 100) + kLineHeightBase;
        m_headerOffset = Scaled(m_fontSize, kHeaderOffsetPercent, 100) - kHeaderOffsetBase;
    }
    m_fontChanged = false;
}

} // namespace orvia::playlist
