#include "text/engine2d/glyphs/GlyphStyle.h"

#include "render/RampImage.h"
#include "text/engine2d/glyphs/GlyphTextureSource.h"
#include "text/fonts/GlyphBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using Mask = std::vector<float>;

// Two passes of a moving average of radius r along rows and then columns: a
// tent-like blur that reaches 2r pixels.
void BoxBlur(Mask& m, int32_t w, int32_t h, int32_t r)
{
    if (r <= 0 || w <= 0 || h <= 0)
        return;
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    std::vector<float> line(static_cast<size_t>(std::max(w, h)));
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t y = 0; y < h; ++y) {
            float* row = &m[static_cast<size_t>(y) * w];
            float sum = 0.0f;
            for (int32_t x = 0; x <= std::min(r, w - 1); ++x)
                sum += row[x];
            for (int32_t x = 0; x < w; ++x) {
                line[static_cast<size_t>(x)] = sum * norm;
                if (x + r + 1 < w)
                    sum += row[x + r + 1];
                if (x - r >= 0)
                    sum -= row[x - r];
            }
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int32_t x = 0; x < w; ++x) {
            float sum = 0.0f;
            for (int32_t y = 0; y <= std::min(r, h - 1); ++y)
                sum += m[static_cast<size_t>(y) * w + x];
            for (int32_t y = 0; y < h; ++y) {
                line[static_cast<size_t>(y)] = sum * norm;
                if (y + r + 1 < h)
                    sum += m[static_cast<size_t>(y + r + 1) * w + x];
                if (y - r >= 0)
                    sum -= m[static_cast<size_t>(y - r) * w + x];
            }
            for (int32_t y = 0; y < h; ++y)
                m[static_cast<size_t>(y) * w + x] = line[static_cast<size_t>(y)];
        }
    }
}

// One dimension of the exact squared Euclidean distance transform
// (lower envelope of parabolas).
void DistanceLine(const float* f, float* d, int32_t n, std::vector<int32_t>& v, std::vector<float>& z)
{
    constexpr float kInf = std::numeric_limits<float>::max();
    int32_t k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int32_t q = 1; q < n; ++q) {
        float s = 0.0f;
        while (true) {
            const int32_t p = v[static_cast<size_t>(k)];
            s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
            if (s <= z[static_cast<size_t>(k)] && k > 0) {
                --k;
                continue;
            }
            break;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = kInf;
    }
    k = 0;
    for (int32_t q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q))
            ++k;
        const int32_t p = v[static_cast<size_t>(k)];
        d[q] = static_cast<float>(q - p) * (q - p) + f[p];
    }
}

// The glyph grown by `size` pixels: full up to `size` from the glyph's
// outline, an anti-aliased rim beyond, never less than the glyph itself.
Mask Dilate(const Mask& m, int32_t w, int32_t h, float size)
{
    if (size <= 0.0f)
        return m;
    constexpr float kFar = 1.0e12f;
    Mask dist(m.size());
    for (size_t i = 0; i < m.size(); ++i)
        dist[i] = m[i] >= 0.5f ? 0.0f : kFar;
    const int32_t n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y)
            f[static_cast<size_t>(y)] = dist[static_cast<size_t>(y) * w + x];
        DistanceLine(f.data(), d.data(), h, v, z);
        for (int32_t y = 0; y < h; ++y)
            dist[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
    }
    for (int32_t y = 0; y < h; ++y) {
        float* row = &dist[static_cast<size_t>(y) * w];
        std::copy(row, row + w, f.begin());
        DistanceLine(f.data(), d.data(), w, v, z);
        std::copy(d.begin(), d.begin() + w, row);
    }
    Mask out(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        const float grown = std::clamp(size + 1.0f - std::sqrt(dist[i]), 0.0f, 1.0f);
        out[i] = std::max(grown, m[i]);
    }
    return out;
}

Mask Shift(const Mask& m, int32_t w, int32_t h, int32_t dx, int32_t dy)
{
    Mask out(m.size(), 0.0f);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t sx = x - dx;
            if (sx >= 0 && sx < w)
                out[static_cast<size_t>(y) * w + x] = m[static_cast<size_t>(sy) * w + sx];
        }
    }
    return out;
}

