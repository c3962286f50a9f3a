#pragma once

// CSpacingAreaMemory: the spacing area last given to an auto-spacing group
// in this process and the raster (canvas width and height) it was given
// for, and the region name last given to a group (what a group without a
// node answers as its name). A new group's default area comes from it: a fresh 5% margin when
// asked to, or when nothing is remembered yet; otherwise the remembered
// area, scaled to the new raster when that differs. Published as a service
// by the program; without it every default is the 5% margin.
//
// User-interface thread only (groups are made and reset there).

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace orvia {

class CSpacingAreaMemory
{
public:
    // Left, right, top, bottom in canvas pixels.
    using Area = std::array<double, 4>;
    struct Raster
    {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const Raster&) const = default;
    };

    // The 5% margin on every side of a raster.
    static Area MarginArea(const Raster& raster);
    static bool IsEmpty(const Area& area);

    // The default area on `raster` (none: the remembered area as it is).
    Area DefaultArea(const std::optional<Raster>& raster, bool force);
    // Remembers a group's area and its raster.
    void Remember(const Area& area, const Raster& raster);
    const Area& GetArea() const { return m_area; }
    void SetRegionName(const QString& name) { m_regionName = name; }
    const QString& GetRegionName() const { return m_regionName; }
    const Raster& GetRaster() const { return m_raster; }

private:
    Area m_area{};
    Raster m_raster;
    QString m_regionName;
};

} // namespace orvia
