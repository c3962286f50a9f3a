#include "gl/math/NoiseLattice.h"

#include "gl/GLFunctionTable.h"
#include "gl/math/CubicInterpolation.h"
#include "gl/math/LcgRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr GLint kSignedRGBNV = 0x86FE; // GL_SIGNED_RGB_NV
// The largest texture side built (a 3D texture larger than this fits no driver).
constexpr int kMaxTextureSide = 2048;

// The integer part (toward minus infinity) and the fraction of a coordinate.
void Split(float c, int* whole, float* fraction)
{
    const float f = std::floor(c);
    *whole = static_cast<int>(f);
    *fraction = c - f;
}

// Sizes within limits, and a scale that keeps every texel's lattice
// coordinate a finite number well inside the integers.
bool SizesUsable(int width, int height, int depth, float scale)
{
    if (width <= 0 || height <= 0 || depth <= 0 || width > kMaxTextureSide || height > kMaxTextureSide
        || depth > kMaxTextureSide || !std::isfinite(scale) || scale == 0.0f) {
        return false;
    }
    const float largest = static_cast<float>(std::max({width, height, depth})) / std::fabs(scale);
    return largest < 1.0e8f;
}

// A value as the byte a luminance texel stores: the low byte of its integer
// part (0 for a value too large to be one).
uint8_t LowByte(float value)
{
    if (!(std::fabs(value) < 2.0e9f))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(value) & 0xFF);
}

// The separable build keeps two volumes of partial sums; above this many
// values each the texels are sampled one by one instead.
constexpr size_t kMostSeparableValues = size_t{1} << 24;

// Where a texel's coordinate along one axis falls: the lattice index before
// it and the fraction past it.
struct AxisSample
{
    int whole = 0;
    float fraction = 0.0f;
};

std::vector<AxisSample> AxisSamples(int texels, float scale, bool negated)
{
    std::vector<AxisSample> samples(static_cast<size_t>(texels));
    for (int t = 0; t < texels; ++t) {
        const float c = static_cast<float>(t) / scale - 0.5f;
        Split(negated ? -c : c, &samples[static_cast<size_t>(t)].whole, &samples[static_cast<size_t>(t)].fraction);
    }
    return samples;
}

// One cubic step along an axis: out[o] = CubicInterpolateSharp over the
// four inputs around sample o, for every line of `lines` inputs apart.
// `inputs` holds `planes` x `inputLines` x `run` values (run fastest);
// the step runs across the middle axis, whose lattice indices wrap by
// `mask`; `out` gets planes x samples.size() x run values.
void CubicAcross(const float* inputs, int planes, int inputLines, int run, int mask,
                 const std::vector<AxisSample>& samples, float* out)
{
    const size_t lineCount = samples.size();
    for (int plane = 0; plane < planes; ++plane) {
        const float* planeIn = inputs + static_cast<size_t>(plane) * inputLines * run;
        float* planeOut = out + static_cast<size_t>(plane) * lineCount * run;
        for (size_t line = 0; line < lineCount; ++line) {
            const AxisSample& s = samples[line];
            const float* rows[4];
            for (int d = 0; d < 4; ++d)
                rows[d] = planeIn + static_cast<size_t>((s.whole - 1 + d) & mask) * run;
            float* target = planeOut + line * run;
            for (int x = 0; x < run; ++x) {
                const float p[4] = {rows[0][x], rows[1][x], rows[2][x], rows[3][x]};
                target[x] = CubicInterpolateSharp(s.fraction, p);
            }
        }
    }
}

void ReportUnsupportedMode()
{
    std::fputs(CNoiseLattice::kUnsupportedModeText, stderr);
}

// Sets the wraps of the bound 3D texture and the unpack alignment, then
// uploads `pixels` when the context has 3D textures.
bool Upload3D(GLint internalFormat, int width, int height, int depth, GLenum format, GLenum type,
              const void* pixels)
{
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const CGLFunctionTable* gl = glewGetContext();
    if (!gl || !gl->TexImage3D)
        return false;
    gl->TexImage3D(GL_TEXTURE_3D, 0, internalFormat, width, height, depth, 0, format, type, pixels);
    return true;
}

} // namespace

CNoiseLattice::CNoiseLattice(int width, int height, int depth)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_depth(std::max(depth, 1))
{
    CLcgRandom random(kSeed);
    m_values.resize(static_cast<size_t>(m_width) * m_height * m_depth);
    // 2/32767 maps the 15-bit values 0..32767 onto [-1, 1].
    for (float& value : m_values)
        value = static_cast<float>(random.Next()) * (2.0f / 32767.0f) - 1.0f;
}