int32_t Bounded(int32_t value)
{
    return std::clamp(value, 0, CGlyphStyle::kMaxReach);
}

// The stretched coverage of a glyph: width, left and samples.
struct Coverage
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    Mask values;
};

Coverage Stretch(const orvia::GlyphBitmap& glyph, double scale)
{
    Coverage c;
    c.height = glyph.height;
    c.top = glyph.top;
    if (scale == 1.0) {
        c.width = glyph.width;
        c.left = glyph.left;
        c.values.resize(glyph.coverage.size());
        for (size_t i = 0; i < glyph.coverage.size(); ++i)
            c.values[i] = glyph.coverage[i] / 255.0f;
        return c;
    }
    c.left = static_cast<int32_t>(std::floor(glyph.left * scale));
    const int32_t right = static_cast<int32_t>(std::ceil((glyph.left + glyph.width) * scale));
    c.width = std::max(right - c.left, 0);
    c.values.assign(static_cast<size_t>(c.width) * c.height, 0.0f);
    // Each output texel averages the source over its footprint (at least one
    // source texel wide), so that squeezed glyphs keep their weight.
    const double footprint = std::max(1.0, 1.0 / scale);
    for (int32_t y = 0; y < c.height; ++y) {
        const uint8_t* src = &glyph.coverage[static_cast<size_t>(y) * glyph.width];
        for (int32_t x = 0; x < c.width; ++x) {
            const double centre = (c.left + x + 0.5) / scale - glyph.left;
            const double from = centre - footprint / 2.0;
            const double to = centre + footprint / 2.0;
            double sum = 0.0;
            for (int32_t s = static_cast<int32_t>(std::floor(from)); s < static_cast<int32_t>(std::ceil(to)); ++s) {
                if (s < 0 || s >= glyph.width)
                    continue;
                const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
                if (overlap > 0.0)
                    sum += overlap * src[s];
            }
            c.values[static_cast<size_t>(y) * c.width + x] = static_cast<float>(sum / footprint / 255.0);
        }
    }
    return c;
}


// x' = a x + b y + e, y' = c x + d y + f, in pixels from the pen with y up.
struct Affine
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    bool IsIdentity() const { return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && e == 0.0 && f == 0.0; }
    // This after `first`.
    Affine After(const Affine& first) const
    {
        Affine r;
        r.a = a * first.a + b * first.c;
        r.b = a * first.b + b * first.d;
        r.c = c * first.a + d * first.c;
        r.d = c * first.b + d * first.d;
        r.e = a * first.e + b * first.f + e;
        r.f = c * first.e + d * first.f + f;
        return r;
    }
    void Apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + b * y + e;
        oy = c * x + d * y + f;
    }
    // False when the mapping cannot be undone.
    bool Inverse(Affine& out) const
    {
        const double det = a * d - b * c;
        if (!(std::fabs(det) > 1.0e-9))
            return false;
        out.a = d / det;
        out.b = -b / det;
        out.c = -c / det;
        out.d = a / det;
        out.e = -(out.a * e + out.b * f);
        out.f = -(out.c * e + out.d * f);
        return true;
    }
};

// Flips about (cx, cy), then the shears.
Affine GeometryAffine(const CGlyphStyle::Geometry& g, double cx, double cy)
{
    Affine flip;
    if (g.hFlip) {
        flip.a = -1.0;
        flip.e = 2.0 * cx;
    }
    if (g.vFlip) {
        flip.d = -1.0;
        flip.f = 2.0 * cy;
    }
    Affine shear;
    shear.b = g.hShear1024 / 1024.0;
    shear.c = g.vShear1024 / 1024.0;
    return shear.After(flip);
}

Affine RotationAffine(int32_t degrees)
{
    Affine r;
    if (degrees % 360 == 0)
        return r;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    r.a = std::cos(radians);
    r.b = -std::sin(radians);
    r.c = std::sin(radians);
    r.d = std::cos(radians);
    return r;
}

