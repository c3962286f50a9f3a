#include "touch/layers/OverlayCalibrator.h"

#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace orvia::touch {

namespace {

constexpr std::array<const char*, COverlayCalibrator::kCornerCount> kCalibrationCornerNames{
    "Top Left", "Top Right", "Bottom Left", "Bottom Right"};

QString CornerValueName(int32_t frameBuffer, int32_t corner, char axis)
{
    return QStringLiteral("Touch FB %1 %2 %3").arg(frameBuffer).arg(COverlayCalibrator::CornerName(corner)).arg(axis);
}

const QString& CalibrationSection()
{
    static const QString section = QStringLiteral("Preferences");
    return section;
}

} // namespace

QString COverlayCalibrator::CornerName(int32_t corner)
{
    if (corner < 0 || corner >= kCornerCount)
        return {};
    return QString::fromLatin1(kCalibrationCornerNames[static_cast<size_t>(corner)]);
}

QPointF COverlayCalibrator::MapPoint(float x, float y) const
{
    std::lock_guard lock(m_cornersLock);
    const QPointF raw(x, y);
    for (const QPointF& corner : m_corners) {
        if (corner.x() == kUnset || corner.y() == kUnset)
            return raw;
    }
    double minX = m_corners[0].x(), maxX = minX, minY = m_corners[0].y(), maxY = minY;
    for (const QPointF& corner : m_corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    // Corners that span no width or height calibrate nothing.
    if (maxX == minX || maxY == minY)
        return raw;
    return {static_cast<float>((x - minX) / (maxX - minX)), static_cast<float>((y - minY) / (maxY - minY))};
}

bool COverlayCalibrator::SetCorner(int32_t corner, float x, float y)
{
    if (corner < 0 || corner >= kCornerCount)
        return false;
    std::lock_guard lock(m_cornersLock);
    m_corners[static_cast<size_t>(corner)] = QPointF(x, y);
    return true;
}

bool COverlayCalibrator::GetCorner(int32_t corner, float* x, float* y) const
{
    if (corner < 0 || corner >= kCornerCount)
        return false;
    std::lock_guard lock(m_cornersLock);
    *x = static_cast<float>(m_corners[static_cast<size_t>(corner)].x());
    *y = static_cast<float>(m_corners[static_cast<size_t>(corner)].y());
    return true;
}

bool COverlayCalibrator::SetRect(float left, float right, float top, float bottom)
{
    std::lock_guard lock(m_cornersLock);
    m_corners = {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)};
    return true;
}

std::array<float, 4> COverlayCalibrator::GetRect() const
{
    std::lock_guard lock(m_cornersLock);
    double minX = m_corners[0].x(), maxX = minX, minY = m_corners[0].y(), maxY = minY;
    for (const QPointF& corner : m_corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    return {static_cast<float>(minX), static_cast<float>(maxX), static_cast<float>(maxY), static_cast<float>(minY)};
}

void COverlayCalibrator::LoadCalibration(int32_t frameBuffer)
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString unset = QStringLiteral("-1");
    for (int32_t corner = 0; corner < kCornerCount; ++corner) {
        // Read as atof does: text that is no number reads as 0.
        const float x = store.GetProfileString(CalibrationSection(), CornerValueName(frameBuffer, corner, 'X'), unset)
                            .toFloat();
        const float y = store.GetProfileString(CalibrationSection(), CornerValueName(frameBuffer, corner, 'Y'), unset)
                            .toFloat();
        SetCorner(corner, x, y);
    }
}

void COverlayCalibrator::SaveCalibration(int32_t frameBuffer) const
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (int32_t corner = 0; corner < kCornerCount; ++corner) {
        float x = kUnset;
        float y = kUnset;
        GetCorner(corner, &x, &y);
        store.WriteProfileString(CalibrationSection(), CornerValueName(frameBuffer, corner, 'X'),
                                 QString::asprintf("%f", static_cast<double>(x)));
        store.WriteProfileString(CalibrationSection(), CornerValueName(frameBuffer, corner, 'Y'),
                                 QString::asprintf("%f", static_cast<double>(y)));
    }
}

void COverlayCalibrator::SetCaptureTarget(const CaptureTarget* target)
{
    std::lock_guard lock(m_cornersLock);
    m_target = target;
}

bool COverlayCalibrator::HasCaptureTarget() const
{
    std::lock_guard lock(m_cornersLock);
    return m_target != nullptr;
}

int32_t COverlayCalibrator::SelectedCorner() const
{
    std::lock_guard lock(m_cornersLock);
    return m_target && m_target->selectedCorner ? m_target->selectedCorner() : -1;
}

bool COverlayCalibrator::CapturePoint(float x, float y)
{
    // Under the lock, so that a dialog that clears its target is never told
    // afterwards: the notice only posts to the dialog's thread.
    std::lock_guard lock(m_cornersLock);
    if (!m_target)
        return false;
    const int32_t corner = m_target->selectedCorner ? m_target->selectedCorner() : -1;
    if (corner >= 0 && corner < kCornerCount)
        m_corners[static_cast<size_t>(corner)] = QPointF(x, y);
    if (m_target->captured)
        m_target->captured();
    return true;
}

} // namespace orvia::touch
