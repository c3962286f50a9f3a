#include "views/timeline/TimeSlider.h"

#include "views/ports/TimelineDialogs.h"
#include "views/timeline/TimelineCommandIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QToolTip>

#include <cmath>

namespace orvia::timeline {

namespace {

constexpr int kSliderMinuteMarkTop = 15;
constexpr int kSliderMinuteMarkHeight = 10;
constexpr int kSliderSecondMarkTop = 19;
constexpr int kSliderSecondMarkHeight = 6;
constexpr int kSliderFrameMarkTop = 21;
constexpr int kSliderFrameMarkHeight = 4;
constexpr int kSliderLabelHeight = 15;
constexpr int kSliderLabelPixels = 9;
constexpr int kSliderMarkerHalf = 5;
constexpr int kSliderMarkerDepth = 5;
const QColor kSliderMarkerColour(0x00, 0xF0, 0x00);
constexpr float kSliderZoomTolerance = 0.0001f;

bool SliderZoomIs(float zoom, float level)
{
    return std::abs(zoom - level) < kSliderZoomTolerance;
}

} // namespace

CTimeSlider::CTimeSlider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_axis.SetFrameRate(CTimeAxis::kDefaultFrameRate);
}

void CTimeSlider::SetFrameRate(float framesPerSecond)
{
    m_axis.SetFrameRate(framesPerSecond);
    update();
}

void CTimeSlider::SetPosition(int32_t frame)
{
    m_axis.SetPosition(frame);
    UpdateLabel();
    setToolTip(m_label);
    update();
}

void CTimeSlider::UpdateLabel()
{
    m_label = QString::fromStdString(m_axis.TimeCodeText(m_axis.Position()));
}

void CTimeSlider::SetCurrentFrame(int32_t frame, bool dragging)
{
    if (m_host.setCurrentFrame)
        m_host.setCurrentFrame(frame, dragging);
}

// The frame under x (the nearer tick, biased right by a frame's width less
// a pixel, so that a click on a frame's span takes that frame).
void CTimeSlider::SetFrameFromPoint(int x, bool dragging)
{
    const int biased = x + static_cast<int>(m_axis.Zoom()) - 1;
    const int32_t frame = std::max(0, m_axis.PixelToFrame(biased));
    SetCurrentFrame(frame, dragging);
    m_axis.AutoScroll(m_axis.Position(), 1, true);
    update();
}

void CTimeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    UpdateLabel();
    m_dragging = true;
    SetFrameFromPoint(event->position().toPoint().x(), true);
}

void CTimeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_dragging = true;
    SetFrameFromPoint(event->position().toPoint().x(), true);
    UpdateLabel();
    QToolTip::showText(event->globalPosition().toPoint(), m_label, this);
}

void CTimeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    SetFrameFromPoint(event->position().toPoint().x(), false);
}

void CTimeSlider::wheelEvent(QWheelEvent* event)
{
    const int32_t current = m_host.currentFrame ? m_host.currentFrame() : m_axis.Position();
    const int32_t step = event->angleDelta().y() > 0 ? -1 : 1;
    SetCurrentFrame(std::max(0, current + step), false);
    m_axis.AutoScroll(m_axis.Position(), 1, true);
    update();
    event->accept();
}

void CTimeSlider::keyPressEvent(QKeyEvent* event)
{
    const int32_t current = m_host.currentFrame ? m_host.currentFrame() : m_axis.Position();
    if (event->key() == Qt::Key_Left) {
        SetCurrentFrame(std::max(0, current - 1), false);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        SetCurrentFrame(current + 1, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CTimeSlider::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const auto add = [&menu, this](uint32_t id, const QString& text, bool checked) {
        QAction* action = menu.addAction(text);
        action->setData(id);
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    const bool fit = m_axis.IsZoomedToAnimationLength();
    const float zoom = m_axis.Zoom();
    add(kCmdModifyAnimationLength, QStringLiteral("&Modify Animation Length"), false);
    menu.addSeparator();
    add(kCmdZoom2x, QStringLiteral("Zoom Timeline &2x"), !fit && SliderZoomIs(zoom, 4.0f));
    add(kCmdZoom4x, QStringLiteral("Zoom Timeline &4x"), !fit && SliderZoomIs(zoom, 8.0f));
    add(kCmdZoom8x, QStringLiteral("Zoom Timeline &8x"), !fit && SliderZoomIs(zoom, 16.0f));
    add(kCmdResetZoom, QStringLiteral("&Reset Zoom"), false);
    add(kCmdZoomToAnimationLength, QStringLiteral("Zoom to Animation Length"), fit);
    menu.exec(event->globalPos());
}

bool CTimeSlider::OnCommand(uint32_t command)
{
    switch (command) {
    case kCmdZoom2x:
        m_axis.SetZoomLevel(4.0f);
        break;
    case kCmdZoom4x:
        m_axis.SetZoomLevel(8.0f);
        break;
    case kCmdZoom8x:
        m_axis.SetZoomLevel(16.0f);
        break;
    case kCmdResetZoom:
        m_axis.SetZoomLevel(CTimeAxis::kNormalZoom);
        break;
    case kCmdZoomIn:
        if (!m_axis.ZoomIn())
            return true;
        break;
    case kCmdZoomOut:
        if (!m_axis.ZoomOut())
            return true;
        break;
    case kCmdZoomToAnimationLength:
        ZoomToAnimationLength();
        return true;
    case kCmdModifyAnimationLength:
        if (orvia::views::RunModifyAnimationLength() && m_axis.IsZoomedToAnimationLength())
            ZoomToAnimationLength();
        return true;
    default:
        return false;
    }
    ZoomChanged();
    return true;
}

void CTimeSlider::ZoomToAnimationLength()
{
    const int32_t end = m_host.maxEndFrame ? m_host.maxEndFrame() : 0;
    const int32_t current = m_host.currentFrame ? m_host.currentFrame() : 0;
    m_axis.ZoomToAnimationLength(end, current);
    ZoomChanged();
}

void CTimeSlider::ZoomChanged()
{
    if (m_host.rangeChanged)
        m_host.rangeChanged();
    update();
}

void CTimeSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_axis.Resize(width()))
        ZoomToAnimationLength();
    else
        ZoomChanged();
}

void CTimeSlider::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kSliderLabelPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const RulerMark& mark : m_axis.RulerMarks()) {
        switch (mark.kind) {
        case RulerMark::Kind::Minute:
            painter.fillRect(mark.x, kSliderMinuteMarkTop, 1, kSliderMinuteMarkHeight, Qt::black);
            break;
        case RulerMark::Kind::Second:
            painter.fillRect(mark.x, kSliderSecondMarkTop, 1, kSliderSecondMarkHeight, Qt::black);
            break;
        case RulerMark::Kind::Frame:
            painter.fillRect(mark.x, kSliderFrameMarkTop, 1, kSliderFrameMarkHeight, Qt::black);
            break;
        }
        if (mark.labelled) {
            const QRect box(mark.x - 40, 0, 84, kSliderLabelHeight);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::fromStdString(m_axis.TimeCodeText(mark.frame)));
        }
    }
    const int32_t at = m_axis.FrameToPixel(m_axis.Position());
    if (at < 0)
        return;
    const QPolygon marker({QPoint(at - kSliderMarkerHalf, 0), QPoint(at + kSliderMarkerHalf, 0),
                           QPoint(at, kSliderMarkerDepth)});
    painter.setBrush(kSliderMarkerColour);
    painter.setPen(Qt::black);
    painter.drawPolygon(marker);
}

} // namespace orvia::timeline
