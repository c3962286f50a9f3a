// CSplineWindow: the path record after the text window's record
// (little-endian):
//
//   DWORD version 1 (a larger one is refused as a bad schema)
//   DWORD N, the number of segment records
//   N records: LONG kind; -1 for a record that is not a segment, and then
//     nothing more; otherwise FLOAT Start, End, DWORD axis, join, FLOAT
//     XCenter, YCenter, Radius, Aspect, Spiral
//   FLOAT baseline offset, DWORD animate,
//   LONG show-at frame (only when animate is 0),
//   DWORD fade-out count, DWORD fade-in count
//
// A loaded record's segments are added through the path data's add
// operations, each with the axis (0 to 2) and join (4 to 6) it carries when
// those are valid; kinds above 5 are dropped. A negative show-at frame reads
// as 0. N = 0 leaves the window without a path.

#include "effects/paths/SplineWindow.h"

#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/MotionPath.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "text/engine2d/Pelmar2dCGWnd.h"

#include <algorithm>

using namespace orvia::paths;

namespace {

float ReadPathFloat(CArchive& ar)
{
    float value = 0.0f;
    ar >> value;
    return value;
}

void AddStored(CFxData& data, int32_t kind, const CFxOp::Params& p)
{
    switch (kind) {
    case kQuadratic:
        data.AddQuadratic(p[kXCenter], p[kYCenter], p[kRadius], p[kStart], p[kEnd]);
        break;
    case kCubic:
        data.AddCubic(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
        break;
    case kSine:
        data.AddSine(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
        break;
    case kCosine:
        data.AddCosine(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
        break;
    case kArc:
        data.AddArc(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kSpiral], p[kStart], p[kEnd]);
        break;
    case kPoint:
        data.AddPoint(p[kStart], p[kXCenter], p[kRadius], p[kAspect], p[kYCenter]);
        break;
    default:
        break;
    }
}

} // namespace

void CSplineWindow::Serialize(CArchive& ar)
{
    CWindow2D::Serialize(ar);
    LegacyWindow().SetKind(kCrawl);
    if (ar.IsStoring()) {
        StorePathRecord(ar);
    } else {
        LoadPathRecord(ar);
    }
}

void CSplineWindow::StorePathRecord(CArchive& ar) const
{
    ar << kPathRecordVersion;
    const uint32_t count = m_pathData ? static_cast<uint32_t>(m_pathData->GetOpCount()) : 0u;
    ar << count;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* op = dynamic_cast<const CFxOp*>(m_pathData->GetOp(i));
        if (!op) {
            ar << kNoSegment;
            continue;
        }
        const CFxOp::Params& p = op->GetParams();
        ar << op->Kind() << p[kStart] << p[kEnd] << op->Axis() << op->Join();
        ar << p[kXCenter] << p[kYCenter] << p[kRadius] << p[kAspect] << p[kSpiral];
    }
    ar << m_baseline << static_cast<uint32_t>(m_animate);
    if (m_animate == 0) {
        ar << m_showAtFrame;
    }
    // The window's own counts: a window without a path keeps its fades too.
    ar << static_cast<uint32_t>(m_fadeOut) << static_cast<uint32_t>(m_fadeIn);
}

void CSplineWindow::LoadPathRecord(CArchive& ar)
{
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kPathRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a spline window path of a version this program does not read"));
    }
    const uint32_t count = orvia::archive::ReadDword(ar);
    auto data = std::make_unique<CFxData>();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t kind = orvia::archive::ReadLong(ar);
        if (kind < 0) {
            continue;
        }
        CFxOp::Params p{};
        p[kStart] = ReadPathFloat(ar);
        p[kEnd] = ReadPathFloat(ar);
        const uint32_t axis = orvia::archive::ReadDword(ar);
        const uint32_t join = orvia::archive::ReadDword(ar);
        for (SegmentParam which : {kXCenter, kYCenter, kRadius, kAspect, kSpiral}) {
            p[which] = ReadPathFloat(ar);
        }
        // Refused values leave the current axis and join as they are.
        data->SetAxis(axis);
        data->SetJoin(join);
        AddStored(*data, kind, p);
    }
    m_baseline = ReadPathFloat(ar);
    m_animate = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    if (m_animate == 0) {
        m_showAtFrame = std::max(0, orvia::archive::ReadLong(ar));
    }
    m_fadeOut = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    m_fadeIn = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    SetPathData(count == 0 ? nullptr : std::move(data));
    m_loaded = true;
}
