#include "gl/math/QuaternionFunctions.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kEpsilon = 1.1920928955078125e-7;
// Cosines this close to +-1 count as equal or opposite quaternions: unit
// quaternions stored as floats never reach a cosine of exactly 1 with
// themselves, and the spinning weights divide by sin(theta).
constexpr double kParallel = 1e-6;
// Thresholds of the classic interpolations.
constexpr double kClassicThreshold = 0.05f;

double DotDouble(const CQuaternion& a, const CQuaternion& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y
           + static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
}

// w1 * q1 + w2 * q2, computed in double.
CQuaternion Blend(double w1, const CQuaternion& q1, double w2, const CQuaternion& q2)
{
    return CQuaternion(static_cast<float>(w1 * q1.x + w2 * q2.x),
                       static_cast<float>(w1 * q1.y + w2 * q2.y),
                       static_cast<float>(w1 * q1.z + w2 * q2.z),
                       static_cast<float>(w1 * q1.w + w2 * q2.w));
}

// Weights of the spinning slerp for an angle theta = acos(c) with 0 < theta < pi.
void SpinWeights(double c, double t, int spins, double& w1, double& w2)
{
    const double theta = std::acos(c);
    const double phi = spins * t * kPi;
    const double s = std::sin(theta);
    w1 = std::sin((1.0 - t) * theta - phi) / s;
    w2 = std::sin(t * theta + phi) / s;
}

// The spinning slerp once q2 (possibly negated) and c = q1 . q2 are known.
CQuaternion SlerpSpin(const CQuaternion& q1, const CQuaternion& q2, double c, float t, int spins)
{
    CQuaternion r;
    if (c > -1.0 + kParallel && c < 1.0 - kParallel)
    {
        double w1, w2;
        SpinWeights(c, t, spins, w1, w2);
        r = Blend(w1, q1, w2, q2);
        return r.Normalize();
    }
    QuaternionNlerp(r, q1, c < 0.0 ? -q2 : q2, t);
    return r;
}

// The classic interpolation once q2 (possibly negated) and c are known. In
// the nearly-opposite case the path runs from q1 to -q1 through `via`.
CQuaternion SlerpSpinClassic(const CQuaternion& q1, const CQuaternion& q2, double c, float t,
                             int spins, const CQuaternion& via)
{
    CQuaternion r;
    if (1.0 + c <= kClassicThreshold)
    {
        r = Blend(std::sin((0.5 - t) * kPi), q1, std::sin(t * kPi), via);
    }
    else if (1.0 - c < kClassicThreshold)
    {
        // Nearly equal: the linear blend runs spins + 1 times. Each run ends on
        // q2 (the fraction reaches 1, not 0), so t = 1 gives q2.
        const double phase = t * (spins + 1.0);
        double f = phase - std::floor(phase);
        if (f == 0.0 && phase > 0.0)
            f = 1.0;
        r = Blend(1.0 - f, q1, f, q2);
    }
    else
    {
        double w1, w2;
        SpinWeights(c, t, spins, w1, w2);
        r = Blend(w1, q1, w2, q2);
    }
    return r.Normalize();
}

} // namespace

CQuaternion& QuaternionLog(CQuaternion& out, const CQuaternion& q)
{
    CQuaternion r(0.0f, 0.0f, 0.0f, 0.0f);
    if (std::fabs(q.w) >= 1.0f)
    {
        r.x = q.x;
        r.y = q.y;
        r.z = q.z;
    }
    else
    {
        const double theta = std::acos(static_cast<double>(q.w));
        const double s = std::sin(theta);
        if (std::fabs(s) >= kEpsilon)
        {
            const double f = theta / s;
            r.x = static_cast<float>(q.x * f);
            r.y = static_cast<float>(q.y * f);
            r.z = static_cast<float>(q.z * f);
        }
    }
    return out = r;
}

CQuaternion& QuaternionExp(CQuaternion& out, const CQuaternion& v)
{
    const double vx = v.x, vy = v.y, vz = v.z;
    const double theta = std::sqrt(vx * vx + vy * vy + vz * vz);
    // sin(theta) / theta tends to 1 as theta goes to 0; near a half turn it
    // must still scale the vector part down, so the test is on theta itself.
    const double f = theta < kEpsilon ? 1.0 : std::sin(theta) / theta;
    return out.Set(static_cast<float>(vx * f), static_cast<float>(vy * f),
                   static_cast<float>(vz * f), static_cast<float>(std::cos(theta)));
}

