#include "text/window/AncestorTransform.h"

#include <cmath>
#include <numbers>

namespace orvia::textwindow {

namespace {

constexpr int kNoAxis = -1;
constexpr int kSeveralAxes = 3;
// |sin| of the middle angle past which X and Z turn about one axis.
constexpr double kGimbalLimit = 1.0 - 1e-12;
constexpr double kDegrees = 180.0 / std::numbers::pi;

using Matrix = std::array<double, 9>;

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    }
    return out;
}

// Rx(x) * Ry(y) * Rz(z), the order the scene turns a node in.
Matrix RotationOf(const std::array<double, 3>& degrees)
{
    const double x = degrees[0] / kDegrees;
    const double y = degrees[1] / kDegrees;
    const double z = degrees[2] / kDegrees;
    const Matrix rx{1, 0, 0, 0, std::cos(x), -std::sin(x), 0, std::sin(x), std::cos(x)};
    const Matrix ry{std::cos(y), 0, std::sin(y), 0, 1, 0, -std::sin(y), 0, std::cos(y)};
    const Matrix rz{std::cos(z), -std::sin(z), 0, std::sin(z), std::cos(z), 0, 0, 0, 1};
    return Multiply(Multiply(rx, ry), rz);
}

// The axis the angles turn about: kNoAxis for none, kSeveralAxes for more than one.
int TurnAxisOf(const std::array<double, 3>& degrees)
{
    int axis = kNoAxis;
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] == 0.0)
            continue;
        if (axis != kNoAxis)
            return kSeveralAxes;
        axis = i;
    }
    return axis;
}

int CombinedAxis(int a, int b)
{
    if (a == kNoAxis)
        return b;
    if (b == kNoAxis || a == b)
        return a;
    return kSeveralAxes;
}

} // namespace

AncestorTransform::AncestorTransform(const Triple& position, const Triple& angles, const Triple& scale)
    : m_position(position), m_rotation(RotationOf(angles)), m_scale(scale), m_angleSum(angles),
      m_turnAxis(TurnAxisOf(angles))
{
}

void AncestorTransform::Under(const Triple& position, const Triple& angles, const Triple& scale, const Triple& centre)
{
    const Matrix turn = RotationOf(angles);
    const Triple scaled{(m_position[0] - centre[0]) * scale[0], (m_position[1] - centre[1]) * scale[1],
                        (m_position[2] - centre[2]) * scale[2]};
    for (int r = 0; r < 3; ++r)
        m_position[r] = position[r] + centre[r] + turn[3 * r] * scaled[0] + turn[3 * r + 1] * scaled[1] +
                        turn[3 * r + 2] * scaled[2];
    m_rotation = Multiply(turn, m_rotation);
    for (int i = 0; i < 3; ++i) {
        m_scale[i] *= scale[i];
        m_angleSum[i] += angles[i];
    }
    m_turnAxis = CombinedAxis(m_turnAxis, TurnAxisOf(angles));
}

AncestorTransform::Triple AncestorTransform::Angles() const
{
    if (m_turnAxis != kSeveralAxes)
        return m_angleSum;
    // R = Rx * Ry * Rz: R[0][2] = sin y, R[1][2] = -sin x cos y, R[2][2] = cos x cos y,
    // R[0][1] = -cos y sin z, R[0][0] = cos y cos z.
    const Matrix& m = m_rotation;
    const double sinY = std::fmax(-1.0, std::fmin(1.0, m[2]));
    const double y = std::asin(sinY);
    if (std::fabs(sinY) < kGimbalLimit)
        return {std::atan2(-m[5], m[8]) * kDegrees, y * kDegrees, std::atan2(-m[1], m[0]) * kDegrees};
    // Y at ±90: X and Z turn about one axis; all of it is read as X.
    const double side = sinY > 0.0 ? 1.0 : -1.0;
    return {std::atan2(side * m[7], m[4]) * kDegrees, y * kDegrees, 0.0};
}

} // namespace orvia::textwindow
