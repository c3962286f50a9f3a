#include "platform/egl/GLDeletionQueue.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"


namespace orvia {

namespace {

constexpr const char* kChannel = "GL";

// Calls a loaded entry point; false when the driver has none.
template <typename Function, typename... Args>
bool CallIfLoaded(Function function, Args... args)
{
    if (!function) {
        return false;
    }
    function(args...);
    return true;
}

} // namespace

GLDeletionQueue* GLDeletionQueue::MakeProcessDefault()
{
    // Never destroyed: contexts and threads may release objects while the
    // process ends.
    return new GLDeletionQueue();
}

bool GLDeletionQueue::IsPerContext(GLObjectKind kind)
{
    return kind == GLObjectKind::Framebuffer || kind == GLObjectKind::VertexArray;
}

const char* GLDeletionQueue::KindName(GLObjectKind kind)
{
    switch (kind) {
    case GLObjectKind::Texture: return "texture";
    case GLObjectKind::Buffer: return "buffer";
    case GLObjectKind::Renderbuffer: return "renderbuffer";
    case GLObjectKind::DisplayLists: return "display lists";
    case GLObjectKind::Program: return "program";
    case GLObjectKind::Shader: return "shader";
    case GLObjectKind::Framebuffer: return "framebuffer";
    case GLObjectKind::VertexArray: return "vertex array";
    }
    return "object";
}

GLReleaseResult GLDeletionQueue::Release(GLObjectKind kind, GLuint name, GLsizei count, uint64_t owner)
{
    if (name == 0 || count <= 0) {
        return GLReleaseResult::Deleted;
    }
    const Entry entry{kind, name, count, IsPerContext(kind) ? owner : 0};
    if (IsPerContext(kind)) {
        if (owner == 0) {
            CLogger::Instance().Log(15, kChannel, "GL %s %u released without the context that made it",
                                    KindName(kind), name);
            return GLReleaseResult::Refused;
        }
        if (!EglContext::IsLive(owner)) {
            return GLReleaseResult::Deleted;   // it went with its context
        }
    }
    const EglContext* current = EglContext::Current();
    if (MayDelete(entry, current ? current->Id() : 0)) {
        DeleteNow(entry);
        return GLReleaseResult::Deleted;
    }
    Enqueue(entry);
    // The owner may have been destroyed between the check above and the
    // enqueue; ForgetContext ran before the entry arrived then.
    if (entry.owner != 0 && !EglContext::IsLive(entry.owner)) {
        ForgetContext(entry.owner);
    }
    return GLReleaseResult::Queued;
}

void GLDeletionQueue::Enqueue(const Entry& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
    m_pending.store(m_entries.size(), std::memory_order_release);
}

bool GLDeletionQueue::MayDelete(const Entry& entry, uint64_t current)
{
    if (current == 0) {
        return false;
    }
    return entry.owner == 0 || entry.owner == current;
}

size_t GLDeletionQueue::Drain()
{
    if (Pending() == 0) {
        return 0;
    }
    const EglContext* current = EglContext::Current();
    if (!current) {
        return 0;
    }
    std::vector<Entry> mine;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto kept = m_entries.begin();
        for (const Entry& entry : m_entries) {
            if (MayDelete(entry, current->Id())) {
                mine.push_back(entry);
            } else {
                *kept++ = entry;
            }
        }
        m_entries.erase(kept, m_entries.end());
        m_pending.store(m_entries.size(), std::memory_order_release);
    }
    for (const Entry& entry : mine) {
        DeleteNow(entry);
    }
    if (!mine.empty()) {
        CLogger::Instance().Log(1, kChannel, "Deleted %zu deferred GL object(s) in '%s'", mine.size(),
                                current->Name().c_str());
    }
    return mine.size();
}

void GLDeletionQueue::ForgetContext(uint64_t contextId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_entries, [contextId](const Entry& entry) { return entry.owner == contextId; });
    m_pending.store(m_entries.size(), std::memory_order_release);
}

void GLDeletionQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_pending.store(0, std::memory_order_release);
}

void GLDeletionQueue::DeleteNow(const Entry& entry)
{
    const GLEntries& f = ProcessGL();
    const GLuint name = entry.name;
    bool done = true;
    switch (entry.kind) {
    case GLObjectKind::Texture: glDeleteTextures(1, &name); break;
    case GLObjectKind::DisplayLists: glDeleteLists(name, entry.count); break;
    case GLObjectKind::Buffer: done = CallIfLoaded(f.DeleteBuffers, 1, &name); break;
    case GLObjectKind::Renderbuffer: done = CallIfLoaded(f.DeleteRenderbuffers, 1, &name); break;
    case GLObjectKind::Framebuffer: done = CallIfLoaded(f.DeleteFramebuffers, 1, &name); break;
    case GLObjectKind::VertexArray: done = CallIfLoaded(f.DeleteVertexArrays, 1, &name); break;
    case GLObjectKind::Program: done = CallIfLoaded(f.DeleteProgram, name); break;
    case GLObjectKind::Shader: done = CallIfLoaded(f.DeleteShader, name); break;
    }
    if (!done) {
        CLogger::Instance().Log(15, kChannel, "No GL entry point deletes %s %u", KindName(entry.kind), name);
    }
}

} // namespace orvia
