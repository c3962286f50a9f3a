#include "output/compositor/PassTarget.h"

#include <QString>

namespace orvia {

CFrameBufferObject* CPassTarget::Ensure(int32_t bufferNumber, int32_t width, int32_t height)
{
    // Kept on the context that made it only (frame-buffer objects are per context).
    if (m_target && m_target->IsValid() && m_target->HasSize(width, height) && m_target->IsOnCurrentContext())
        return m_target.get();
    m_target.reset();
    auto target = std::make_unique<CFrameBufferObject>(QStringLiteral("Offscreen FB%1").arg(bufferNumber));
    if (!target->CreateWithSize(width, height, CFrameBufferObject::kCanvasFlags))
        return nullptr;
    m_target = std::move(target);
    return m_target.get();
}

} // namespace orvia
