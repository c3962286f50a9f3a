#include "output/playout/OwnPlayContext.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <utility>

namespace orvia {

COwnPlayContext::COwnPlayContext(std::string kind) : m_kind(std::move(kind)) {}

COwnPlayContext::~COwnPlayContext() = default;

bool COwnPlayContext::Begin(int32_t number, int32_t width, int32_t height)
{
    if (EglContext::Current() || !EglContext::Root() || width <= 0 || height <= 0)
        return false;
    if (m_context && (m_context->Width() != width || m_context->Height() != height))
        m_context.reset();
    if (!m_context) {
        EglContextOptions options;
        options.name = m_kind + " FB" + std::to_string(number);
        std::string error;
        m_context = EglContext::Create(width, height, options, &error);
        if (!m_context) {
            CLogger::Instance().Log(7, "Output", "FB%d (%s) has no render context to play in: %s", number,
                                    m_kind.c_str(), error.c_str());
            return false;
        }
    }
    if (!m_context->MakeCurrent())
        return false;
    glViewport(0, 0, width, height);
    return true;
}

void COwnPlayContext::End()
{
    if (IsCurrent())
        m_context->DoneCurrent();
}

bool COwnPlayContext::IsCurrent() const
{
    return m_context && EglContext::Current() == m_context.get();
}

} // namespace orvia
