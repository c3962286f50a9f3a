#include "effects/paths/PathObject.h"

#include "effects/paths/CompilerObjectManager.h"
#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/MotionPath.h"
#include "effects/paths/PathCodes.h"
#include "effects/paths/Spline.h"

#include <cmath>
#include <numbers>

using namespace orvia::paths;

namespace orvia::paths {

double EvaluatePathFunction(int32_t kind, double x, double a, double b, double c, double d)
{
    switch (kind) {
    case kQuadratic:
        return a * x * x + b * x + c;
    case kCubic:
        return a * x * x * x + b * x * x + c * x + d;
    case kSine:
        return a * std::sin((x - c) * b) + d;
    case kCosine:
        return a * std::cos((x - c) * b) + d;
    case kPoint:
        return a;
    default:
        return 0.0;
    }
}

} // namespace orvia::paths

namespace {

// The float nearest 1/180, as arcs convert their angles.
constexpr float kDegreeFactor = 0.0055555557f;
// An arc's probe step, about one degree.
constexpr double kArcProbe = 0.0175;
// The steps over which a joining curve's length is measured.
constexpr int kCurveLengthSteps = 10000;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double Distance3(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double dz = z1 - z0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Function(const PathSegment& s, double x)
{
    return EvaluatePathFunction(s.kind, x, s.params[kXCenter], s.params[kYCenter], s.params[kRadius],
                                s.params[kAspect]);
}

// The depth of the position numbered n.
double Depth(const PathSegment& profile, double n)
{
    return Function(profile, n);
}

PathSegment Compiled(const CFxOp& op)
{
    PathSegment s;
    s.kind = op.Kind();
    for (size_t i = 0; i < s.params.size(); ++i) {
        s.params[i] = op.GetParams()[i];
    }
    if (s.kind == kArc) {
        s.params[kStart] = s.params[kStart] * kDegreeFactor * std::numbers::pi_v<float>;
        s.params[kEnd] = s.params[kEnd] * kDegreeFactor * std::numbers::pi_v<float>;
    }
    s.join = static_cast<int32_t>(op.Join() - kJoinNone);
    return s;
}

bool IsValid(const CFxOp& op)
{
    return op.Kind() >= 0 && op.Kind() <= kLastSegmentKind && op.Axis() <= kAxisDepthProfile &&
           op.Join() >= kJoinNone && op.Join() <= kJoinCurve;
}

// A direction in degrees brought into (-180, 180].
double NormalisedDirection(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d <= -180.0) {
        d += 360.0;
    } else if (d > 180.0) {
        d -= 360.0;
    }
    return d;
}

PathSample Sample(double x, double y, double z, double direction, double rotation)
{
    PathSample p;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    p.z = static_cast<float>(z);
    p.direction = static_cast<float>(direction);
    p.rotation = static_cast<float>(rotation);
    return p;
}

} // namespace

float CPathObject::Spacing() const
{
    const CMotionPath* path = m_manager ? m_manager->GetCompiler() : nullptr;
    return path ? path->GetSpacing() : CMotionPath::kDefaultSpacing;
}

bool CPathObject::Full() const
{
    return m_samples.size() >= static_cast<size_t>(kMaxPathSamples);
}

void CPathObject::Append(const PathSample& sample)
{
    if (Full()) {
        m_capped = true;
        return;
    }
    m_samples.push_back(sample);
}

const PathSample* CPathObject::GetSample(int32_t index) const
{
    if (index < 0 || index >= m_sampleCount) {
        return nullptr;
    }
    return &m_samples[static_cast<size_t>(index)];
}

int32_t CPathObject::LoadFromBuffer(const uint8_t* bytes, size_t length)
{
    CFxData data;
    const int32_t hr = data.LoadFromBuffer(bytes, length);
    if (hr != 0) {
        return hr;
    }
    return CompileData(data);
}

void CPathObject::FitToRect()
{
    CMotionPath* path = m_manager ? m_manager->GetCompiler() : nullptr;
    if (!path) {
        return;
    }
    const CMotionPath::TextRect& rect = path->GetTextRect();
    if (rect.right <= rect.left || rect.bottom <= rect.top || path->GetLength() <= 0.0f) {
        return;
    }
    const double spacing = path->GetSpacing();
    const auto total = static_cast<int64_t>(static_cast<double>(rect.right - rect.left) / spacing + m_sampleCount);
    path->SetSpeed(static_cast<float>(spacing * static_cast<double>(total) / path->GetLength()));
}

