#include "ui/effectdialogs/PathEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orvia::ui {

namespace {

constexpr double kPointMark = 4.0;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

Variant PathEditorSegment::Get(const char* member) const
{
    const float values[] = {xCenter, yCenter, radius, aspect, spiral, start, end, headExtent, tailExtent, rotation};
    if (std::strcmp(member, kPathSegmentMembers[0]) == 0) {
        return Variant::FromI4(kind);
    }
    for (size_t i = 1; i < kPathSegmentMembers.size(); ++i) {
        if (std::strcmp(member, kPathSegmentMembers[i]) == 0) {
            return Variant::FromR4(values[i - 1]);
        }
    }
    return {};
}

CPathEditor::CPathEditor(QWidget* parent, QSize extent) : QWidget(parent), m_extent(extent)
{
    setMinimumSize(180, 120);
    setMouseTracking(false);
}

bool CPathEditor::GetSegment(int32_t index, PathEditorSegment* segment) const
{
    if (index < 0 || index >= GetSegmentCount() || !segment) {
        return false;
    }
    *segment = m_segments[static_cast<size_t>(index)];
    return true;
}

bool CPathEditor::AddArc(float x, float y, float radius, float aspect, float spiral, float start, float end)
{
    PathEditorSegment s;
    s.kind = PathEditorSegment::kArc;
    s.xCenter = x;
    s.yCenter = y;
    s.radius = radius;
    s.aspect = aspect;
    s.spiral = spiral;
    s.start = start;
    s.end = end;
    m_segments.push_back(s);
    update();
    return true;
}

bool CPathEditor::AddPoint(float x, float y, float headExtent, float tailExtent, float rotation)
{
    PathEditorSegment s;
    s.kind = PathEditorSegment::kPoint;
    s.xCenter = x;
    s.yCenter = y;
    s.headExtent = headExtent;
    s.tailExtent = tailExtent;
    s.rotation = rotation;
    m_segments.push_back(s);
    update();
    return true;
}

void CPathEditor::RemoveLast()
{
    if (!m_segments.empty()) {
        m_segments.pop_back();
        update();
    }
}

void CPathEditor::Clear()
{
    m_segments.clear();
    update();
}

double CPathEditor::Scale() const
{
    const double sx = width() / static_cast<double>(std::max(1, m_extent.width()));
    const double sy = height() / static_cast<double>(std::max(1, m_extent.height()));
    return std::max(1e-6, std::min(sx, sy));
}

QPointF CPathEditor::ToPath(QPointF widget) const
{
    const double s = Scale();
    return {widget.x() / s, widget.y() / s};
}

QPointF CPathEditor::ToWidget(QPointF path) const
{
    const double s = Scale();
    return {path.x() * s, path.y() * s};
}

void CPathEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(24, 24, 32));
    const double s = Scale();
    painter.setPen(QColor(80, 80, 100));
    painter.drawRect(QRectF(QPointF(0, 0), QSizeF(m_extent) * s));
    QPainterPath path;
    bool started = false;
    auto to = [&](QPointF p) {
        if (!started) {
            path.moveTo(p);
            started = true;
        } else {
            path.lineTo(p);
        }
    };
    for (const PathEditorSegment& seg : m_segments) {
        if (seg.kind == PathEditorSegment::kArc) {
            const double sweep = seg.end - seg.start;
            const int steps = std::clamp(static_cast<int>(std::fabs(sweep) / 3.0), 2, 720);
            for (int i = 0; i <= steps; ++i) {
                const double a = seg.start + sweep * i / steps;
                const double r = seg.radius + seg.spiral * i / steps;
                to(ToWidget({seg.xCenter + r * std::cos(Radians(a)), seg.yCenter + r * std::sin(Radians(a)) * seg.aspect}));
            }
        } else {
            const QPointF at = ToWidget({seg.xCenter, seg.yCenter});
            to(at);
            painter.setPen(QColor(240, 200, 60));
            painter.drawEllipse(at, kPointMark, kPointMark);
            const double d = Radians(seg.rotation);
            const QPointF head = ToWidget(
                {seg.xCenter + seg.headExtent * std::cos(d), seg.yCenter + seg.headExtent * std::sin(d)});
            painter.drawLine(at, head);
        }
    }
    painter.setPen(QPen(QColor(255, 255, 255), 1.8));
    painter.drawPath(path);
}

void CPathEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        RemoveLast();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressAt = ToPath(event->position());
    m_dragging = true;
    if (m_tool == Tool::Arc) {
        AddArc(static_cast<float>(m_pressAt.x()), static_cast<float>(m_pressAt.y()), 1.0f, 1.0f, 0.0f, 0.0f, 360.0f);
    } else {
        AddPoint(static_cast<float>(m_pressAt.x()), static_cast<float>(m_pressAt.y()), 0.0f, 0.0f, 0.0f);
    }
}

void CPathEditor::Shape(QPointF from, QPointF to)
{
    if (m_segments.empty()) {
        return;
    }
    PathEditorSegment& seg = m_segments.back();
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    const double angle = Degrees(std::atan2(dy, dx));
    if (seg.kind == PathEditorSegment::kArc) {
        seg.radius = static_cast<float>(std::max(1.0, length));
        seg.start = static_cast<float>(angle);
        seg.end = static_cast<float>(angle + 360.0);
    } else {
        seg.rotation = static_cast<float>(angle);
        seg.headExtent = static_cast<float>(length);
        seg.tailExtent = static_cast<float>(length);
    }
    update();
}

void CPathEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        Shape(m_pressAt, ToPath(event->position()));
    }
}

void CPathEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        Shape(m_pressAt, ToPath(event->position()));
        m_dragging = false;
    }
}

} // namespace orvia::ui
