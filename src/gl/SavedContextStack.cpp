#include "gl/SavedContextStack.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"

#include <iterator>

void CSavedContextStack::Save()
{
    orvia::EglContext* current = orvia::EglContext::Current();
    std::lock_guard lock(m_lock);
    m_entries.push_back({std::this_thread::get_id(), current, current ? current->Id() : 0});
}

bool CSavedContextStack::Restore()
{
    Entry saved{};
    {
        std::lock_guard lock(m_lock);
        const std::thread::id self = std::this_thread::get_id();
        auto last = m_entries.rbegin();
        while (last != m_entries.rend() && last->thread != self)
            ++last;
        if (last == m_entries.rend())
            return false;
        saved = *last;
        m_entries.erase(std::next(last).base());
    }
    if (saved.context && !orvia::EglContext::IsLive(saved.contextId)) {
        CLogger::Instance().Log(7, "FB", "The saved render context is gone; nothing made current");
        return false;
    }
    if (static_cast<void*>(orvia::EglContext::Current()) == saved.context)
        return true;
    return GL(ContextTypeWin)->MakeCurrent(saved.context, nullptr);
}

int32_t CSavedContextStack::Count() const
{
    std::lock_guard lock(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    int32_t count = 0;
    for (const Entry& entry : m_entries)
        count += entry.thread == self ? 1 : 0;
    return count;
}