int32_t Shear1024(double shear)
{
    if (!std::isfinite(shear))
        return 0;
    return static_cast<int32_t>(std::lround(std::clamp(shear, -CGlyphStyle::kMaxShear, CGlyphStyle::kMaxShear) * 1024.0));
}

CGlyphStyle::Fill FillOf(bool hasRamp, const AnchorInformation* anchors, int32_t drawingCase, bool textureInUse,
                         const std::string& texture)
{
    CGlyphStyle::Fill fill;
    if (hasRamp) {
        fill.ramp = true;
        std::memcpy(fill.anchors.data(), anchors, fill.anchors.size());
        fill.drawingCase = (drawingCase >= 0 && drawingCase <= 8) ? drawingCase : 0;
    } else if (textureInUse) {
        fill.texture = texture;
    }
    return fill;
}

// The largest picture a warp may make (pixels); a bigger one keeps the glyph unwarped.
constexpr int64_t kMaxWarpPixels = int64_t{4096} * 4096;

// The pixel box (left, top, width, height; y up) of a box mapped through `t`;
// false when it is too large to draw.
bool WarpedBox(int32_t left, int32_t top, int32_t width, int32_t height, const Affine& t, Coverage& out)
{
    double minX = 1.0e300, maxX = -1.0e300, minY = 1.0e300, maxY = -1.0e300;
    const double xs[2] = {static_cast<double>(left), static_cast<double>(left) + width};
    const double ys[2] = {static_cast<double>(top), static_cast<double>(top) - height};
    for (double x : xs) {
        for (double y : ys) {
            double ox = 0.0, oy = 0.0;
            t.Apply(x, y, ox, oy);
            minX = std::min(minX, ox);
            maxX = std::max(maxX, ox);
            minY = std::min(minY, oy);
            maxY = std::max(maxY, oy);
        }
    }
    if (!(maxX - minX < 1.0e6) || !(maxY - minY < 1.0e6))
        return false;
    // Bounds a rounding error away from a whole pixel stay on it.
    constexpr double kSnap = 1.0e-6;
    out.left = static_cast<int32_t>(std::floor(minX + kSnap));
    out.top = static_cast<int32_t>(std::ceil(maxY - kSnap));
    out.width = static_cast<int32_t>(std::ceil(maxX - kSnap)) - out.left;
    out.height = out.top - static_cast<int32_t>(std::floor(minY + kSnap));
    return out.width > 0 && out.height > 0 && int64_t{out.width} * out.height <= kMaxWarpPixels;
}

// The coverage mapped through `t` (pen coordinates), sampled bilinearly.
Coverage Warp(const Coverage& src, const Affine& t)
{
    if (t.IsIdentity() || src.width <= 0 || src.height <= 0)
        return src;
    Affine inv;
    Coverage out;
    if (!t.Inverse(inv) || !WarpedBox(src.left, src.top, src.width, src.height, t, out))
        return src;
    out.values.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
    auto sample = [&src](int32_t col, int32_t row) -> float {
        if (col < 0 || row < 0 || col >= src.width || row >= src.height)
            return 0.0f;
        return src.values[static_cast<size_t>(row) * src.width + col];
    };
    for (int32_t row = 0; row < out.height; ++row) {
        const double py = out.top - row - 0.5;
        for (int32_t col = 0; col < out.width; ++col) {
            const double px = out.left + col + 0.5;
            double sx = 0.0, sy = 0.0;
            inv.Apply(px, py, sx, sy);
            // Source texel space: column from the left, row from the top, centres at .5.
            const double u = sx - src.left - 0.5;
            const double v = src.top - sy - 0.5;
            const int32_t u0 = static_cast<int32_t>(std::floor(u));
            const int32_t v0 = static_cast<int32_t>(std::floor(v));
            const float fu = static_cast<float>(u - u0);
            const float fv = static_cast<float>(v - v0);
            const float top = sample(u0, v0) * (1.0f - fu) + sample(u0 + 1, v0) * fu;
            const float bottom = sample(u0, v0 + 1) * (1.0f - fu) + sample(u0 + 1, v0 + 1) * fu;
            out.values[static_cast<size_t>(row) * out.width + col] = top * (1.0f - fv) + bottom * fv;
        }
    }
    return out;
}

