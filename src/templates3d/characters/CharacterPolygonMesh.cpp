#include "templates3d/characters/CharacterPolygonMesh.h"

#include "platform/archive/Archive.h"

#include <cmath>

namespace orvia {

void CharacterPolygonMesh::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(m_polygons.size());
        for (const Polygon& polygon : m_polygons) {
            ar << static_cast<uint32_t>(polygon.size());
            for (const auto& point : polygon)
                ar << point[0] << point[1] << point[2];
        }
        return;
    }
    uint32_t count = 0;
    ar >> count;
    if (count > kMaxPolygons)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName, QStringLiteral("too many polygons"));
    std::vector<Polygon> polygons;
    for (uint32_t p = 0; p < count; ++p) {
        uint32_t points = 0;
        ar >> points;
        if (points > kMaxPolygonPoints)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("a polygon with too many points"));
        Polygon polygon;
        for (uint32_t i = 0; i < points; ++i) {
            std::array<float, 3> point{};
            ar >> point[0] >> point[1] >> point[2];
            if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
                throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                        QStringLiteral("a polygon point that is not finite"));
            polygon.push_back(point);
        }
        polygons.push_back(std::move(polygon));
    }
    m_polygons = std::move(polygons);
}

} // namespace orvia
