#include "effects/image/ImageEffectProgress.h"

#include "objects2d/ports/LoadProgress.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

namespace orvia {

CImageEffectProgress::CImageEffectProgress(int32_t total, const QString& nodeName)
    : m_progress(UiThread::IsUiThread() ? Service<ILoadProgress>() : nullptr), m_total(total)
{
    if (m_progress)
        m_progress->BeginLoad(StatusText(nodeName));
}

CImageEffectProgress::~CImageEffectProgress()
{
    if (m_progress)
        m_progress->EndProgress();
}

QString CImageEffectProgress::StatusText(const QString& nodeName)
{
    const QString text = QStringLiteral("Preparing Image Effect");
    return nodeName.isEmpty() ? text : QStringLiteral("%1 for %2").arg(text, nodeName);
}

void CImageEffectProgress::Step(int32_t done)
{
    if (!m_progress || m_total <= 0)
        return;
    const auto position = static_cast<int32_t>(int64_t{kRange} * done / m_total);
    if (position == m_lastPosition)
        return;
    m_lastPosition = position;
    m_progress->SendProgress(position);
}

} // namespace orvia