// A ramp drawn over a frame and read at points of pen coordinates. The ramp
// picture is drawn once at min(frame size, kMaxRampSamples) samples a side and
// read bilinearly, clamped at its edges; at full size a texel centre reads
// exactly one sample. The last picture drawn on a thread is kept, since the
// glyphs of one row ask for the same ramp over the same frame one after the
// other.
class RampSampler
{
public:
    RampSampler(const CGlyphStyle::Fill& fill, const CGlyphStyle::RampFrame& frame) : m_frame(frame)
    {
        m_w = std::clamp(frame.width, 1, CGlyphStyle::kMaxRampSamples);
        m_h = std::clamp(frame.height, 1, CGlyphStyle::kMaxRampSamples);
        m_pixels = Picture(fill, m_w, m_h);
    }
    bool IsValid() const { return m_pixels != nullptr; }
    // Straight RGB (red in the low byte) and alpha 0..1 at the point (x right
    // of the pen, y up from the baseline).
    void At(double x, double y, uint32_t& rgb, float& alpha) const
    {
        const double fx = std::clamp((x - m_frame.left) * m_w / m_frame.width - 0.5, 0.0, m_w - 1.0);
        const double fy = std::clamp((m_frame.top - y) * m_h / m_frame.height - 0.5, 0.0, m_h - 1.0);
        const int32_t x0 = static_cast<int32_t>(fx);
        const int32_t y0 = static_cast<int32_t>(fy);
        const int32_t x1 = std::min(x0 + 1, m_w - 1);
        const int32_t y1 = std::min(y0 + 1, m_h - 1);
        const double ax = fx - x0;
        const double ay = fy - y0;
        double c[4];
        for (int k = 0; k < 4; ++k) {   // B, G, R, A
            const double top = Sample(x0, y0, k) * (1.0 - ax) + Sample(x1, y0, k) * ax;
            const double bottom = Sample(x0, y1, k) * (1.0 - ax) + Sample(x1, y1, k) * ax;
            c[k] = top * (1.0 - ay) + bottom * ay;
        }
        auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
        rgb = byte(c[2]) | (byte(c[1]) << 8) | (byte(c[0]) << 16);
        alpha = static_cast<float>(c[3] / 255.0);
    }

private:
    using Pixels = std::shared_ptr<const std::vector<uint8_t>>;

    double Sample(int32_t x, int32_t y, int k) const
    {
        return (*m_pixels)[(static_cast<size_t>(y) * m_w + x) * 4 + k];
    }

    // The w x h picture (B, G, R, A, rows top down) of the fill's ramp; null
    // when the ramp cannot be drawn.
    static Pixels Picture(const CGlyphStyle::Fill& fill, int32_t w, int32_t h)
    {
        struct Memo
        {
            std::array<uint8_t, 192> anchors{};
            int32_t drawingCase = -1;
            int32_t w = 0;
            int32_t h = 0;
            Pixels pixels;
        };
        thread_local Memo memo;
        if (memo.pixels && memo.anchors == fill.anchors && memo.drawingCase == fill.drawingCase && memo.w == w
            && memo.h == h)
            return memo.pixels;
        AnchorInformation anchors[kAnchorCount];
        std::memcpy(anchors, fill.anchors.data(), sizeof(anchors));
        auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(w) * h * 4, 0);
        if (!orvia::DrawRamp(pixels->data(), w, h, w * 4, false, anchors, fill.drawingCase))
            return nullptr;
        memo = Memo{fill.anchors, fill.drawingCase, w, h, pixels};
        return pixels;
    }

    CGlyphStyle::RampFrame m_frame;
    int32_t m_w = 1;
    int32_t m_h = 1;
    Pixels m_pixels;
};

