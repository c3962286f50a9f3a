#pragma once

// CNoiseLattice: a lattice of random values in [-1, 1] that tiles space in
// every direction (indices wrap with AND size - 1, so sizes are powers of
// two), sampled smoothly by cubic convolution, and the builders of the 3D
// noise textures of the shader effects (64 x 64 x 64 texels at scale 1).
//
// The values come from a 15-bit generator of the lattice's own with a fixed
// seed, so a lattice, and every texture built from it, is the same on every
// machine and in every process, whatever the C library's rand() does.

#include "platform/egl/GLHeaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CNoiseLattice
{
public:
    // The seed of the lattice values.
    static constexpr uint32_t kSeed = 1;
    // Texture modes that no builder knows are reported with this text on the
    // standard error stream, once per build.
    static constexpr const char* kUnsupportedModeText = "Noise mode not supported\n";

    // A lattice of width x height x depth values (each a power of two, at
    // least 1); a size below 1 counts as 1.
    CNoiseLattice(int width, int height, int depth);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const { return m_depth; }

    // The value at a lattice point, every index wrapped.
    float Lookup2D(int i, int j) const;
    float Lookup3D(int i, int j, int k) const;
    // Bicubic sample of the layer k = 0 (kernel a = -0.75), in [-1, 1].
    float Noise2D(float x, float y) const;
    // Tricubic sample (kernel a = -1), in [-1, 1]; exact at lattice points.
    float Noise3D(float x, float y, float z) const;

    // The texels of an RGB float texture, x fastest, then y, then z:
    // mode 0 the samples at (x, y, z), (x, -y, z), (x, y, -z) with
    // x = i / scale - 0.5 and so on; mode 1 their absolute values; mode 3
    // the lattice values at the truncated coordinates times `amplitude`;
    // other modes give zeros and one message on the standard error stream.
    std::vector<float> BuildTexture3D(int width, int height, int depth, float scale, float amplitude,
                                      int mode) const;
    // Fills the 3D texture bound to GL_TEXTURE_3D with BuildTexture3D's texels
    // as a signed RGB texture (wraps GL_REPEAT, unpack alignment 1). The
    // caller makes and binds the name and sets the filters. False when the
    // context has no 3D textures (nothing is uploaded) or the sizes are bad.
    bool MakeTexture3D(int width, int height, int depth, float scale, float amplitude, int mode) const;

    // The bytes of a one-channel texture, same positions and order: mode 0
    // (n + 1) / 2, mode 1 |n|, mode 2 1 - 2|n|, mode 3 (lattice value + 1) / 2,
    // mode 4 twice the texel's distance from the volume's centre in the x-y
    // plane (texel positions over the sizes); each clamped to [0, 1], times
    // `amplitude` and 255. Empty for other modes (with the message).
    std::vector<uint8_t> BuildLuminanceTexture3D(int width, int height, int depth, float scale, float amplitude,
                                                 int mode) const;
    // Makes, binds (GL_TEXTURE_3D) and fills a new luminance texture with
    // linear filters and repeating wraps; its name, or 0 (no texture made)
    // for an unknown mode or bad sizes. Without 3D textures the name is made
    // but nothing is uploaded.
    GLuint MakeLuminanceTexture3D(int width, int height, int depth, float scale, float amplitude, int mode) const;

    // The internal format MakeTexture3D uploads with on the current context:
    // GL_SIGNED_RGB_NV where offered, else GL_RGB_SNORM, else GL_RGB16F,
    // else GL_RGB (negative values then read as 0).
    static GLint SignedRGBFormat();

private:
    size_t Index(int i, int j, int k) const;
    // The samples of BuildTexture3D's mode 0 into `texels`, made axis by
    // axis; false (nothing written) when its partial volumes would be too large.
    bool BuildSeparable(int width, int height, int depth, float scale, float* texels) const;

    int m_width;
    int m_height;
    int m_depth;
    std::vector<float> m_values;
};
