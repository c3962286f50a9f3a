#include "objects2d/flipbook/FlipbookProgress.h"

#include "objects2d/ports/LoadProgress.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

CFlipbookProgress::CFlipbookProgress(int64_t total, const QString& text)
    : m_progress(Service<ILoadProgress>()), m_total(total)
{
    if (m_progress && !text.isEmpty())
        m_progress->BeginLoad(text);
}

CFlipbookProgress::~CFlipbookProgress()
{
    if (m_progress)
        m_progress->EndProgress();
}

void CFlipbookProgress::Step(int64_t done)
{
    if (!m_progress || m_total <= 0)
        return;
    const auto position = static_cast<int32_t>(10 * done / m_total);
    if (position == m_lastPosition)
        return;
    m_lastPosition = position;
    m_progress->SendProgress(position);
}

} // namespace orvia
