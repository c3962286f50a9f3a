#include "effects/image/PieceMotion.h"

#include "effects/image/AssembleParams.h"
#include "effects/image/CrumbleParams.h"

#include <algorithm>
#include <cmath>

namespace orvia::image {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kFullTurn = 360.0;
constexpr int32_t kDriftSteps = 20;
constexpr double kDriftUnit = 0.1;
constexpr int32_t kCrumbleSpinSteps = 5;
constexpr int32_t kFallSteps = 10;
constexpr int32_t kFallBase = 3;
constexpr double kFallUnit = 0.005;
constexpr double kSideUnit = 0.005;
constexpr int32_t kDepthSteps = 40;
constexpr double kDepthUnit = 0.0005;
constexpr int32_t kSpeedSteps = 61;
constexpr int32_t kSpeedBase = 10;
constexpr float kSpeedUnit = 0.1f;
constexpr double kQuarter = 0.25;
constexpr int32_t kAlphaSteps = 200;
constexpr double kAlphaUnit = 0.001;
constexpr int32_t kFromFirst = 0;
constexpr int32_t kFromSecond = 1;
// An effect without length shows its pieces whole at once.
constexpr float kAlwaysOpaque = -1.0f;

bool Even(CEffectRandom& random)
{
    return random.Next() % 2 == 0;
}

// 1, 0 or -1 when the first draw is even, else 1, 2 or 3.
double WholeTurns(CEffectRandom& random)
{
    return Even(random) ? 1 - random.Next() % 3 : 1 + random.Next() % 3;
}

double Positive(CEffectRandom& random)
{
    return (random.Next() % kDriftSteps + 1) * kDriftUnit;
}

double Negative(CEffectRandom& random)
{
    return (-1 - random.Next() % kDriftSteps) * kDriftUnit;
}

double EitherWay(CEffectRandom& random)
{
    return Even(random) ? Positive(random) : Negative(random);
}

// A displacement from side 0 or 1 (`firstPositive`: side 0 is the
// positive side) or either (2); none when the axis is off.
double FromSide(bool on, int32_t from, bool firstPositive, CEffectRandom& random)
{
    if (!on)
        return 0.0;
    if (from == kFromFirst)
        return firstPositive ? Positive(random) : Negative(random);
    if (from == kFromSecond)
        return firstPositive ? Negative(random) : Positive(random);
    return EitherWay(random);
}

void TurnAboutCentre(CEffectPiece& piece, const double angles[3])
{
    piece.Translate(-piece.centre.x, -piece.centre.y, -piece.centre.z);
    for (int32_t axis = CEffectPiece::kAxisX; axis <= CEffectPiece::kAxisZ; ++axis)
        piece.Rotate(angles[axis], axis);
    piece.Translate(piece.centre.x, piece.centre.y, piece.centre.z);
}

void SettleCentreDepth(CEffectPiece& piece)
{
    piece.centre.z = (piece.v[2].z + piece.v[0].z) / 2.0f;
}

void WholeTurnsAt(CEffectPiece& piece, double p)
{
    const double angles[3] = {piece.spin[0] * kFullTurn * p * kRadiansPerDegree,
                              piece.spin[1] * kFullTurn * p * kRadiansPerDegree,
                              piece.spin[2] * kFullTurn * p * kRadiansPerDegree};
    TurnAboutCentre(piece, angles);
}

} // namespace

void LayOutDetonate(std::vector<CEffectPiece>& pieces, CEffectRandom& random)
{
    for (CEffectPiece& piece : pieces) {
        for (double& spin : piece.spin)
            spin = WholeTurns(random);
        for (double& velocity : piece.velocity)
            velocity = EitherWay(random);
    }
}

void PlaceDetonate(std::vector<CEffectPiece>& pieces, double p)
{
    for (CEffectPiece& piece : pieces) {
        piece.ResetToRest();
        WholeTurnsAt(piece, p);
        piece.Translate(piece.velocity[0] * p, piece.velocity[1] * p, piece.velocity[2] * p);
        SettleCentreDepth(piece);
    }
}

void LayOutCrumble(std::vector<CEffectPiece>& pieces, CEffectRandom& random)
{
    for (CEffectPiece& piece : pieces) {
        for (double& spin : piece.spin)
            spin = Even(random) ? random.Next() % kCrumbleSpinSteps : -(random.Next() % kCrumbleSpinSteps);
        piece.velocity[1] = (random.Next() % kFallSteps + kFallBase) * kFallUnit;
        piece.velocity[0] = (random.Next() % 2) * kSideUnit;
        if (!Even(random))
            piece.velocity[0] = -piece.velocity[0];
        piece.velocity[2] = (random.Next() % kDepthSteps) * kDepthUnit;
        if (!Even(random))
            piece.velocity[2] = -piece.velocity[2];
        piece.time = -1.0;
    }
}

