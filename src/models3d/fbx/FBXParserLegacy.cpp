// The legacy FBX animation block of old transformations: takes with their
// curve trees and keys, read into an FBX node that the caller drops. Every
// size is fixed or given by a count or condition read before it; counts
// never allocate, so a block that claims more than the archive holds ends
// in the archive's end-of-file exception.

#include "models3d/fbx/FBXParser.h"

#include "models3d/fbx/FbxTime.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

namespace {

using namespace orvia::fbx;

constexpr int32_t kCameraAttribute = 7;
constexpr int32_t kCurveKeyLevel = 3;
// Key interpolations and the tangent modes that change their data.
constexpr int32_t kConstant = 2;
constexpr int32_t kCubic = 8;
constexpr int32_t kTangentTcb = 0x200;
// Curve trees nest three levels: channels, axes, keys.
constexpr int32_t kMaxLevel = kCurveKeyLevel;

template <class T>
T Read(CArchive& ar)
{
    T value{};
    ar >> value;
    return value;
}

std::string ReadString(CArchive& ar)
{
    std::string text;
    ar >> text;
    return text;
}

void Skip(CArchive& ar, std::size_t bytes)
{
    uint8_t buffer[32];
    while (bytes > 0) {
        const std::size_t chunk = std::min(bytes, sizeof buffer);
        if (ar.Read(buffer, chunk) != chunk) {
            throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
        bytes -= chunk;
    }
}

// One key: its value, its frame (32-bit for camera keys, 64-bit for curve
// keys), the interpolation and what that interpolation carries.
FbxCurve::Key ReadKey(CArchive& ar, bool wideFrame, double rate)
{
    const double value = Read<double>(ar);
    const int64_t frame = wideFrame ? Read<int64_t>(ar) : Read<int32_t>(ar);
    const int32_t interpolation = Read<int32_t>(ar);
    if (interpolation == kConstant) {
        Read<int32_t>(ar);   // constant mode
    } else if (interpolation == kCubic) {
        const int32_t tangent = Read<int32_t>(ar);
        if (tangent == kTangentTcb) {
            Skip(ar, 3 * sizeof(float));
        } else {
            // Automatic (0x100) and user tangents: two slopes, two weights.
            Skip(ar, 4 * sizeof(double));
        }
        Read<int32_t>(ar);   // weight mode
        Read<int32_t>(ar);   // velocity mode
    }
    return FbxCurve::Key{TimeFromFrame(frame, rate), static_cast<float>(value)};
}

// A curve node record and, one level deeper, its children; a level-3
// record's keys go into a curve of the take named by the path to it.
void ReadCurveNode(CArchive& ar, FbxTakeNode& take, const std::string& path, int32_t level, double rate)
{
    const std::string name = ReadString(ar);
    ReadString(ar);       // type name
    Skip(ar, 4);          // data
    Read<int32_t>(ar);    // value A
    Read<int32_t>(ar);    // value B
    const int32_t count = Read<int32_t>(ar);
    const std::string here = path.empty() ? name : path + "|" + name;
    if (level >= kCurveKeyLevel) {
        if (count <= 0) {
            return;   // no keys, no curve
        }
        FbxCurve& curve = take.curves[here];
        for (int32_t k = 0; k < count; ++k) {
            const FbxCurve::Key key = ReadKey(ar, true, rate);
            curve.AddKey(key.time, key.value);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        ReadCurveNode(ar, take, here, std::min(level + 1, kMaxLevel), rate);
    }
}

} // namespace

void CFBXParser::SerializeLegacyAnimation(FbxNode& node, CArchive& ar)
{
    if (!ar.IsLoading()) {
        // The block is never written.
        return;
    }
    const double rate = FbxScene::kDefaultRate;
    const int32_t version = Read<int32_t>(ar);
    node.SetName(ReadString(ar));
    const int32_t attribute = Read<int32_t>(ar);
    const int32_t takes = Read<int32_t>(ar);
    const bool camera = attribute == kCameraAttribute;
    if (camera) {
        node.SetAttributeType(AttributeType::Camera);
    }
    for (int32_t t = 0; t < takes; ++t) {
        FbxTakeNode& take = node.AddTakeNode(ReadString(ar));
        node.SetCurrentTakeNode(take.name);
        if (camera) {
            if (version > 1) {
                node.Camera().fieldOfView = Read<double>(ar);
            }
            const int32_t keys = Read<int32_t>(ar);
            FbxCurve& fov = take.curves[FbxNode::CurveKey(kFieldOfView, kValueChannel)];
            fov.SetDefaultValue(static_cast<float>(node.Camera().fieldOfView));
            for (int32_t k = 0; k < keys; ++k) {
                const FbxCurve::Key key = ReadKey(ar, false, rate);
                fov.AddKey(key.time, key.value);
            }
        }
        if (version > 2) {
            for (std::array<double, 3>* triple :
                 {&node.DefaultTranslation(), &node.DefaultRotation(), &node.DefaultScaling()}) {
                double values[4];
                for (double& v : values) {
                    v = Read<double>(ar);
                }
                *triple = {values[0], values[1], values[2]};
            }
        }
        ReadString(ar);   // the curve tree's root name
        const int32_t channels = Read<int32_t>(ar);
        for (int32_t c = 0; c < channels; ++c) {
            ReadCurveNode(ar, take, std::string(), 1, rate);
        }
    }
}
