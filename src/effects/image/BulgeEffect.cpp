#include "effects/image/BulgeEffect.h"

#include "effects/image/BulgeParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <new>

namespace orvia {

namespace {

constexpr double kBulgeRadiusUnit = 0.01;
constexpr size_t kCornersPerCell = 4;
constexpr size_t kFloatsPerCorner = 5;
constexpr uint64_t kCornerBytes = kFloatsPerCorner * sizeof(float);
// The most stored field bytes read from a record whose file cannot tell its
// length.
constexpr uint64_t kMaxStoredBytes = 256ull * 1024 * 1024;

size_t CellCount(int32_t columns, int32_t rows)
{
    if (columns < 2 || rows < 2)
        return 0;
    return static_cast<size_t>(columns - 1) * static_cast<size_t>(rows - 1);
}

} // namespace

CBulgeEffect::CBulgeEffect() : CImageEffect(kKind, std::make_unique<CBulgeParams>(), false) {}

void CBulgeEffect::Serialize(CArchive& ar)
{
    CImageEffect::Serialize(ar);
    if (ar.IsStoring())
        StoreFields(ar);
    else
        LoadFields(ar);
}

void CBulgeEffect::StoreFields(CArchive& ar) const
{
    ar << static_cast<int32_t>(m_storeFields ? 1 : 0);
    if (!m_storeFields)
        return;
    ar << kStoredVersion << m_meshRows << m_meshColumns << static_cast<uint32_t>(m_fields.size());
    const size_t cells = CellCount(m_meshColumns, m_meshRows);
    for (const image::CFieldArrays& field : m_fields) {
        for (size_t corner = 0; corner < cells * kCornersPerCell; ++corner) {
            const bool present = corner < field.CornerCount();
            const image::Vec2f t = present ? field.TexCoords()[corner] : image::Vec2f{};
            const image::Vec3f v = present ? field.Vertices()[corner] : image::Vec3f{};
            ar << t.s << t.t << v.x << v.y << v.z;
        }
    }
}

void CBulgeEffect::LoadFields(CArchive& ar)
{
    int32_t flag = 0;
    ar >> flag;
    m_fields.clear();
    m_fieldsLoaded = false;
    m_storeFields = flag > 0;
    if (!m_storeFields)
        return;
    int32_t version = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    uint32_t count = 0;
    ar >> version >> rows >> columns >> count;
    (void)version; // read and ignored
    if (rows < 0 || columns < 0)
        throw CArchiveException(CArchiveException::generic);
    const size_t cells = CellCount(columns, rows);
    // Fields without a cell draw nothing: there is nothing to keep.
    if (cells == 0)
        count = 0;
    const uint64_t bytes = static_cast<uint64_t>(count) * cells * kCornersPerCell * kCornerBytes;
    const uint64_t left = ar.BytesLeft();
    if (bytes > left || (left == UINT64_MAX && bytes > kMaxStoredBytes))
        throw CArchiveException(CArchiveException::endOfFile);
    std::vector<image::CFieldArrays> fields;
    try {
        fields.resize(count);
        for (image::CFieldArrays& field : fields)
            field.Reserve(cells, false);
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(3, "Effects", "%u stored Bulge fields could not be allocated; they are prepared anew",
                                count);
        fields.clear();
    }
    for (uint32_t k = 0; k < count; ++k) {
        for (size_t corner = 0; corner < cells * kCornersPerCell; ++corner) {
            image::Vec2f t;
            image::Vec3f v;
            ar >> t.s >> t.t >> v.x >> v.y >> v.z;
            if (!fields.empty())
                fields[k].AppendCorner(v, t);
        }
    }
    m_fields = std::move(fields);
    m_meshRows = rows;
    m_meshColumns = columns;
    m_fieldsLoaded = !m_fields.empty();
}

bool CBulgeEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    m_firstIndex = firstIndex;
    const int32_t rows = image::BulgeMeshCount(info.height);
    const int32_t columns = image::BulgeMeshCount(info.width);
    const auto fieldCount = static_cast<size_t>(lastIndex - firstIndex + 1);
    // Stored fields play as they were read while they fit the picture and
    // the node's range; any other counts are prepared anew.
    m_useLoaded = m_fieldsLoaded && rows == m_meshRows && columns == m_meshColumns && m_fields.size() == fieldCount;
    m_fieldsLoaded = false;
    if (m_useLoaded)
        return true;
    m_meshRows = rows;
    m_meshColumns = columns;
    try {
        // The mesh follows the picture as this build finds it: a picture of
        // another size needs its own counts and corner.
        m_mesh = image::MakeBulgeMesh(columns, rows, info.width, info.height);
        m_fields.assign(fieldCount, image::CFieldArrays{});
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(7, "Effects", "Error generating display list. (a Bulge mesh of %d x %d)", columns,
                                rows);
        m_mesh = image::BulgeMesh{};
        m_fields.clear();
        return false;
    }
    return true;
}

void CBulgeEffect::FillField(image::CFieldArrays& field, double p, const ImageInfo& info)
{
    const auto& params = static_cast<const CBulgeParams&>(Params());
    const double r0 = params.m_nFirstRadius * kBulgeRadiusUnit;
    const double r1 = params.m_nLastRadius * kBulgeRadiusUnit;
    const image::Point2f start = image::BulgeCentre(params.m_nFirstPosition, info.width, info.height, r0);
    const image::Point2f end = image::BulgeCentre(params.m_nLastPosition, info.width, info.height, r1);
    const double cx = start.x - (start.x - end.x) * p;
    const double cy = start.y - (start.y - end.y) * p;
    const double r = (params.m_nFirstRadius - (params.m_nFirstRadius - params.m_nLastRadius) * p) * kBulgeRadiusUnit;
    for (image::Vec3f& point : m_mesh.points)
        point.z = 0.0f;
    m_table.Fill(r);
    image::PressSphere(m_mesh, m_table, cx, cy, params.m_bInward);
    const double ds = info.texS / m_mesh.columns;
    const double dt = info.texT / m_mesh.rows;
    field.Clear();
    field.Reserve(CellCount(m_mesh.columns, m_mesh.rows), false);
    auto corner = [&](int32_t i, int32_t j) {
        field.AppendCorner(m_mesh.At(i, j), image::Vec2f{static_cast<float>(i * ds), static_cast<float>(j * dt)});
    };
    for (int32_t i = 0; i + 1 < m_mesh.columns; ++i) {
        for (int32_t j = 0; j + 1 < m_mesh.rows; ++j) {
            corner(i, j);
            corner(i, j + 1);
            corner(i + 1, j + 1);
            corner(i + 1, j);
        }
    }
}

void CBulgeEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    const auto step = static_cast<size_t>(fieldIndex - m_firstIndex);
    if (step >= m_fields.size())
        return;
    if (!m_useLoaded)
        FillField(m_fields[step], p, info);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_fields[step].Draw();
    glPopAttrib();
}

} // namespace orvia
