#pragma once

// CPathEditor: the path editor of the "Spline Editor": a canvas on which the
// operator draws a path of arcs and points with the mouse, and the four
// members the dialog calls (ids 1 to 4 of kPathEditorMembers):
// GetSegmentCount, GetSegment, AddArc, AddPoint. Each segment answers the
// eleven members of kPathSegmentMembers by name ("Kind" as VT_I4, the others
// as VT_R4); the kinds are 4 (an arc) and 2 (a point).
//
// Drawing: in point mode a press puts a point and dragging sets its
// direction and both handle extents; in arc mode a press puts the centre and
// dragging sets the radius of a full circle, starting at the press angle.
// The right button removes the last segment. The canvas shows the path
// in the window's pixels (x right, y down, 0 at the top left, as the
// window lays its text out), scaled to fit.

#include "platform/dispatch/Variant.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::ui {

struct PathMember
{
    int32_t id;
    const char* name;
};

// The control's members, by dispatch id.
inline constexpr std::array<PathMember, 4> kPathEditorMembers = {{
    {1, "GetSegmentCount"},
    {2, "GetSegment"},
    {3, "AddArc"},
    {4, "AddPoint"},
}};
// A segment's members, in the order the dialog looks them up.
inline constexpr std::array<const char*, 11> kPathSegmentMembers = {
    "Kind", "XCenter", "YCenter", "Radius", "Aspect", "Spiral", "Start", "End", "HeadExtent", "TailExtent", "Rotation",
};

// One segment of the control.
struct PathEditorSegment
{
    static constexpr int32_t kArc = 4;
    static constexpr int32_t kPoint = 2;

    int32_t kind = kPoint;
    float xCenter = 0.0f;
    float yCenter = 0.0f;
    float radius = 0.0f;
    float aspect = 1.0f;
    float spiral = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float headExtent = 0.0f;
    float tailExtent = 0.0f;
    float rotation = 0.0f;

    // A member by its name; VT_EMPTY for a name the segment has not.
    Variant Get(const char* member) const;
};

class CPathEditor : public QWidget
{
public:
    enum class Tool
    {
        Point,
        Arc,
    };

    // `extent`: the output's size in pixels that the canvas shows.
    explicit CPathEditor(QWidget* parent = nullptr, QSize extent = {720, 486});

    int32_t GetSegmentCount() const { return static_cast<int32_t>(m_segments.size()); }
    // False outside the list.
    bool GetSegment(int32_t index, PathEditorSegment* segment) const;
    bool AddArc(float x, float y, float radius, float aspect, float spiral, float start, float end);
    bool AddPoint(float x, float y, float headExtent, float tailExtent, float rotation);
    void RemoveLast();
    void Clear();

    void SetTool(Tool tool) { m_tool = tool; }
    Tool GetTool() const { return m_tool; }
    QSize sizeHint() const override { return {360, 243}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Widget position <-> output pixels.
    QPointF ToPath(QPointF widget) const;
    QPointF ToWidget(QPointF path) const;
    double Scale() const;
    void Shape(QPointF from, QPointF to);

    std::vector<PathEditorSegment> m_segments;
    Tool m_tool = Tool::Point;
    QSize m_extent;
    bool m_dragging = false;
    QPointF m_pressAt;
};

} // namespace orvia::ui