// Where a layer's colour comes from, texel by texel of the picture (w texels
// wide, its top left texel at (penLeft, penTop) in pen coordinates).
class FillSource
{
public:
    FillSource(const CGlyphStyle::Fill& fill, uint32_t color, int32_t w, int32_t h, int32_t penLeft, int32_t penTop,
               const CGlyphStyle::RampFrame* rampFrame)
        : m_color(color), m_w(w), m_penLeft(penLeft), m_penTop(penTop)
    {
        if (!fill.texture.empty()) {
            m_texture = orvia::ServiceOrDefault<CGlyphTextureSource>().Get(fill.texture);
            // With a row frame the texture starts at the row's top left, else at the pen on the baseline.
            if (rampFrame && !rampFrame->IsEmpty()) {
                m_textureX = -rampFrame->left;
                m_textureY = rampFrame->top;
            }
        } else if (fill.ramp) {
            const CGlyphStyle::RampFrame frame =
                rampFrame && !rampFrame->IsEmpty() ? *rampFrame : CGlyphStyle::RampFrame{penLeft, penTop, w, h};
            m_ramp = std::make_unique<RampSampler>(fill, frame);
            if (!m_ramp->IsValid())
                m_ramp.reset();
        }
    }
    // Straight RGB (red in the low byte) and alpha 0..1 of texel i.
    void At(size_t i, uint32_t& rgb, float& alpha) const
    {
        const int32_t col = static_cast<int32_t>(i % static_cast<size_t>(m_w));
        const int32_t row = static_cast<int32_t>(i / static_cast<size_t>(m_w));
        if (m_texture) {
            const uint32_t argb = m_texture->TexelAt(col + m_penLeft + m_textureX, row - m_penTop + m_textureY);
            rgb = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
            alpha = static_cast<float>(argb >> 24) / 255.0f;
        } else if (m_ramp) {
            m_ramp->At(m_penLeft + col + 0.5, m_penTop - row - 0.5, rgb, alpha);
        } else {
            rgb = m_color;
            alpha = 1.0f;
        }
    }

private:
    uint32_t m_color;
    int32_t m_w;
    int32_t m_penLeft;
    int32_t m_penTop;
    int32_t m_textureX = 0;   // texture origin against the pen (x right, y down)
    int32_t m_textureY = 0;
    std::shared_ptr<const CGlyphTextureSource::Picture> m_texture;
    std::unique_ptr<RampSampler> m_ramp;
};


// The face's and each edge's mapping (pen coordinates) for a glyph box whose
// centre is (cx, cy).
void LayerAffines(const CGlyphStyle& style, double cx, double cy, Affine& face, std::vector<Affine>& edges)
{
    const Affine rotation = RotationAffine(style.Rotation());
    const Affine faceShape = GeometryAffine(style.FaceGeometry(), cx, cy);
    face = rotation.After(faceShape);
    edges.clear();
    for (const CGlyphStyle::Layer& layer : style.Edges())
        edges.push_back(layer.geometry.IsIdentity()
                            ? face
                            : rotation.After(GeometryAffine(layer.geometry, cx, cy).After(faceShape)));
}

// The box of the stretched coverage of a glyph (as Stretch makes it), without its samples.
Coverage StretchedBox(const orvia::GlyphBitmap& glyph, double scale)
{
    Coverage c;
    c.height = glyph.height;
    c.top = glyph.top;
    if (scale == 1.0) {
        c.width = glyph.width;
        c.left = glyph.left;
        return c;
    }
    c.left = static_cast<int32_t>(std::floor(glyph.left * scale));
    const int32_t right = static_cast<int32_t>(std::ceil((glyph.left + glyph.width) * scale));
    c.width = std::max(right - c.left, 0);
    return c;
}

// The box a coverage takes after the mapping (the unmapped box when it cannot be mapped).
Coverage MappedBox(const Coverage& box, const Affine& t)
{
    Coverage out;
    Affine inv;
    if (t.IsIdentity() || box.width <= 0 || box.height <= 0 || !t.Inverse(inv)
        || !WarpedBox(box.left, box.top, box.width, box.height, t, out))
        return box;
    return out;
}
} // namespace

