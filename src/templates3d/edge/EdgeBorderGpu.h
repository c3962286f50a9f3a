#pragma once

// EdgeBorderGpu: the GL working state of one C3DEdgeBorder (private to
// src/templates3d/edge/): the render target with its four colour textures,
// the blur and composite programs, the kernel, the blur state, the cache of
// the gradient texture's inputs, the hard edge's strip records and buffers,
// and counters of the GL work done (what a static edge costs per frame).

#include "platform/egl/GLHeaders.h"
#include "templates3d/edge/EdgeBlurKernel.h"

#include <QString>

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class CGLSLProgram;
class C3DEdgeBorder;
class ThreeDRenderUnit;
class CCharacterPrimitive;
class CNode;

namespace orvia {
class CFrameBufferObject;
}

namespace orvia::edge {

// The attachments of the soft target: the template's picture, the two
// ping-pong blur buffers and the gradient.
inline constexpr GLenum kPictureAttachment = GL_COLOR_ATTACHMENT0;
inline constexpr GLenum kBlurAttachmentA = GL_COLOR_ATTACHMENT1;
inline constexpr GLenum kBlurAttachmentB = GL_COLOR_ATTACHMENT2;
inline constexpr GLenum kSoftGradientAttachment = GL_COLOR_ATTACHMENT3;
inline constexpr GLenum kHardGradientAttachment = GL_COLOR_ATTACHMENT0;

// Target creation words: colour and depth as textures (soft), colour as a
// texture (hard).
inline constexpr uint32_t kSoftTargetFlags = 0x200 | 0x400;
inline constexpr uint32_t kHardTargetFlags = 0x200;

// Blur-state dirty flags.
inline constexpr uint32_t kSizeChanged = 0x1;
inline constexpr uint32_t kViewportChanged = 0x8;
inline constexpr uint32_t kSamplesChanged = 0x10;

struct BlurState
{
    int32_t width = 0;
    int32_t height = 0;
    std::array<GLint, 4> viewport{0, 0, 0, 0};
    float sentStrength = 0.0f;
    int32_t samples = 0;
    uint32_t dirty = 0;
};

// The inputs the gradient texture was last drawn with.
struct GradientCache
{
    std::array<float, 16> colours;
    uint32_t imageTexture = 0;
    uint32_t textureFlags = 0;
    bool imageEnabled = false;
    QString imageName;
    GradientCache() { colours.fill(FLT_MAX); }
};

// One strip of a glyph's ring in the edge buffers (vertices of 20 bytes:
// two texture-coordinate floats, then three position floats).
struct StripRecord
{
    int32_t stripFirst = 0;
    int32_t stripCount = 0;
    int32_t triangleFirst = 0;
    int32_t triangleCount = 0;
    const ThreeDRenderUnit* unit = nullptr; // null for the template's own glyphs
    float alpha = 1.0f;
};

// A glyph the edge buffers are built from, with its node and (on air) the
// render unit it moves with.
struct EdgeGlyph
{
    CCharacterPrimitive* character = nullptr;
    CNode* node = nullptr;
    const ThreeDRenderUnit* unit = nullptr;
};

// What the effect did on the GPU, counted from its creation.
struct GpuCounters
{
    int32_t targetsMade = 0;
    int32_t kernelComputes = 0;
    int32_t offsetSends = 0;
    int32_t weightSends = 0;
    int32_t blurPasses = 0;
    int32_t composites = 0;
    int32_t gradientDraws = 0;
    int32_t strengthSends = 0;
    int32_t hardEdgeDraws = 0;
    int32_t glyphRingsDrawn = 0;
    int32_t bufferBuilds = 0;
    int32_t bufferGlyphs = 0; // glyphs in the last build of the edge buffers
    int32_t bufferDraws = 0;
    // The source attachment of each blur pass of the last soft render.
    std::vector<GLenum> lastPassSources;
};

// A texture coordinate within 2^-23 of 0 or 1 becomes 0 or 1.
float SnapUnit(float value);

struct EdgeBorderGpu
{
    EdgeBorderGpu();
    ~EdgeBorderGpu();
    EdgeBorderGpu(const EdgeBorderGpu&) = delete;
    EdgeBorderGpu& operator=(const EdgeBorderGpu&) = delete;

    // Deletes the target, both programs and the edge buffers (on the
    // context that made them).
    void Release();
    void ReleasePrograms();
    void FreeEdgeBuffers();
    // The blur state after a switch between soft and hard: size, viewport
    // and the Strength sent become zero.
    void ResetForModeSwitch();

    std::unique_ptr<CFrameBufferObject> target;
    bool softTarget = false;
    CGLSLProgram* blur = nullptr;      // holds a reference
    CGLSLProgram* composite = nullptr; // holds a reference
    EdgeBlurKernel kernel;
    BlurState state;
    GradientCache gradient;
    bool rendering = false;

    std::vector<StripRecord> strips;
    GLuint stripBuffer = 0;
    GLuint triangleBuffer = 0;
    float builtStrength = -1.0f;
    uint32_t builtFlags = 0;
    std::vector<uint64_t> unitSerials; // the units the buffers were built from

    GpuCounters counters;
};

} // namespace orvia::edge