CQuaternion& QuaternionPow(CQuaternion& out, const CQuaternion& q, float t)
{
    CQuaternion log;
    QuaternionLog(log, q);
    return QuaternionExp(out, log * static_cast<double>(t));
}

CQuaternion& QuaternionNlerp(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                             float t)
{
    out = Blend(1.0 - t, q1, t, q2);
    return out.Normalize();
}

CQuaternion& QuaternionSlerpSpin(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                                 float t, int spins)
{
    return out = SlerpSpin(q1, q2, DotDouble(q1, q2), t, spins);
}

CQuaternion& QuaternionSlerpSpinShortest(CQuaternion& out, const CQuaternion& q1,
                                         const CQuaternion& q2, float t, int spins)
{
    const double c = DotDouble(q1, q2);
    if (c < 0.0)
        return out = SlerpSpin(q1, -q2, -c, t, spins);
    return out = SlerpSpin(q1, q2, c, t, spins);
}

CQuaternion& QuaternionSquadControl(CQuaternion& out, const CQuaternion& q, const CQuaternion& a,
                                    const CQuaternion& b)
{
    const CQuaternion inverse = Inverse(q);
    CQuaternion l1, l2;
    QuaternionLog(l1, inverse * a);
    QuaternionLog(l2, inverse * b);
    CQuaternion e;
    QuaternionExp(e, (l1 + l2) * -0.25);
    return out = q * e;
}

void QuaternionSquadControls(CQuaternion& outA, CQuaternion& outB, const CQuaternion& qA,
                             const CQuaternion& qB, const CQuaternion& qBefore,
                             const CQuaternion& qAfter)
{
    CQuaternion a, b;
    QuaternionSquadControl(a, qA, qB, qBefore);
    QuaternionSquadControl(b, qAfter, qB, qA);
    outA = a;
    outB = b;
}

CQuaternion& QuaternionSquadSpinShortest(CQuaternion& out, const CQuaternion& qA,
                                         const CQuaternion& a, const CQuaternion& b,
                                         const CQuaternion& qB, float t, int spins)
{
    CQuaternion r1, r2;
    QuaternionSlerpSpinShortest(r1, qA, qB, t, spins);
    QuaternionSlerpSpin(r2, a, b, t, spins);
    return QuaternionSlerpSpin(out, r1, r2, 2.0f * t * (1.0f - t), spins);
}

CQuaternion& QuaternionSquadSpin(CQuaternion& out, const CQuaternion& qA, const CQuaternion& qB,
                                 const CQuaternion& a, const CQuaternion& b, float t, int spins)
{
    CQuaternion r1, r2;
    QuaternionSlerpSpin(r1, qA, qB, t, spins);
    QuaternionSlerpSpin(r2, a, b, t, spins);
    QuaternionSlerpSpin(out, r1, r2, 2.0f * t * (1.0f - t), spins);
    return out.Normalize();
}

void QuaternionTangents(CQuaternion& outIn, CQuaternion& outOut, const CQuaternion& q0,
                        const CQuaternion& q1, const CQuaternion& q2)
{
    CQuaternion l0, l1;
    QuaternionLog(l0, Inverse(q0) * q1);
    QuaternionLog(l1, Inverse(q1) * q2);
    const CQuaternion d = (l0 - l1) * 0.25;
    CQuaternion e1, e2;
    QuaternionExp(e1, d);
    QuaternionExp(e2, -d);
    const CQuaternion key = q1;
    outIn = key * e1;
    outOut = key * e2;
}

CQuaternion& QuaternionSlerpScaled(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                                   float t, float s)
{
    CQuaternion log, e;
    QuaternionLog(log, q2 * Inverse(q1));
    QuaternionExp(e, log * (static_cast<double>(t) * s));
    return out = e * q1;
}

CQuaternion& QuaternionSlerpSpinClassic(CQuaternion& out, const CQuaternion& q1,
                                        const CQuaternion& q2, float t, int spins)
{
    const CQuaternion via(-q1.x, q1.y, -q1.z, q1.w);
    return out = SlerpSpinClassic(q1, q2, DotDouble(q1, q2), t, spins, via);
}

CQuaternion& QuaternionSlerpSpinClassicShortest(CQuaternion& out, const CQuaternion& q1,
                                                const CQuaternion& q2, float t, int spins)
{
    // A quaternion perpendicular to q1.
    const CQuaternion via(-q1.y, q1.x, -q1.w, q1.z);
    const double c = DotDouble(q1, q2);
    if (c < 0.0)
        return out = SlerpSpinClassic(q1, -q2, -c, t, spins, via);
    return out = SlerpSpinClassic(q1, q2, c, t, spins, via);
}