CGlyphStyle CGlyphStyle::From(const EFFPAR& effects, double xScale)
{
    CGlyphStyle style;
    style.m_faceColor = orvia::engine2d::RgbOf(effects.faceColor);
    style.m_faceAlpha = orvia::engine2d::AlphaOf(effects.FaceColorWithAlpha());
    style.m_softness = Bounded(effects.softness);
    if (!(xScale > 0.0) || !std::isfinite(xScale))
        xScale = 1.0;
    style.m_xScale1024 = static_cast<int32_t>(std::lround(std::clamp(xScale, 1.0 / 16.0, 16.0) * 1024.0));
    style.m_faceFill = FillOf(effects.faceHasRamp != 0, effects.faceRamp, effects.faceDrawingCase,
                              effects.FaceTextureInUse(), effects.FaceTextureName());
    style.m_faceGeometry.hShear1024 = Shear1024(effects.hShear);
    style.m_faceGeometry.vShear1024 = Shear1024(effects.vShear);
    style.m_faceGeometry.hFlip = effects.hFlip != 0;
    style.m_faceGeometry.vFlip = effects.vFlip != 0;
    style.m_rotate = ((effects.rotate % 360) + 360) % 360;
    const int32_t count = std::clamp(effects.edgeCount, 0, kEdgeSlots);
    for (int32_t e = 0; e < count; ++e) {
        Layer layer;
        layer.type = effects.edgeType[e];
        if (layer.type < EFFPAR::kEdgeBorder || layer.type > EFFPAR::kEdgeGlow)
            layer.type = EFFPAR::kEdgeBorder;
        layer.size = Bounded(effects.edgeSize[e]);
        layer.blur = std::min(Bounded(effects.edgeBlur[e]) + Bounded(effects.edgeSoftness[e]), kMaxReach);
        layer.color = orvia::engine2d::RgbOf(effects.edgeColor[e]);
        layer.alpha = orvia::engine2d::AlphaOf(effects.EdgeColorWithAlpha(e));
        layer.fill = FillOf(effects.edgeHasRamp[e] != 0, effects.edgeRamp[e], effects.edgeDrawingCase[e],
                            effects.EdgeTextureInUse(e), effects.EdgeTextureName(e));
        layer.geometry.hShear1024 = Shear1024(effects.edgeHShear[e]);
        layer.geometry.vShear1024 = Shear1024(effects.edgeVShear[e]);
        layer.geometry.hFlip = effects.edgeHFlip[e] != 0;
        layer.geometry.vFlip = effects.edgeVFlip[e] != 0;
        if (layer.type == EFFPAR::kEdgeDropShadow || layer.type == EFFPAR::kEdgeOffset) {
            const double radians = (effects.edgeAngle[e] % 360) * 3.14159265358979323846 / 180.0;
            layer.dx = static_cast<int32_t>(std::lround(std::sin(radians) * layer.size));
            layer.dy = static_cast<int32_t>(std::lround(-std::cos(radians) * layer.size));
            if (layer.type == EFFPAR::kEdgeDropShadow && Bounded(effects.edgeBlur[e]) == 0)
                layer.blur = std::min(layer.blur + std::max(1, layer.size / 2), kMaxReach);
        }
        if (layer.alpha == 0)
            continue;
        style.m_edges.push_back(layer);
    }
    return style;
}

bool CGlyphStyle::IsPlain() const
{
    return m_faceColor == 0xFFFFFF && m_faceAlpha == 255 && m_softness == 0 && m_xScale1024 == 1024
        && m_edges.empty() && m_faceFill.IsPlain() && m_faceGeometry.IsIdentity() && m_rotate == 0;
}

CGlyphStyle::RampFrame CGlyphStyle::RowRampFrame(const orvia::engine2d::Rect32& rowBox, int32_t penX,
                                                  int32_t baselineY)
{
    if (rowBox.IsEmpty())
        return {};
    const int64_t left = int64_t{rowBox.left} - penX;
    const int64_t top = int64_t{baselineY} - rowBox.top;
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    if (left < -kLimit || left > kLimit || top < -kLimit || top > kLimit)
        return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), rowBox.Width(), rowBox.Height()};
}

