#include "text/engine2d/GlyphStyle.h"

#include "text/fonts/GlyphBitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        && m_edges.empty();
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

CGlyphStyle::Picture CGlyphStyle::Render(const orvia::GlyphBitmap& glyph) const
{
    const Coverage cov = Stretch(glyph, m_xScale1024 / 1024.0);
    int32_t padL = 0, padT = 0, padR = 0, padB = 0;
    Reach(padL, padT, padR, padB);
    Picture picture;
    const int32_t w = cov.width + padL + padR;
    const int32_t h = cov.height + padT + padB;
    picture.width = w;
    picture.height = h;
    picture.left = cov.left - padL;
    picture.top = cov.top + padT;
    if (w <= 0 || h <= 0) {
        picture.width = picture.height = 0;
        return picture;
    }
    const size_t n = static_cast<size_t>(w) * h;
    Mask glyphMask(n, 0.0f);
    for (int32_t y = 0; y < cov.height; ++y)
        std::copy_n(&cov.values[static_cast<size_t>(y) * cov.width], cov.width,
                    &glyphMask[static_cast<size_t>(y + padT) * w + padL]);

    // Premultiplied accumulation, furthest layer first.
    std::vector<float> acc(n * 4, 0.0f);
    auto paint = [&](const Mask& mask, uint32_t color, uint8_t alpha) {
        const float r = (color & 0xFF) / 255.0f;
        const float g = ((color >> 8) & 0xFF) / 255.0f;
        const float b = ((color >> 16) & 0xFF) / 255.0f;
        const float layerAlpha = alpha / 255.0f;
        for (size_t i = 0; i < n; ++i) {
            const float a = std::clamp(mask[i], 0.0f, 1.0f) * layerAlpha;
            if (a <= 0.0f)
                continue;
            float* p = &acc[i * 4];
            p[0] = r * a + p[0] * (1.0f - a);
            p[1] = g * a + p[1] * (1.0f - a);
            p[2] = b * a + p[2] * (1.0f - a);
            p[3] = a + p[3] * (1.0f - a);
        }
    };
    for (auto it = m_edges.rbegin(); it != m_edges.rend(); ++it) {
        const Layer& layer = *it;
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
        paint(mask, layer.color, layer.alpha);
    }
    Mask face = glyphMask;
    BoxBlur(face, w, h, m_softness);
    paint(face, m_faceColor, m_faceAlpha);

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
