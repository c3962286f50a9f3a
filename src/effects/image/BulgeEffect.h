#pragma once

// CBulgeEffect: the "Bulge" image effect (kind 21): a hemisphere pushed
// through the picture (out of it, or into it when inward), its centre
// travelling in a straight line from the first to the last position while
// its radius goes from the first to the last radius. The picture is a mesh
// of points 0.05 apart; the cells it covers are drawn, one glDrawArrays a
// field.
//
// With "Embed Effect Data on Save" the prepared fields are stored after the
// effect record:
//
//   int32 store flag (1; nothing follows 0), int32 version (1),
//   int32 rows, int32 columns, uint32 field count, then per field and per
//   cell (column i, then row j) four corners (i, j), (i, j+1), (i+1, j+1),
//   (i+1, j), each float s, t, x, y, z.
//
// A read effect draws the stored fields without preparing them as long as
// their counts are the ones its picture needs; fields of other counts are
// ignored and prepared anew. A count the record cannot hold is refused.

#include "effects/image/BulgeGeometry.h"
#include "effects/image/FieldArrays.h"
#include "effects/image/ImageEffect.h"

#include <vector>

namespace orvia {

class CBulgeEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 21;
    static constexpr int32_t kStoredVersion = 1;
    CBulgeEffect();

    void Serialize(CArchive& ar) override;
    bool StoresFields() const { return m_storeFields; }
    void SetStoreFields(bool store) { m_storeFields = store; }

protected:
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    void StoreFields(CArchive& ar) const;
    void LoadFields(CArchive& ar);
    void FillField(image::CFieldArrays& field, double p, const ImageInfo& info);

    image::BulgeMesh m_mesh;
    image::CSphereTable m_table; // this effect's own: builds on several threads never share one
    std::vector<image::CFieldArrays> m_fields; // per field step of the last build (or the read message)
    int32_t m_meshRows = 0;
    int32_t m_meshColumns = 0;
    int32_t m_firstIndex = 0;
    bool m_storeFields = false;
    bool m_fieldsLoaded = false;
    bool m_useLoaded = false;
};

} // namespace orvia
