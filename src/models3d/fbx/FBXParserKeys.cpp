// The FBX import's takes and keys: each take a transformation of the node,
// each curve's keys keys of the node, static channels one key at frame 0
// that reaches the FBX curves too; and the scaling of key times to the
// canvas rate.

#include "models3d/fbx/FBXParser.h"

#include "models3d/fbx/FbxTime.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <array>
#include <cmath>

namespace {

using namespace orvia::fbx;
namespace attr = orvia::attr;

// Clears the scene's import flag for one key, so that the key is mirrored
// into the FBX curves.
class MirroredKey
{
public:
    explicit MirroredKey(FbxScene& scene) : m_scene(scene), m_was(scene.IsImportInProgress())
    {
        m_scene.SetImportInProgress(false);
    }
    ~MirroredKey() { m_scene.SetImportInProgress(m_was); }
    MirroredKey(const MirroredKey&) = delete;
    MirroredKey& operator=(const MirroredKey&) = delete;

private:
    FbxScene& m_scene;
    bool m_was;
};

bool IsValueProperty(const char* property)
{
    return std::string(property) == kRoll || std::string(property) == kFieldOfView;
}

} // namespace

void CFBXParser::ReadChannelKeys(FbxScene& scene, FbxNode& fbxNode, CNode* node, const char* property,
                                 int32_t firstAttribute, bool frameZeroKey)
{
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!active) {
        return;
    }
    const FbxTakeNode* take = fbxNode.GetCurrentTakeNode();
    const int32_t channels = IsValueProperty(property) ? 1 : 3;
    const double rate = scene.GetFrameRate();
    for (int32_t c = 0; c < channels; ++c) {
        const char* channel = channels == 1 ? kValueChannel : kChannels[c];
        const int32_t attribute = firstAttribute + c;
        const FbxCurve* curve = take ? fbxNode.GetCurve(property, channel, take->name, false) : nullptr;
        if (curve && curve->KeyCount() > 0) {
            // The keys are copied first: a key written back never changes
            // the curve being read.
            const std::vector<FbxCurve::Key> keys = curve->Keys();
            for (const FbxCurve::Key& key : keys) {
                node->SetKeyFrame(attribute, FrameFromTime(key.time, rate), key.value, -1, 1, active, true);
            }
            if (frameZeroKey && FrameFromTime(keys.front().time, rate) != 0) {
                node->SetKeyFrame(attribute, 0, keys.front().value, -1, 1, active, true);
            }
            continue;
        }
        const double value = curve ? curve->GetDefaultValue() : fbxNode.DefaultValue(property, c);
        MirroredKey mirrored(scene);
        node->SetKeyFrame(attribute, 0, value, -1, 1, active, false);
    }
}

void CFBXParser::ReadTranslationKeys(FbxScene& s, FbxNode& f, CNode* n)
{
    ReadChannelKeys(s, f, n, kTranslation, attr::XPosition, true);
}

void CFBXParser::ReadRotationKeys(FbxScene& s, FbxNode& f, CNode* n)
{
    ReadChannelKeys(s, f, n, kRotation, attr::XRotation, true);
}

void CFBXParser::ReadScalingKeys(FbxScene& s, FbxNode& f, CNode* n)
{
    ReadChannelKeys(s, f, n, kScaling, attr::XScale, true);
}

void CFBXParser::ReadCameraRollKeys(FbxScene& s, FbxNode& f, CNode* n)
{
    ReadChannelKeys(s, f, n, kRoll, attr::ZRotation, false);
}

void CFBXParser::ReadCameraFieldOfViewKeys(FbxScene& s, FbxNode& f, CNode* n)
{
    ReadChannelKeys(s, f, n, kFieldOfView, attr::Focus, true);
}

void CFBXParser::ReadTakes(FbxScene& scene, FbxNode& fbxNode, CNode* node, const TakeRules& rules)
{
    if (!node) {
        return;
    }
    const double rate = scene.GetFrameRate();
    const int32_t count = fbxNode.GetTakeNodeCount();
    // A node without takes still gets its static keys once.
    for (int32_t k = 0; k < std::max(count, 1); ++k) {
        int32_t start = 0;
        if (const FbxTakeNode* take = k < count && fbxNode.SetCurrentTakeNode(k) ? fbxNode.GetTakeNode(k) : nullptr) {
            start = FrameFromTime(take->start, rate);
            const int32_t end = FrameFromTime(take->stop, rate);
            const QString name = QString::fromStdString(take->name);
            if (k == 0) {
                // Take 0 plays in the transformation the handler made
                // active (for a light, whichever it has).
                if (rules.camera) {
                    node->SetStartFrame(std::max(start, 0), true);
                }
            } else {
                if (!node->FindTransformation(name)) {
                    node->AddTransformation(name, false, nullptr, std::max(start, 0));
                } else {
                    node->SetActiveTransformation(name);
                }
                if (!rules.onlyPositiveEnd || end > 0) {
                    node->SetEndFrame(end, rules.scaleKeys, rules.scaleKeys);
                }
            }
        }
        if (rules.lightColor) {
            node->SetKeyFrame(attr::RGBADiffuse, std::max(start, 0), static_cast<double>(rules.color), -1, 1,
                              node->GetActiveTransformation(), false);
        }
        if (rules.translation) {
            ReadTranslationKeys(scene, fbxNode, node);
        }
        if (rules.rotationAndScaling) {
            ReadRotationKeys(scene, fbxNode, node);
            ReadScalingKeys(scene, fbxNode, node);
        }
        if (rules.camera) {
            ReadCameraRollKeys(scene, fbxNode, node);
            ReadCameraFieldOfViewKeys(scene, fbxNode, node);
        }
        if (rules.restTransform) {
            StoreRestTransform(fbxNode, node);
        }
    }
}

void CFBXParser::StoreRestTransform(const FbxNode& fbxNode, CNode* node)
{
    auto* mesh = node ? dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!mesh) {
        return;
    }
    const auto& defaults = fbxNode.Defaults();
    const auto yUp = [](const std::array<double, 3>& v) {
        return std::array<float, 3>{static_cast<float>(v[0]), static_cast<float>(v[2]), static_cast<float>(-v[1])};
    };
    C3DObjectPrimitive::RestTransform rest;
    rest.translation = yUp(defaults[0]);
    rest.rotation = yUp(defaults[1]);
    const std::array<double, 3>& scaling = defaults[2];
    rest.scale = {static_cast<float>(scaling[0]), static_cast<float>(scaling[1]), static_cast<float>(scaling[2])};
    mesh->SetRestTransform(rest);
}

void CFBXParser::ScaleTakeTimes(FbxScene& scene, FbxNode& node, double factor)
{
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        ScaleTakeTimes(scene, *node.GetChild(i), factor);
    }
    const double rate = scene.GetFrameRate();
    for (FbxTakeNode& take : node.Takes()) {
        for (const char* property : {kTranslation, kRotation, kScaling}) {
            for (const char* channel : kChannels) {
                FbxCurve* curve = node.GetCurve(property, channel, take.name, false);
                if (!curve) {
                    continue;
                }
                FbxCurve scaled;
                scaled.SetDefaultValue(curve->GetDefaultValue());
                for (const FbxCurve::Key& key : curve->Keys()) {
                    const int32_t frame = FrameFromTime(key.time, rate);
                    const double moved = std::ceil(static_cast<double>(frame) * factor);
                    scaled.AddKey(TimeFromFrame(static_cast<int64_t>(moved), rate), key.value);
                }
                *curve = scaled;
            }
        }
    }
}
