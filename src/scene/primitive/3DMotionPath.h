#pragma once

// C3DMotionPath: a node's motion path, one segment per interval between
// successive position keys. The record carries each segment's kind, its two
// tangent handles, its two broken-side flags and its two ease fractions.
// The key points (each segment's start and end positions and frames) follow
// from the position keys: Build takes them from the transformation and
// moves each tangent handle with its key point.
//
// Editing: one handle of the path is selected at a time: a key point
// (index 0 to the segment count), a tangent handle or a secondary tangent
// handle (index 2 x segment + side, side 0 leaving the segment's start
// point, 1 entering its end point), or one of the samples (by its point
// number, below). A secondary handle lies on the line from its key point to
// its tangent handle, at the side's ease fraction.
//
// Samples: Build gives each segment one point per frame from its start to
// its end frame; while the path is in step with the position keys the
// node's evaluation takes its position from them (PositionAtFrame). Point
// numbers run over the whole path: the first segment's samples 0 to n-1,
// then its P1 (n), P2 (n+1), T0 (n+2) and T1 (n+3); each later segment
// starts at the previous one's base + n + 3, its shared first sample not
// numbered again, so that its sample j (j >= 1) is base + j.
//
// Record (little-endian): WORD schema (2 when stored); DWORD segment count;
// per segment: DWORD kind, P1 as three floats, P2 as three floats, DWORD
// start dash flag, DWORD end dash flag (each read as set when above 0),
// float e1, and float e2 only when the schema is above 1.

#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CNode;
class CPrimitive;
class CTransformation;

class C3DMotionPath : public CObject
{
public:
    static constexpr uint16_t kSchema = 2;

    using Point = std::array<float, 3>;

    static constexpr int32_t kLinear = 0;
    static constexpr int32_t kSpline = 1; // a tangent segment: its handles shape it
    static constexpr int32_t kJump = 2;
    // A segment with fewer samples than this is always linear.
    static constexpr int32_t kMinCurvedSamples = 3;

    struct Segment
    {
        int32_t kind = kLinear;
        Point handle1{}; // leaves the start point
        Point handle2{}; // enters the end point
        // The start side's and the end side's tangents are broken: a moved
        // handle does not turn the neighbour's handle through the key point.
        bool dashStart = false;
        bool dashEnd = false;
        float ease1 = 0.5f;
        float ease2 = 0.5f;
        // The key points at the last Build (absolute frames; -1 before one).
        Point start{};
        int32_t startFrame = -1;
        Point end{};
        int32_t endFrame = -1;
        // One point per frame from startFrame to endFrame, or per field in
        // field mode (`fields`: twice as many steps) (made by Build, never
        // stored).
        bool fields = false;
        std::vector<Point> samples;

        bool operator==(const Segment&) const = default;
    };

    enum class HandleKind
    {
        None,
        KeyPoint,
        Tangent,
        SecondaryTangent,
        Sample, // the index is the sample's point number
    };

    explicit C3DMotionPath(CPrimitive* owner);
    C3DMotionPath(const C3DMotionPath&) = default;

    void Serialize(CArchive& ar) override;

    CPrimitive* GetOwner() const { return m_owner; }
    const std::vector<Segment>& GetSegments() const { return m_segments; }
    int32_t GetSegmentCount() const { return static_cast<int32_t>(m_segments.size()); }
    void AddSegment(const Segment& segment) { m_segments.push_back(segment); }
    // The segments as a whole (an undo puts them back).
    // Segments with key points are sampled again.
    void SetSegments(std::vector<Segment> segments);
    // Brings the path in step with the transformation's position keys after
    // they changed (a resize, a key edit): one segment for each interval
    // between successive key frames of XPosition, YPosition and ZPosition,
    // its key points the positions there. The segments that still have an
    // interval keep their shape, their handles moved by as much as their
    // key points moved; new ones are linear, their handles 0.3 below the
    // start point and 0.3 above the end point. With no handle selected
    // afterwards the owner's path editing ends. A selected handle that no longer exists is let go. The
    // number of segments.
    // In field mode every segment has a sample per field, twice as many
    // steps as frames: the node's evaluation by fields reads them.
    int32_t Build(const CTransformation& transformation, bool fieldMode = false);
    bool IsFieldMode() const { return m_fieldMode; }
    // The output the owner is drawn on plays field by field: the path is
    // built in field mode for it.
    bool OwnerPlaysFields() const;

    // A Build has given the segments their key points.
    bool HasKeyPoints() const { return !m_segments.empty() && m_segments.front().startFrame >= 0; }