int32_t CPathObject::Compile(const CXxData& data)
{
    m_plane = kPlaneUndecided;
    int32_t result = 0;
    PathSegment profile; // z = 0
    for (size_t i = 0; i < data.GetOpCount(); ++i) {
        const auto* op = dynamic_cast<const CFxOp*>(data.GetOp(i));
        if (!op || !IsValid(*op)) {
            result = kPathInvalidArg;
            continue;
        }
        if (m_plane == kPlaneUndecided) {
            m_plane = static_cast<int32_t>(op->Axis());
        }
        const PathSegment segment = Compiled(*op);
        if (op->Axis() == kAxisDepthProfile) {
            profile = segment;
            continue;
        }
        m_segments.push_back(segment);
        while (m_profiles.size() < m_segments.size()) {
            m_profiles.push_back(profile);
        }
    }
    while (m_profiles.size() < m_segments.size()) {
        m_profiles.push_back(profile);
    }
    if (m_plane == kPlaneUndecided) {
        m_plane = 0;
    }
    for (size_t i = 0; i < m_segments.size() && !m_capped; ++i) {
        SampleSegment(i);
    }
    m_sampleCount = static_cast<int32_t>(m_samples.size());
    if (m_capped) {
        return PATH_E_TOOMANYSAMPLES;
    }
    return result;
}

PathSample CPathObject::FirstPosition(const PathSegment& s, const PathSegment& profile)
{
    StepState state;
    state.param = s.params[kStart];
    StepSegment(s, profile, state);
    return state.sample;
}

void CPathObject::SampleSegment(size_t index)
{
    const PathSegment& s = m_segments[index];
    const PathSegment& profile = m_profiles[index];
    if (!m_samples.empty()) {
        if (s.join == kCompiledJoinStraight) {
            JoinStraight(s, profile);
        } else if (s.join == kCompiledJoinCurve) {
            JoinCurve(index, profile);
        }
    }
    const size_t before = m_samples.size();
    StepState state;
    state.param = s.params[kStart];
    while (StepSegment(s, profile, state)) {
        if (Full()) {
            m_capped = true;
            break;
        }
        Append(state.sample);
    }
    const size_t added = m_samples.size() - before;
    if (before >= 2 && added == 1 && s.kind != kPoint) {
        const PathSample& from = m_samples[m_samples.size() - 2];
        PathSample& last = m_samples.back();
        last.direction = static_cast<float>(Degrees(std::atan2(last.y - from.y, last.x - from.x)));
    }
}

void CPathObject::JoinStraight(const PathSegment& s, const PathSegment& profile)
{
    const PathSample first = FirstPosition(s, profile);
    const PathSample prev = m_samples.back();
    const double distance = Distance3(prev.x, prev.y, prev.z, first.x, first.y, first.z);
    const double theta = Degrees(std::atan2(first.y - prev.y, first.x - prev.x));
    const double spacing = Spacing();
    for (double along = spacing; along < distance && !Full(); along += spacing) {
        const double f = along / distance;
        const auto n = static_cast<double>(m_samples.size());
        Append(Sample(prev.x + f * (first.x - prev.x), prev.y + f * (first.y - prev.y), Depth(profile, n + 1), theta,
                      theta));
    }
    if (Full()) {
        m_capped = true;
    }
}

