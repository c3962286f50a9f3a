#include "scene/animation/Interpolation.h"

#include "gl/math/Spline.h"

#include <algorithm>
#include <cmath>

namespace orvia::interp {

namespace {

// The ease-in ramp of length `ease` that ends at speed `speed`: a cubic
// Bezier from (0, 0) with a flat start to (ease, speed * ease / 2), read as
// y(x). Its end slope is `speed`, so it joins the constant part smoothly.
double RampIn(double x, double ease, double speed)
{
    const CSpline ramp({0.0, 0.0}, {ease, speed * ease * 0.5}, {ease * 0.5, 0.0}, {ease * 0.5, 0.0});
    return ramp.YForX(x);
}

// The ease length of a key in a segment: its ease time, at most the segment;
// 0 (or less) means the whole segment.
double EaseLength(int32_t easeTime, double length)
{
    return easeTime > 0 ? std::min<double>(easeTime, length) : length;
}

// A handle point usable for the segment [f0, f1]: handles that reach beyond
// the other key are pulled back along their own direction to its frame, so
// that the curve stays a function of the frame. Null when the handle points
// the wrong way.
bool FitOutHandle(const KeyPoint& h, double f0, double v0, double f1, CSpline::Point& out)
{
    if (h.frame < f0) {
        return false;
    }
    double k = 1.0;
    if (h.frame > f1) {
        k = (f1 - f0) / (h.frame - f0);
    }
    out = {f0 + (h.frame - f0) * k, v0 + (h.value - v0) * k};
    return true;
}

bool FitInHandle(const KeyPoint& h, double f0, double f1, double v1, CSpline::Point& out)
{
    if (h.frame > f1) {
        return false;
    }
    double k = 1.0;
    if (h.frame < f0) {
        k = (f1 - f0) / (f1 - h.frame);
    }
    out = {f1 - (f1 - h.frame) * k, v1 - (v1 - h.value) * k};
    return true;
}

double SplineValue(const Segment& s, double t)
{
    const double d = s.f1 - s.f0;
    const double slope = (s.v1 - s.v0) / d;
    const double m0 = s.hasPrev ? (s.v1 - s.vp) / (s.f1 - s.fp) : slope;
    const double m1 = s.hasNext ? (s.vn - s.v0) / (s.fn - s.f0) : slope;
    CSpline::Point c1{s.f0 + d / 3.0, s.v0 + m0 * d / 3.0};
    CSpline::Point c2{s.f1 - d / 3.0, s.v1 - m1 * d / 3.0};
    bool evenX = true;
    if (s.outHandle && FitOutHandle(*s.outHandle, s.f0, s.v0, s.f1, c1)) {
        evenX = false;
    }
    if (s.inHandle && FitInHandle(*s.inHandle, s.f0, s.f1, s.v1, c2)) {
        evenX = false;
    }
    const CSpline curve({s.f0, s.v0}, {s.f1, s.v1}, c1, c2);
    // Handles at a third of the segment make x linear in the curve parameter.
    return evenX ? curve.YAt((t - s.f0) / d) : curve.YForX(t);
}

uint32_t ToPackedColour(double c)
{
    if (!(c > 0.0)) {
        return 0;
    }
    return c >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(std::lround(c));
}

} // namespace

bool IsKnownKind(int32_t kind)
{
    return kind >= Default && kind <= EaseOutIn;
}

double EaseFraction(double s, double length, double easeIn, double easeOut)
{
    if (s <= 0.0) {
        return 0.0;
    }
    if (s >= length) {
        return 1.0;
    }
    const double speed = 1.0 / (length - 0.5 * (easeIn + easeOut));
    if (easeIn > 0.0 && s < easeIn) {
        return RampIn(s, easeIn, speed);
    }
    if (easeOut > 0.0 && s > length - easeOut) {
        return 1.0 - RampIn(length - s, easeOut, speed);
    }
    return speed * (s - 0.5 * easeIn);
}

double SegmentFraction(int32_t kind, double s, double length, int32_t easeTime)
{
    if (kind == Jump) {
        return s >= length ? 1.0 : 0.0;
    }
    if (s <= 0.0) {
        return 0.0;
    }
    if (s >= length) {
        return 1.0;
    }
    const double ease = EaseLength(easeTime, length);
    switch (kind) {
    case EaseIn:
        return EaseFraction(s, length, ease, 0.0);
    case EaseOut:
        return EaseFraction(s, length, 0.0, ease);
    case EaseInOut: {
        const double e = std::min(ease, 0.5 * length);
        return EaseFraction(s, length, e, e);
    }
    case EaseOutIn: {
        const double half = 0.5 * length;
        const double e = std::min(ease, half);
        return s < half ? 0.5 * EaseFraction(s, half, 0.0, e)
                        : 0.5 + 0.5 * EaseFraction(s - half, half, e, 0.0);
    }
    default:
        return s / length;
    }
}

double Blend(double v0, double v1, double w)
{
    if (w <= 0.0 || v0 == v1) {
        return v0;
    }
    if (w >= 1.0) {
        return v1;
    }
    const double d = v1 - v0;
    return std::isfinite(d) ? v0 + d * w : v0 * (1.0 - w) + v1 * w;
}

double BlendPackedColour(double c0, double c1, double w)
{
    const uint32_t a = ToPackedColour(c0);
    const uint32_t b = ToPackedColour(c1);
    w = std::clamp(w, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = (a >> shift) & 0xFFu;
        const double y = (b >> shift) & 0xFFu;
        out |= static_cast<uint32_t>(std::lround(x + (y - x) * w)) << shift;
    }
    return out;
}

double Evaluate(const Segment& s, double t)
{
    const double d = s.f1 - s.f0;
    if (t <= s.f0 || !(d > 0.0)) {
        return s.v0;
    }
    if (t >= s.f1) {
        return s.v1;
    }
    if (s.packedColour) {
        const double w = s.kind == Spline ? (t - s.f0) / d : SegmentFraction(s.kind, t - s.f0, d, s.easeTime);
        return BlendPackedColour(s.v0, s.v1, w);
    }
    if (s.kind == Spline) {
        const double v = SplineValue(s, t);
        if (std::isfinite(v)) {
            return v;
        }
    }
    return Blend(s.v0, s.v1, SegmentFraction(s.kind, t - s.f0, d, s.easeTime));
}

} // namespace orvia::interp

bool IsTangentInterpolation(int32_t kind)
{
    return kind >= orvia::interp::EaseIn && kind <= orvia::interp::EaseOutIn;
}