size_t CNoiseLattice::Index(int i, int j, int k) const
{
    const size_t x = static_cast<size_t>(i & (m_width - 1));
    const size_t y = static_cast<size_t>(j & (m_height - 1));
    const size_t z = static_cast<size_t>(k & (m_depth - 1));
    return (z * static_cast<size_t>(m_height) + y) * static_cast<size_t>(m_width) + x;
}

float CNoiseLattice::Lookup2D(int i, int j) const
{
    return m_values[Index(i, j, 0)];
}

float CNoiseLattice::Lookup3D(int i, int j, int k) const
{
    return m_values[Index(i, j, k)];
}

float CNoiseLattice::Noise2D(float x, float y) const
{
    int ix = 0;
    int iy = 0;
    float fx = 0.0f;
    float fy = 0.0f;
    Split(x, &ix, &fx);
    Split(y, &iy, &fy);
    float rows[4];
    for (int dy = -1; dy <= 2; ++dy) {
        const float p[4] = {Lookup2D(ix - 1, iy + dy), Lookup2D(ix, iy + dy), Lookup2D(ix + 1, iy + dy),
                            Lookup2D(ix + 2, iy + dy)};
        rows[dy + 1] = CubicInterpolateArray(fx, p);
    }
    return std::clamp(CubicInterpolateArray(fy, rows), -1.0f, 1.0f);
}

float CNoiseLattice::Noise3D(float x, float y, float z) const
{
    int ix = 0;
    int iy = 0;
    int iz = 0;
    float fx = 0.0f;
    float fy = 0.0f;
    float fz = 0.0f;
    Split(x, &ix, &fx);
    Split(y, &iy, &fy);
    Split(z, &iz, &fz);
    float planes[4];
    for (int dz = -1; dz <= 2; ++dz) {
        float rows[4];
        for (int dy = -1; dy <= 2; ++dy) {
            const float p[4] = {Lookup3D(ix - 1, iy + dy, iz + dz), Lookup3D(ix, iy + dy, iz + dz),
                                Lookup3D(ix + 1, iy + dy, iz + dz), Lookup3D(ix + 2, iy + dy, iz + dz)};
            rows[dy + 1] = CubicInterpolateSharp(fx, p);
        }
        planes[dz + 1] = CubicInterpolateSharp(fy, rows);
    }
    return std::clamp(CubicInterpolateSharp(fz, planes), -1.0f, 1.0f);
}

bool CNoiseLattice::BuildSeparable(int width, int height, int depth, float scale, float* texels) const
{
    // Noise3D interpolates along x, then y, then z, each step over the
    // results of the one before; a texel's x steps depend only on its x and
    // the lattice row, so they are made once per lattice row and shared by
    // every texel and channel on it, and the y steps once per lattice plane.
    // The same steps on the same values: the texels are those of Noise3D.
    const size_t alongX = static_cast<size_t>(m_depth) * m_height * width;
    const size_t alongY = static_cast<size_t>(m_depth) * height * width;
    if (alongX > kMostSeparableValues || alongY > kMostSeparableValues)
        return false;
    const std::vector<AxisSample> xs = AxisSamples(width, scale, false);
    const std::vector<AxisSample> ys[2] = {AxisSamples(height, scale, false), AxisSamples(height, scale, true)};
    const std::vector<AxisSample> zs[2] = {AxisSamples(depth, scale, false), AxisSamples(depth, scale, true)};
    // Along x: each lattice row (y, z) at every texel's x.
    std::vector<float> stepX(alongX);
    for (int k = 0; k < m_depth; ++k) {
        for (int j = 0; j < m_height; ++j) {
            float* target = stepX.data() + (static_cast<size_t>(k) * m_height + j) * width;
            for (int i = 0; i < width; ++i) {
                const AxisSample& s = xs[static_cast<size_t>(i)];
                const float p[4] = {Lookup3D(s.whole - 1, j, k), Lookup3D(s.whole, j, k), Lookup3D(s.whole + 1, j, k),
                                    Lookup3D(s.whole + 2, j, k)};
                target[i] = CubicInterpolateSharp(s.fraction, p);
            }
        }
    }
    // Along y (at y, and at -y for the second channel), then along z (at z,
    // and at -z for the third); the channels are (x, y, z), (x, -y, z), (x, y, -z).
    struct Channel
    {
        int y;
        int z;
    };
    constexpr Channel kChannels[3] = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<float> stepY[2];
    std::vector<float> stepZ(static_cast<size_t>(depth) * height * width);
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& across = stepY[kChannels[c].y];
        if (across.empty()) {
            across.resize(alongY);
            CubicAcross(stepX.data(), m_depth, m_height, width, m_height - 1, ys[kChannels[c].y], across.data());
        }
        CubicAcross(across.data(), 1, m_depth, height * width, m_depth - 1, zs[kChannels[c].z], stepZ.data());
        float* out = texels + c;
        for (const float value : stepZ) {
            *out = std::clamp(value, -1.0f, 1.0f);
            out += 3;
        }
    }
    return true;
}

