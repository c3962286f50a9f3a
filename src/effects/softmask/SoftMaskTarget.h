#pragma once

// CSoftMaskTarget: the frame-buffer object a soft mask renders its nodes
// into: an RGBA8 colour texture and a depth texture of one size, made on
// the context current on the calling thread. Each rendering thread keeps at
// most one (ForThread), which every soft mask drawing on that thread uses;
// the nodes that use it register with it and the last to release it
// deletes it.
//
// Bind remembers the frame buffer and viewport in use and Unbind gives them
// back, so a mask rendered in the middle of a frame leaves the frame's own
// target as it was.
//
// The frame-buffer object belongs to the context that made it: released on
// another context it waits for its own in the deletion queue (and goes with
// that context when it is gone); the textures go on any context of the group.

#include "platform/egl/GLHeaders.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <set>

class CSoftMaskTarget
{
public:
    explicit CSoftMaskTarget(QString name) : m_name(std::move(name)) {}
    ~CSoftMaskTarget();
    CSoftMaskTarget(const CSoftMaskTarget&) = delete;
    CSoftMaskTarget& operator=(const CSoftMaskTarget&) = delete;

    // The calling thread's target (null when it has none), and the slot
    // that holds it.
    static std::unique_ptr<CSoftMaskTarget>& ForThread();
    // How many targets exist in the process (for the sharing checks).
    static int32_t LiveCount();

    // (Re)makes the textures and frame buffer at the size; false, with
    // nothing left, without frame-buffer objects or when the buffer is not
    // complete.
    bool CreateWithSize(int width, int height, uint32_t flags);
    // Made at that size on the context current on this thread (a thread may
    // draw on more than one context; the frame-buffer object is not shared).
    bool HasSize(int width, int height) const
    {
        return m_fbo != 0 && m_width == width && m_height == height && IsOnCurrentContext();
    }
    bool IsOnCurrentContext() const;
    bool Bind();
    void Unbind();
    GLuint ColourTexture() const { return m_colour; }
    GLuint DepthTexture() const { return m_depth; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const QString& Name() const { return m_name; }
    int32_t Generation() const { return m_generation; }
    uint32_t Flags() const { return m_flags; }

    void AddUser(int64_t node) { m_users.insert(node); }
    void RemoveUser(int64_t node) { m_users.erase(node); }
    bool HasUsers() const { return !m_users.empty(); }
    bool HasUser(int64_t node) const { return m_users.count(node) != 0; }

private:
    void Destroy();

    QString m_name;
    GLuint m_fbo = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    uint64_t m_owner = 0; // the id of the context that made m_fbo
    int m_width = 0;
    int m_height = 0;
    uint32_t m_flags = 0;
    int32_t m_generation = 0;
    GLint m_savedDraw = 0;
    GLint m_savedViewport[4] = {0, 0, 0, 0};
    bool m_bound = false;
    std::set<int64_t> m_users;
};
