#pragma once

// GLDeletionQueue: deferred deletion of OpenGL objects, process-wide.
//
// GL objects can only be deleted with a context of their share group current.
// An object released on a thread that has none (a destructor on a worker, a
// script's thread, the user-interface thread between frames) is queued here,
// and the next thread that acquires an Orvia context deletes it: EglContext
// MakeCurrent and ScopedContext call Drain().
//
// Textures, buffers, renderbuffers, display lists, programs and shaders belong
// to the share group: any Orvia context may delete them. Frame-buffer and
// vertex-array objects belong to the one context that made them, so they are
// released with their owner's id, wait for that context, and are dropped when it
// is destroyed (they go with it).

#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvia {

enum class GLObjectKind
{
    Texture,
    Buffer,
    Renderbuffer,
    DisplayLists,   // a range: `name` is the first list, `count` the range
    Program,
    Shader,
    Framebuffer,    // per context
    VertexArray,    // per context
};

enum class GLReleaseResult
{
    Deleted,    // gone now (or nothing was left to delete)
    Queued,     // waits for the next holder of a suitable context
    Refused,    // a per-context object without its owner: see the log
};

class GLDeletionQueue
{
public:
    // The process's queue when none is installed (ServiceOrDefault<GLDeletionQueue>()).
    static GLDeletionQueue* MakeProcessDefault();

    // Deletes the object now when the calling thread has a suitable Orvia
    // context current, queues it otherwise. `owner` is the id of the context
    // that made a frame-buffer or vertex-array object (EglContext::Id()), and is
    // ignored for the shared kinds. Name 0 is nothing to delete.
    GLReleaseResult Release(GLObjectKind kind, GLuint name, GLsizei count = 1, uint64_t owner = 0);

    // Deletes every queued object the calling thread's current context may
    // delete; the number of queue entries deleted. Nothing without an Orvia
    // context current.
    size_t Drain();

    // Entries waiting.
    size_t Pending() const { return m_pending.load(std::memory_order_acquire); }

    // Drops the per-context objects of a context being destroyed.
    void ForgetContext(uint64_t contextId);
    // Drops everything (the share group is going away with the display).
    void Clear();

    static bool IsPerContext(GLObjectKind kind);
    static const char* KindName(GLObjectKind kind);

private:
    struct Entry
    {
        GLObjectKind kind;
        GLuint name;
        GLsizei count;
        uint64_t owner;
    };

    GLDeletionQueue() = default;
    void Enqueue(const Entry& entry);
    // Whether the context `current` (null: none) may delete the entry.
    static bool MayDelete(const Entry& entry, uint64_t current);
    static void DeleteNow(const Entry& entry);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::atomic<size_t> m_pending{0};
};

} // namespace orvia
