#pragma once

// CPathObject: a path compiled into a dense list of positions spaced evenly
// along it (the motion path's spacing apart). Segments follow one another,
// joined by straight lines or Bezier curves as each asks; a depth profile
// (a segment of axis 3) gives the z of the segments after it as a function
// of the running position number. The plane of the path is the axis of
// its first drawn segment.
//
// A path object is compiled once (the lists are appended to); the spline
// window makes a new motion path for every change. The number of positions
// is capped at kMaxPathSamples: a path that would sample more (huge ranges,
// or parameters too large for the spacing to move them) stops there and the
// compile reports PATH_E_TOOMANYSAMPLES.

#include "effects/paths/CompilerObject.h"
#include "effects/paths/PathSample.h"

#include <cstdint>
#include <vector>

class CXxData;

class CPathObject : public CCompilerObject
{
public:
    // The plane before the first drawn segment decides it.
    static constexpr int32_t kPlaneUndecided = 3;

    using CCompilerObject::CCompilerObject;

    // Loads the stream into a new CFxData and compiles it; the data is not kept.
    int32_t LoadFromBuffer(const uint8_t* bytes, size_t length) override;
    // The compiler's speed from its text rectangle: the whole text enters and
    // leaves the path while the time index runs over the length.
    void FitToRect() override;

    int32_t CompileData(const CXxData& data) { return Compile(data); }
    // 0; 22 when invalid records were skipped; PATH_E_TOOMANYSAMPLES when the
    // positions were cut at the cap.
    int32_t Compile(const CXxData& data);

    int32_t GetPlane() const { return m_plane; }
    int32_t GetSampleCount() const { return m_sampleCount; }
    // Null outside 0 to GetSampleCount() - 1.
    const orvia::paths::PathSample* GetSample(int32_t index) const;
    const std::vector<orvia::paths::PathSegment>& GetSegments() const { return m_segments; }

private:
    struct StepState
    {
        orvia::paths::PathSample sample;
        double param = 0.0;
    };

    float Spacing() const;
    bool Full() const;
    void Append(const orvia::paths::PathSample& sample);
    void SampleSegment(size_t index);
    void JoinStraight(const orvia::paths::PathSegment& s, const orvia::paths::PathSegment& profile);
    void JoinCurve(size_t index, const orvia::paths::PathSegment& profile);
    bool StepSegment(const orvia::paths::PathSegment& s, const orvia::paths::PathSegment& profile, StepState& st);
    bool StepFunction(const orvia::paths::PathSegment& s, const orvia::paths::PathSegment& profile, StepState& st);
    bool StepArc(const orvia::paths::PathSegment& s, const orvia::paths::PathSegment& profile, StepState& st);
    // The first position of a segment, from a fresh state at its Start.
    orvia::paths::PathSample FirstPosition(const orvia::paths::PathSegment& s,
                                           const orvia::paths::PathSegment& profile);

    std::vector<orvia::paths::PathSegment> m_segments;
    std::vector<orvia::paths::PathSegment> m_profiles;
    std::vector<orvia::paths::PathSample> m_samples;
    int32_t m_plane = kPlaneUndecided;
    int32_t m_sampleCount = 0;
    bool m_capped = false;
};