bool CGlyphStyle::HasPlacedFill() const
{
    auto placed = [](const Fill& fill) { return fill.ramp || !fill.texture.empty(); };
    return placed(m_faceFill)
        || std::any_of(m_edges.begin(), m_edges.end(), [&](const Layer& layer) { return placed(layer.fill); });
}

void CGlyphStyle::Reach(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    left = top = right = bottom = 2 * m_softness;
    for (const Layer& layer : m_edges) {
        const int32_t blur = 2 * layer.blur;
        if (layer.type == EFFPAR::kEdgeBorder || layer.type == EFFPAR::kEdgeGlow) {
            const int32_t reach = layer.size + blur + 1;
            left = std::max(left, reach);
            top = std::max(top, reach);
            right = std::max(right, reach);
            bottom = std::max(bottom, reach);
        } else {
            left = std::max(left, std::max(-layer.dx, 0) + blur);
            right = std::max(right, std::max(layer.dx, 0) + blur);
            top = std::max(top, std::max(-layer.dy, 0) + blur);
            bottom = std::max(bottom, std::max(layer.dy, 0) + blur);
        }
    }
}

void CGlyphStyle::Extent(const orvia::GlyphBitmap& glyph, int32_t& width, int32_t& height) const
{
    const Coverage box = StretchedBox(glyph, m_xScale1024 / 1024.0);
    Affine face;
    std::vector<Affine> edges;
    LayerAffines(*this, box.left + box.width / 2.0, box.top - box.height / 2.0, face, edges);
    const Coverage faceBox = MappedBox(box, face);
    int64_t minLeft = faceBox.left, maxRight = faceBox.left + faceBox.width;
    int64_t maxTop = faceBox.top, minBottom = faceBox.top - faceBox.height;
    for (const Affine& t : edges) {
        const Coverage c = MappedBox(box, t);
        minLeft = std::min<int64_t>(minLeft, c.left);
        maxRight = std::max<int64_t>(maxRight, c.left + c.width);
        maxTop = std::max<int64_t>(maxTop, c.top);
        minBottom = std::min<int64_t>(minBottom, c.top - c.height);
    }
    int32_t padL = 0, padT = 0, padR = 0, padB = 0;
    Reach(padL, padT, padR, padB);
    width = static_cast<int32_t>(std::min<int64_t>(maxRight - minLeft + padL + padR, INT32_MAX));
    height = static_cast<int32_t>(std::min<int64_t>(maxTop - minBottom + padT + padB, INT32_MAX));
}

