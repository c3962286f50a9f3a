#pragma once

// CPendingRecord: animation data copied from a scene and waiting to be
// applied (automation's CopyTimeline, a key copied in the timeline): one
// value, a set of key values, a key track or a whole transformation. The
// scene keeps at most one (CSceneGraph::SetPending...); a new one replaces
// the old, which is freed with everything it holds.

#include "scene/animation/KeyFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKeyTrack;
class CTransformation;

class CPendingRecord
{
public:
    enum Kind : int32_t { kValue = 0, kKeyValues = 1, kKeyTrack = 2, kTransformation = 3 };

    static std::unique_ptr<CPendingRecord> MakeValue(double value);
    // One key per attribute id: its id, frame -1, the value and
    // interpolation -1 (the process-wide default).
    static std::unique_ptr<CPendingRecord> MakeKeyValues(const int32_t* ids, const double* values, int32_t count);
    // Whole keys of several attributes (the timeline's copy of the keys at
    // one frame): each keeps its attribute id, relative frame and kinds.
    static std::unique_ptr<CPendingRecord> MakeKeys(std::vector<KeyFrame> keys);
    static std::unique_ptr<CPendingRecord> MakeKeyTrack(std::unique_ptr<CKeyTrack> track);
    static std::unique_ptr<CPendingRecord> MakeTransformation(std::unique_ptr<CTransformation> transformation);
    ~CPendingRecord();

    Kind GetKind() const { return m_kind; }
    double GetValue() const { return m_value; }
    const std::vector<KeyFrame>& GetKeys() const { return m_keys; }
    const CKeyTrack* GetKeyTrack() const { return m_track.get(); }
    const CTransformation* GetTransformation() const { return m_transformation.get(); }

private:
    explicit CPendingRecord(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    double m_value = 0.0;
    std::vector<KeyFrame> m_keys;
    std::unique_ptr<CKeyTrack> m_track;
    std::unique_ptr<CTransformation> m_transformation;
};
