#pragma once

// CWipePageEffect: the "Page Wipe" image effect (kind 13): a straight edge
// parallel to one side moves across the picture and cuts away the part
// between that side and the edge (cut, not squeezed); beyond the edge a soft
// band, as wide as the distance the edge travelled over the last few fields
// (the softness), fades out. A build keeps one record of the picture's
// corners per field so that the band can look back; an effect longer than
// its node reads only records that exist. A side outside 0..3 draws the
// picture unchanged and no band.

#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectGeometry.h"

#include <vector>

namespace orvia {

class CWipePageEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 13;
    CWipePageEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
    void BeginBuild(int32_t firstIndex, int32_t lastIndex) override;
    bool BuildsDownwards() const override { return Params().m_bReversed; }
    void EndBuild() override { m_records.clear(); }

private:
    size_t RecordSlot(int32_t counter) const;

    std::vector<image::FlatPicture> m_records; // one per field of the node, for the build only
    int32_t m_counter = 0;                     // the record of the field being prepared
    int32_t m_remaining = 0;                   // the fields of the effect still to come
};

} // namespace orvia