    // ---- the selected handle ----
    int32_t GetKeyPointCount() const { return m_segments.empty() ? 0 : GetSegmentCount() + 1; }
    HandleKind GetSelectedKind() const { return m_selectedKind; }
    int32_t GetSelectedIndex() const { return m_selectedIndex; }
    // Selects a handle; false (and nothing selected) when the path has no
    // such handle.
    bool SelectHandle(HandleKind kind, int32_t index);
    void ClearSelectedHandle() { SelectHandle(HandleKind::None, -1); }
    // The selected handle's position, or none.
    std::optional<Point> GetSelectedHandle() const;
    // The segment the selected handle belongs to (a key point: the one it
    // starts, the last one for the last point), and its side; -1 without one.
    int32_t GetSelectedSegment() const;
    int32_t GetSelectedSide() const;
    // The frame of the selected key point; -1 when a key point is not selected.
    int32_t GetSelectedKeyFrame() const;
    // The handle display (the editor's tangent and secondary handles).
    bool GetShowHandles() const { return m_showHandles; }
    void SetShowHandles(bool show) { m_showHandles = show; }

    // ---- edits of the selected handle ----
    // A key point takes the position; the segments that meet at it move
    // their ends, and their handles with them.
    void MoveSelectedKeyPoint(const Point& at);
    // Every key point and handle moves by the offset.
    void Translate(const Point& offset);
    // A tangent handle takes the position; unless that side is broken, the
    // neighbouring tangent segment's handle turns with it through the
    // shared key point. Nothing without a selected tangent handle.
    void MoveSelectedTangent(const Point& at);
    // A secondary handle slides along its line: the position is projected
    // onto the line from its key point to its tangent handle, kept between
    // the two, and the side's ease fraction follows. Nothing without a
    // selected secondary handle.
    void MoveSelectedSecondary(const Point& at);
    // The key point and tangent handle that bound a secondary handle's line.
    Point SecondaryLineStart(int32_t segment, int32_t side) const;
    Point SecondaryLineEnd(int32_t segment, int32_t side) const;
    // Where a secondary handle lies.
    Point SecondaryHandleAt(int32_t segment, int32_t side) const;
    Point KeyPointAt(int32_t index) const;

    // ---- samples and point numbers ----
    // The segment's samples from its kind, key points, handles and ease
    // fractions: linear (a trapezoidal speed profile), spline (the cubic
    // through P0, P1, P2, P3, its parameter spaced by e1) or jump.
    static void ComputeSamples(Segment& segment);
    // The point number of a segment's first sample (the shared one of a
    // later segment is the previous segment's last).
    int32_t SegmentPointBase(int32_t segment) const;
    // The segment and sample a point number names; false for a handle or a
    // number outside the path.
    bool SampleOfPoint(int32_t point, int32_t* segment, int32_t* sample) const;
    // The point number of the sample at an absolute frame; -1 outside the
    // path. A frame where two segments meet is the earlier one's last sample.
    int32_t PointIndexAtFrame(int32_t frame) const;
    // The sample at an absolute frame, the last one past the path's end;
    // none before its start or without samples.
    std::optional<Point> SampleAtFrame(int32_t frame) const;
    // The position the path gives a node at an absolute frame, the frame
    // kept within the path's span; none without samples.
    // In field mode `laterField` (0 or 1) picks the frame's second field.
    std::optional<Point> PositionAtFrame(int32_t frame, int32_t laterField = 0) const;
    // The frame of the selected sample or key point; -1 for a handle or
    // nothing.
    int32_t GetSelectedFrame() const;
    // The position keys are those the last Build went through (their frames
    // and values): the samples may drive the node.
    bool IsInStepWith(const CTransformation& transformation) const;

    // ---- point edits ----
    // Splits the selected sample's segment at its frame: the new segment
    // takes the old one's end, kind, end handle and end dash flag; the two
    // meet at the sample with fresh handles 0.3 below and above it. The key
    // node gets position keys at the frame for each coordinate where the
    // sample differs from the segment's start, then the path is built
    // again. False (nothing changed) without a selected inner sample.
    bool InsertPointAtSelection(CNode& keyNode);
    // Removes the selected key point from the path: the two segments that
    // meet there become one (the earlier one takes the later one's end,
    // end handle, end ease and end dash flag); the first and the last point
    // drop their segment. The merged segment is sampled again. False when
    // no key point is selected.
    bool RemoveSelectedPoint();
    // The side's ease fraction after its ease point moved to `at`: the
    // distance from the key point to `at` over the distance from the key
    // point to the side's handle, kept within 0 and 1.
    void UpdateEaseFromPoint(int32_t segment, int32_t side, const Point& at);

private:
    void Store(CArchive& ar) const;
    void StampKeys(const CTransformation& transformation);
    void Load(CArchive& ar);
    Point& TangentOf(int32_t segment, int32_t side);
    const Point& TangentOf(int32_t segment, int32_t side) const;

    CPrimitive* m_owner; // not owned
    std::vector<Segment> m_segments;
    HandleKind m_selectedKind = HandleKind::None;
    int32_t m_selectedIndex = -1;
    bool m_showHandles = true;
    bool m_fieldMode = false;
    // The position keys (start, then per axis its key frames and values)
    // the last Build went through.
    std::vector<double> m_builtKeys;
};