void CPathObject::JoinCurve(size_t index, const PathSegment& profile)
{
    const PathSegment& s = m_segments[index];
    const PathSample first = FirstPosition(s, profile);
    const PathSample prev = m_samples.back();
    const double distance = Distance3(prev.x, prev.y, prev.z, first.x, first.y, first.z);
    const bool afterPoint = index > 0 && m_segments[index - 1].kind == kPoint;
    const double headLength = afterPoint ? m_segments[index - 1].params[kRadius] : distance;
    const double tailLength = s.kind == kPoint ? s.params[kAspect] : distance;
    const double h1 = Radians(prev.direction);
    const double h2 = Radians(first.direction <= 0.0f ? first.direction + 180.0 : first.direction - 180.0);
    const CSpline curve({prev.x, prev.y}, {prev.x + headLength * std::cos(h1), prev.y + headLength * std::sin(h1)},
                        {first.x + tailLength * std::cos(h2), first.y + tailLength * std::sin(h2)},
                        {first.x, first.y});

    double n = static_cast<double>(m_samples.size());
    double length = 0.0;
    SplinePoint last = curve.Evaluate(0.0);
    double lastZ = Depth(profile, n);
    for (int i = 1; i <= kCurveLengthSteps; ++i) {
        const SplinePoint p = curve.Evaluate(i * 0.0001);
        const double z = Depth(profile, n + i);
        length += Distance3(last.x, last.y, lastZ, p.x, p.y, z);
        last = p;
        lastZ = z;
    }
    const double spacing = Spacing();
    const double steps = std::trunc(length / spacing);
    if (!(steps >= 1.0)) {
        return;
    }
    if (steps > static_cast<double>(kMaxPathSamples)) {
        m_capped = true;
        return;
    }
    const double delta = 1.0 / steps;
    SplinePoint q = curve.Evaluate(0.0);
    double zq = Depth(profile, n);
    for (double t = delta; t < 1.0 && !Full();) {
        n += 1.0;
        const SplinePoint p = curve.Evaluate(t);
        const double z = Depth(profile, n);
        const double chord = Distance3(q.x, q.y, zq, p.x, p.y, z);
        const double next = chord > 0.0 ? (t - delta) + (spacing / chord) * delta : t;
        const SplinePoint r = curve.Evaluate(next);
        const double theta = Degrees(std::atan2(r.y - q.y, r.x - q.x));
        Append(Sample(q.x, q.y, zq, theta, theta));
        // Each step moves on by at least a thousandth of delta, so a curve
        // that folds back on itself still ends.
        t = std::max(next + delta, t + delta * 0.001);
        zq = z;
        q = r;
    }
}

bool CPathObject::StepSegment(const PathSegment& s, const PathSegment& profile, StepState& st)
{
    return s.kind == kArc ? StepArc(s, profile, st) : StepFunction(s, profile, st);
}

bool CPathObject::StepFunction(const PathSegment& s, const PathSegment& profile, StepState& st)
{
    const double spacing = Spacing();
    const bool increasing = !(s.params[kStart] > s.params[kEnd]);
    const double sign = increasing ? 1.0 : -1.0;
    const auto n = static_cast<double>(m_samples.size());
    const double x = st.param;
    const double y = Function(s, x);
    const double z = Depth(profile, n);
    const double xp = x + sign * spacing;
    const double chord = Distance3(x, y, z, xp, Function(s, xp), Depth(profile, n + 1));
    double next = chord > 0.0 ? x + sign * spacing * (spacing / chord) : xp;
    if (next == x) {
        // Too large an x for the step to move it: the segment cannot go on.
        next = increasing ? HUGE_VAL : -HUGE_VAL;
    }
    const double rotation = Degrees(std::atan2(Function(s, next) - y, next - x));
    const double direction = s.kind == kPoint ? NormalisedDirection(s.params[kYCenter]) : rotation;
    st.sample = Sample(x, y, z, direction, s.kind == kPoint ? 0.0 : rotation);
    st.param = next;
    return increasing ? x <= s.params[kEnd] : x >= s.params[kEnd];
}

bool CPathObject::StepArc(const PathSegment& s, const PathSegment& profile, StepState& st)
{
    const double spacing = Spacing();
    const double start = s.params[kStart];
    const double end = s.params[kEnd];
    const bool increasing = start <= end;
    const double sign = increasing ? 1.0 : -1.0;
    const double sweep = end - start;
    auto point = [&](double theta, double* px, double* py) {
        // An arc whose Start and End are equal does not grow.
        const double growth = sweep != 0.0 ? s.params[kSpiral] * (theta - start) / sweep : 0.0;
        const double radius = s.params[kRadius] + growth;
        *px = s.params[kXCenter] + radius * std::cos(theta);
        *py = s.params[kYCenter] + radius * std::sin(theta) * s.params[kAspect];
    };
    const auto n = static_cast<double>(m_samples.size());
    const double theta = st.param;
    double x = 0.0;
    double y = 0.0;
    point(theta, &x, &y);
    const double z = Depth(profile, n);
    double xp = 0.0;
    double yp = 0.0;
    point(theta + sign * kArcProbe, &xp, &yp);
    const double d = Distance3(x, y, z, xp, yp, Depth(profile, n + 1));
    double next = d > 0.0 ? theta + sign * (spacing / d) * kArcProbe : theta + sign * kArcProbe;
    if (next == theta) {
        next = theta + sign * kArcProbe;
    }
    if (next == theta) {
        next = increasing ? HUGE_VAL : -HUGE_VAL;
    }
    double xn = 0.0;
    double yn = 0.0;
    point(next, &xn, &yn);
    const double direction = Degrees(std::atan2(yn - y, xn - x));
    st.sample = Sample(x, y, z, direction, direction);
    st.param = next;
    return increasing ? next <= end : next >= end;
}