CGlyphStyle::Picture CGlyphStyle::Render(const orvia::GlyphBitmap& glyph, const RampFrame* rampFrame) const
{
    const Coverage cov = Stretch(glyph, m_xScale1024 / 1024.0);
    // Each layer's coverage in pen coordinates: flips about the glyph's box centre.
    const double cx = cov.left + cov.width / 2.0;
    const double cy = cov.top - cov.height / 2.0;
    Affine faceAffine;
    std::vector<Affine> edgeAffines;
    LayerAffines(*this, cx, cy, faceAffine, edgeAffines);
    const Coverage face = Warp(cov, faceAffine);
    std::vector<Coverage> edges;
    edges.reserve(m_edges.size());
    for (size_t k = 0; k < m_edges.size(); ++k)
        edges.push_back(m_edges[k].geometry.IsIdentity() ? face : Warp(cov, edgeAffines[k]));

    // The picture frame: every layer's coverage and the reach of the effects.
    int32_t minLeft = face.left, maxRight = face.left + face.width;
    int32_t maxTop = face.top, minBottom = face.top - face.height;
    for (const Coverage& c : edges) {
        minLeft = std::min(minLeft, c.left);
        maxRight = std::max(maxRight, c.left + c.width);
        maxTop = std::max(maxTop, c.top);
        minBottom = std::min(minBottom, c.top - c.height);
    }
    int32_t padL = 0, padT = 0, padR = 0, padB = 0;
    Reach(padL, padT, padR, padB);
    Picture picture;
    const int32_t w = (maxRight - minLeft) + padL + padR;
    const int32_t h = (maxTop - minBottom) + padT + padB;
    picture.width = w;
    picture.height = h;
    picture.left = minLeft - padL;
    picture.top = maxTop + padT;
    if (face.width <= 0 || face.height <= 0 || w <= 0 || h <= 0) {
        picture.width = picture.height = 0;
        return picture;
    }
    const size_t n = static_cast<size_t>(w) * h;
    auto place = [&](const Coverage& c) {
        Mask mask(n, 0.0f);
        const int32_t x0 = c.left - picture.left;
        const int32_t y0 = picture.top - c.top;
        for (int32_t y = 0; y < c.height; ++y)
            std::copy_n(&c.values[static_cast<size_t>(y) * c.width], c.width,
                        &mask[static_cast<size_t>(y + y0) * w + x0]);
        return mask;
    };

    // Premultiplied accumulation, furthest layer first.
    std::vector<float> acc(n * 4, 0.0f);
    auto paint = [&](const Mask& mask, const Fill& fill, uint32_t color, uint8_t alpha) {
        const FillSource source(fill, color, w, h, picture.left, picture.top, rampFrame);
        const float layerAlpha = alpha / 255.0f;
        for (size_t i = 0; i < n; ++i) {
            const float coverage = std::clamp(mask[i], 0.0f, 1.0f) * layerAlpha;
            if (coverage <= 0.0f)
                continue;
            uint32_t rgb = 0;
            float fillAlpha = 1.0f;
            source.At(i, rgb, fillAlpha);
            const float a = coverage * fillAlpha;
            if (a <= 0.0f)
                continue;
            float* p = &acc[i * 4];
            p[0] = (rgb & 0xFF) / 255.0f * a + p[0] * (1.0f - a);
            p[1] = ((rgb >> 8) & 0xFF) / 255.0f * a + p[1] * (1.0f - a);
            p[2] = ((rgb >> 16) & 0xFF) / 255.0f * a + p[2] * (1.0f - a);
            p[3] = a + p[3] * (1.0f - a);
        }
    };
    for (size_t k = m_edges.size(); k-- > 0;) {
        const Layer& layer = m_edges[k];
        const Mask glyphMask = place(edges[k]);
        Mask mask;
        switch (layer.type) {
        case EFFPAR::kEdgeGlow: {
            const float grow = layer.size / 2.0f;
            mask = Dilate(glyphMask, w, h, grow);
            BoxBlur(mask, w, h, layer.size - static_cast<int32_t>(grow) + layer.blur);
            break;
        }
        case EFFPAR::kEdgeDropShadow:
        case EFFPAR::kEdgeOffset:
            mask = Shift(glyphMask, w, h, layer.dx, layer.dy);
            BoxBlur(mask, w, h, layer.blur);
            break;
        default:
            mask = Dilate(glyphMask, w, h, static_cast<float>(layer.size));
            BoxBlur(mask, w, h, layer.blur);
            break;
        }
        paint(mask, layer.fill, layer.color, layer.alpha);
    }
    Mask faceMask = place(face);
    BoxBlur(faceMask, w, h, m_softness);
    paint(faceMask, m_faceFill, m_faceColor, m_faceAlpha);

    // Straight RGBA; uncovered texels take the colour of the layer furthest back.
    const uint32_t back = m_edges.empty() ? m_faceColor : m_edges.back().color;
    picture.rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const float* p = &acc[i * 4];
        uint8_t* out = &picture.rgba[i * 4];
        const float a = p[3];
        if (a <= 1.0f / 512.0f) {
            out[0] = static_cast<uint8_t>(back & 0xFF);
            out[1] = static_cast<uint8_t>((back >> 8) & 0xFF);
            out[2] = static_cast<uint8_t>((back >> 16) & 0xFF);
            out[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(std::lround(std::clamp(p[c] / a, 0.0f, 1.0f) * 255.0f));
        out[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return picture;
}