Point2f CrumbleFront(int32_t direction, double width, double height, double p)
{
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    switch (direction) {
    case 0: return {-hw + width * p, hh - height * p};
    case 1: return {hw, hh - height * p};
    case 2: return {hw - width * p, hh - height * p};
    case 3: return {-hw + width * p, -hh};
    case 4: return {hw * p, hh * p};
    case 5: return {hw - width * p, -hh};
    case 6: return {-hw + width * p, -hh + height * p};
    case 7: return {-hw, -hh + height * p};
    case 8: return {hw - width * p, -hh + height * p};
    default: return {-hw, 0.0}; // no front moves
    }
}

double CrumbleDistance(int32_t direction, const CEffectPiece& piece, Point2f front)
{
    const Vec3f& v0 = piece.v[0];
    const Vec3f& v1 = piece.v[1];
    const Vec3f& v2 = piece.v[2];
    const double fx = front.x;
    const double fy = front.y;
    switch (direction) {
    case 0: return std::min(fx - v0.x, v0.y - fy);
    case 1: return v0.y - fy;
    case 2: return std::min(v2.x - fx, v0.y - fy);
    case 3: return fx - v0.x;
    case 4: return std::min(fx - std::fabs(piece.centre.x), fy - std::fabs(piece.centre.y));
    case 5: return v2.x - fx;
    case 6: return std::min(fx - v0.x, fy - v1.y);
    case 7: return fy - v1.y;
    case 8: return std::min(v2.x - fx, fy - v1.y);
    default: return 0.0; // never passed
    }
}

void PlaceCrumble(std::vector<CEffectPiece>& pieces, const CCrumbleParams& params, double width, double height,
                  double p, double time)
{
    const Point2f front = CrumbleFront(params.m_nDirection, width, height, p);
    for (CEffectPiece& piece : pieces) {
        piece.ResetToRest();
        double tau = time;
        if (params.m_bProgressive) {
            piece.time = CrumbleDistance(params.m_nDirection, piece, front) * kCrumbleLagPerUnit;
            if (piece.time <= 0.0)
                continue; // the front has not reached it: whole and in place
            tau = piece.time;
        }
        const double angles[3] = {piece.spin[0] * tau * kRadiansPerDegree, piece.spin[1] * tau * kRadiansPerDegree,
                                  piece.spin[2] * tau * kRadiansPerDegree};
        TurnAboutCentre(piece, angles);
        // Every piece falls.
        piece.Translate(piece.velocity[0] * tau, -piece.velocity[1] * tau, piece.velocity[2] * tau);
        SettleCentreDepth(piece);
    }
}

void LayOutAssemble(std::vector<CEffectPiece>& pieces, const CAssembleParams& params, int32_t length,
                    CEffectRandom& random)
{
    const bool about[3] = {params.m_bAboutXAxis != 0, params.m_bAboutYAxis != 0, params.m_bAboutZAxis != 0};
    for (CEffectPiece& piece : pieces) {
        for (size_t axis = 0; axis < 3; ++axis)
            piece.spin[axis] = about[axis] ? WholeTurns(random) : 0.0;
        piece.velocity[0] = FromSide(params.m_bOnXAxis != 0, params.m_nFromX, false, random);
        piece.velocity[1] = FromSide(params.m_bOnYAxis != 0, params.m_nFromY, true, random);
        piece.velocity[2] = FromSide(params.m_bOnZAxis != 0, params.m_nFromZ, false, random);
        piece.time = params.m_bSynchronized ? 1.0 : (random.Next() % kSpeedSteps + kSpeedBase) * kSpeedUnit;
        if (length <= 0)
            piece.rate = kAlwaysOpaque;
        else if (params.m_bAlphaBuild)
            piece.rate = static_cast<float>(1.0 / length + (random.Next() % kAlphaSteps + 1) * kAlphaUnit);
        else
            piece.rate = static_cast<float>(1.0 / (length * kQuarter));
    }
}

std::vector<float> PlaceAssemble(std::vector<CEffectPiece>& pieces, double p, double time)
{
    std::vector<float> alpha(pieces.size(), 1.0f);
    for (size_t k = 0; k < pieces.size(); ++k) {
        CEffectPiece& piece = pieces[k];
        piece.ResetToRest();
        double left[3];
        for (size_t axis = 0; axis < 3; ++axis) {
            const double v = piece.velocity[axis];
            const double travelled = piece.time * p * v;
            left[axis] = v - (v > 0.0 ? std::min(travelled, v) : std::max(travelled, v));
        }
        WholeTurnsAt(piece, p);
        piece.Translate(left[0], left[1], left[2]);
        SettleCentreDepth(piece);
        if (piece.rate != kAlwaysOpaque)
            alpha[k] = static_cast<float>(std::min(1.0, piece.rate * time));
    }
    return alpha;
}

} // namespace orvia::image
