#pragma once

// MultisampleFramebuffer: an off-screen drawing target of a given size inside
// the current context: a multisampled frame-buffer object (RGBA8 colour,
// 24-bit depth with 8-bit stencil) and the plain one it is resolved into, whose
// colour is an RGBA8 texture that every context of the process can sample
// and that FrameReadback reads back.
//
//     MultisampleFramebuffer target;
//     if (target.Create(1920, 1080, SamplesForMode(mode, &nicest))) {
//         target.Bind();      ...draw...
//         target.Resolve();   target.Read(&image);  or use target.Texture()
//     }
//
// A sample count above the driver's limit (GL_MAX_SAMPLES) falls back to the
// limit with a log line; 0 samples draw straight into the plain target.
// The frame-buffer objects belong to the context that made them: Create,
// Bind, Resolve and Read run there; destruction on another thread queues the
// objects for that context (GLDeletionQueue).

#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"

#include <cstdint>
#include <string>

namespace orvia {

class MultisampleFramebuffer
{
public:
    MultisampleFramebuffer() = default;
    ~MultisampleFramebuffer();
    MultisampleFramebuffer(const MultisampleFramebuffer&) = delete;
    MultisampleFramebuffer& operator=(const MultisampleFramebuffer&) = delete;

    // Makes the target on the current context (replacing one made before).
    // False, with a log line and nothing left allocated, for a size that is
    // not positive or above the driver's limit, a negative sample count,
    // without a current context or frame-buffer objects, or when the driver
    // refuses the storage.
    bool Create(int width, int height, int samples);
    void Destroy();
    bool IsValid() const { return m_resolve != 0; }
    // Whether the context that made the frame-buffer objects is current on
    // this thread (they name nothing on another context).
    bool IsOnCurrentContext() const;

    // Binds the drawing frame buffer (the multisampled one, or the plain one
    // without samples) and sets the viewport to the whole target.
    bool Bind();
    // Binds the context's own frame buffer (0) again.
    void Unbind();
    // Copies the multisampled picture into the plain target (nothing to do
    // without samples); the binding is left at the context's own frame
    // buffer.
    bool Resolve();
    // Reads the plain target back (resolve first).
    bool Read(Image* image, std::string* error = nullptr);

    GLuint Texture() const { return m_texture; }
    GLuint DrawFramebuffer() const { return m_multisample ? m_multisample : m_resolve; }
    GLuint ResolveFramebuffer() const { return m_resolve; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Samples per pixel the driver gave the colour buffer (0: none).
    int Samples() const { return m_samples; }

private:
    bool CheckRequest(int width, int height, int samples, int* granted);
    bool MakeResolveTarget(bool withDepth);
    bool MakeMultisampleTarget(int samples);
    bool Fail(const char* what);

    GLuint m_resolve = 0;
    GLuint m_texture = 0;
    GLuint m_multisample = 0;
    GLuint m_colour = 0;
    GLuint m_depthStencil = 0;
    uint64_t m_owner = 0;   // the id of the context that made the frame-buffer objects
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
};

} // namespace orvia
