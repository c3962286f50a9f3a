#pragma once

// CFrameBufferTargets: a frame buffer's own frame-buffer objects beside its
// contexts: the canvas target "Canvas FB%d" that the canvas is drawn into as
// a texture, and the supersample targets "Supersample_FB%d_Output" and
// "Supersample_FB%d_Canvas" (a colour texture in attachments 0 and 1 and a
// depth texture) that antialiased passes resolve through.
//
// Canvas target format: the depth bits of the current context (1, 2 or 4
// for 16, 24 or 32 bits), the colour texture (0x200) and the samples (0x1000,
// 0x2000 or 0x4000 for 2, 4 or 8): the current context's for buffer 0, the
// buffer's antialias samples for the others. It is kept while its size and
// format stay, made again on request or when either changes.
//
// Feature target: a colour texture with 24-bit depth and 8-bit stencil
// (0x222) at the buffer's picture size, with the samples chosen as for the
// canvas target; made again on every CreateFeatureFBO.
//
// Supersample targets: the output one while drawing on a pbuffer or for
// the output, else the canvas one; sized to the viewport while the buffer
// draws into another target (viewport sizing), else to the buffer's picture
// (its standard's raster when that is unknown); format 0x600 (the packed
// depth-stencil formats of one card family are not used here).
//
// GL objects belong to the context that made them: make, use and release
// them on the thread whose context made them (the buffer's render thread).
// Failures are logged on channel "FBO" and answered with false or null.

#include "output/compositor/FrameBufferObject.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace orvia {

class CFrameBuffer;

class CFrameBufferTargets
{
public:
    static constexpr uint32_t kColourTexture = 0x200;
    static constexpr uint32_t kSupersampleFormat = 0x600;
    // On cards that take packed depth-stencil buffers (CFrameBuffer::IsQuadroFx), tried first.
    static constexpr uint32_t kPackedSupersampleFormat = 0x622;
    static constexpr uint32_t kFeatureFormat = 0x222;

    explicit CFrameBufferTargets(CFrameBuffer& buffer);
    ~CFrameBufferTargets();
    CFrameBufferTargets(const CFrameBufferTargets&) = delete;
    CFrameBufferTargets& operator=(const CFrameBufferTargets&) = delete;

    // The canvas target's format for the current context (`format` 0), or
    // `format` as given; 0 without a current context.
    uint32_t CanvasFormat(uint32_t format) const;
    // Makes (or keeps) the canvas target; true when it exists afterwards.
    bool CreateCanvasFBO(int32_t width, int32_t height, bool rebuild, uint32_t format);
    CFrameBufferObject* GetCanvasFBO() const { return m_canvas.get(); }
    // The supersample target of the right size (made when needed); null
    // when it cannot be made.
    CFrameBufferObject* GetSupersampleFBO(bool forOutput);
    // Deletes the feature target and makes it again at the buffer's size
    // (needs a current context); true when it exists afterwards.
    bool CreateFeatureFBO();
    CFrameBufferObject* GetFeatureFBO() const { return m_feature.get(); }
    // The samples a new target takes: the current context's for buffer 0,
    // the antialias samples for the others.
    int32_t TargetSamples() const;
    // Frame-buffer objects with texture attachments exist on the process's
    // OpenGL.
    static bool HasFboTextures();
    // The buffer's antialias samples (0, 2, 4 or 8) for buffers above 0.
    void SetAntialiasSamples(int32_t samples) { m_antialiasSamples.store(samples); }
    // Drops all its targets (on the context that made them).
    void Release();

private:
    static uint32_t SampleBits(int32_t samples);
    std::unique_ptr<CFrameBufferObject> MakeSupersample(const QString& name, int32_t width, int32_t height);

    CFrameBuffer& m_buffer;
    std::unique_ptr<CFrameBufferObject> m_canvas;
    std::unique_ptr<CFrameBufferObject> m_outputSupersample;
    std::unique_ptr<CFrameBufferObject> m_canvasSupersample;
    std::unique_ptr<CFrameBufferObject> m_feature;
    std::atomic<int32_t> m_antialiasSamples{0};
};

} // namespace orvia