std::vector<float> CNoiseLattice::BuildTexture3D(int width, int height, int depth, float scale, float amplitude,
                                                 int mode) const
{
    if (!SizesUsable(width, height, depth, scale))
        return {};
    std::vector<float> texels(static_cast<size_t>(width) * height * depth * 3, 0.0f);
    if (mode != 0 && mode != 1 && mode != 3) {
        ReportUnsupportedMode();
        return texels;
    }
    if (mode != 3 && BuildSeparable(width, height, depth, scale, texels.data())) {
        if (mode == 1) {
            for (float& texel : texels)
                texel = std::fabs(texel);
        }
        return texels;
    }
    float* out = texels.data();
    for (int k = 0; k < depth; ++k) {
        const float z = static_cast<float>(k) / scale - 0.5f;
        for (int j = 0; j < height; ++j) {
            const float y = static_cast<float>(j) / scale - 0.5f;
            for (int i = 0; i < width; ++i, out += 3) {
                const float x = static_cast<float>(i) / scale - 0.5f;
                if (mode == 3) {
                    const int tx = static_cast<int>(x);
                    const int ty = static_cast<int>(y);
                    const int tz = static_cast<int>(z);
                    out[0] = Lookup3D(tx, ty, tz) * amplitude;
                    out[1] = Lookup3D(tx, -ty, tz) * amplitude;
                    out[2] = Lookup3D(tx, ty, -tz) * amplitude;
                    continue;
                }
                out[0] = Noise3D(x, y, z);
                out[1] = Noise3D(x, -y, z);
                out[2] = Noise3D(x, y, -z);
                if (mode == 1) {
                    out[0] = std::fabs(out[0]);
                    out[1] = std::fabs(out[1]);
                    out[2] = std::fabs(out[2]);
                }
            }
        }
    }
    return texels;
}

GLint CNoiseLattice::SignedRGBFormat()
{
    const CGLFunctionTable* gl = glewGetContext();
    if (!gl)
        return GL_RGB;
    if (gl->HasExtension("GL_NV_texture_shader"))
        return kSignedRGBNV;
    if (gl->HasVersion(3, 1) || gl->HasExtension("GL_EXT_texture_snorm"))
        return GL_RGB_SNORM;
    if (gl->HasVersion(3, 0) || gl->HasExtension("GL_ARB_texture_float"))
        return GL_RGB16F;
    return GL_RGB;
}

bool CNoiseLattice::MakeTexture3D(int width, int height, int depth, float scale, float amplitude, int mode) const
{
    const std::vector<float> texels = BuildTexture3D(width, height, depth, scale, amplitude, mode);
    if (texels.empty())
        return false;
    return Upload3D(SignedRGBFormat(), width, height, depth, GL_RGB, GL_FLOAT, texels.data());
}

std::vector<uint8_t> CNoiseLattice::BuildLuminanceTexture3D(int width, int height, int depth, float scale,
                                                            float amplitude, int mode) const
{
    if (mode < 0 || mode > 4) {
        ReportUnsupportedMode();
        return {};
    }
    if (!SizesUsable(width, height, depth, scale))
        return {};
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * depth);
    uint8_t* out = texels.data();
    for (int k = 0; k < depth; ++k) {
        const float z = static_cast<float>(k) / scale - 0.5f;
        for (int j = 0; j < height; ++j) {
            const float y = static_cast<float>(j) / scale - 0.5f;
            for (int i = 0; i < width; ++i) {
                const float x = static_cast<float>(i) / scale - 0.5f;
                float value = 0.0f;
                switch (mode) {
                case 0: value = (Noise3D(x, y, z) + 1.0f) * 0.5f; break;
                case 1: value = std::fabs(Noise3D(x, y, z)); break;
                case 2: value = 1.0f - 2.0f * std::fabs(Noise3D(x, y, z)); break;
                case 3:
                    value = (Lookup3D(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)) + 1.0f) * 0.5f;
                    break;
                default: {
                    const float dx = static_cast<float>(i) / static_cast<float>(width) - 0.5f;
                    const float dy = static_cast<float>(j) / static_cast<float>(height) - 0.5f;
                    value = 2.0f * std::sqrt(dx * dx + dy * dy);
                    break;
                }
                }
                *out++ = LowByte(std::clamp(value, 0.0f, 1.0f) * amplitude * 255.0f);
            }
        }
    }
    return texels;
}

GLuint CNoiseLattice::MakeLuminanceTexture3D(int width, int height, int depth, float scale, float amplitude,
                                             int mode) const
{
    const std::vector<uint8_t> texels = BuildLuminanceTexture3D(width, height, depth, scale, amplitude, mode);
    if (texels.empty())
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_3D, name);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Upload3D(GL_LUMINANCE, width, height, depth, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
    return name;
}
