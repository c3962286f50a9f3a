#include "models3d/fbx/FbxScene.h"

#include <algorithm>
#include <functional>

namespace orvia::fbx {

namespace {

// Where each target component comes from, and its sign.
struct AxisMap
{
    int source[3];
    double sign[3];
};

void Walk(FbxNode& node, const std::function<void(FbxNode&)>& visit)
{
    visit(node);
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        Walk(*node.GetChild(i), visit);
    }
}

std::array<double, 3> Remap(const std::array<double, 3>& v, const AxisMap& map, bool signs)
{
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        out[static_cast<std::size_t>(i)] =
            v[static_cast<std::size_t>(map.source[i])] * (signs ? map.sign[i] : 1.0);
    }
    return out;
}

// Moves the three channel curves of a property as the map says.
void RemapCurves(FbxTakeNode& take, const char* property, const AxisMap& map, bool signs)
{
    std::map<std::string, FbxCurve> moved;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const auto it = take.curves.find(FbxNode::CurveKey(property, kChannels[map.source[i]]));
        if (it == take.curves.end()) {
            continue;
        }
        any = true;
        FbxCurve curve = it->second;
        const double sign = signs ? map.sign[i] : 1.0;
        if (sign < 0.0) {
            FbxCurve negated;
            negated.SetDefaultValue(-curve.GetDefaultValue());
            for (const FbxCurve::Key& key : curve.Keys()) {
                negated.AddKey(key.time, -key.value);
            }
            curve = negated;
        }
        moved[FbxNode::CurveKey(property, kChannels[i])] = curve;
    }
    if (!any) {
        return;
    }
    for (const char* channel : kChannels) {
        take.curves.erase(FbxNode::CurveKey(property, channel));
    }
    for (auto& [key, curve] : moved) {
        take.curves[key] = std::move(curve);
    }
}

void ScaleCurves(FbxTakeNode& take, const char* property, double factor)
{
    for (const char* channel : kChannels) {
        const auto it = take.curves.find(FbxNode::CurveKey(property, channel));
        if (it == take.curves.end()) {
            continue;
        }
        FbxCurve scaled;
        scaled.SetDefaultValue(static_cast<float>(it->second.GetDefaultValue() * factor));
        for (const FbxCurve::Key& key : it->second.Keys()) {
            scaled.AddKey(key.time, static_cast<float>(key.value * factor));
        }
        it->second = scaled;
    }
}

} // namespace

FbxScene::FbxScene() : m_root(std::make_unique<FbxNode>("RootNode")) {}

FbxScene::~FbxScene() = default;

void FbxScene::AddTakeName(const std::string& name)
{
    if (std::find(m_takeNames.begin(), m_takeNames.end(), name) == m_takeNames.end()) {
        m_takeNames.push_back(name);
    }
}

void FbxScene::SetCurrentTake(const std::string& name)
{
    m_currentTake = name;
    Walk(*m_root, [&name](FbxNode& node) { node.SetCurrentTakeNode(name); });
}

void FbxScene::ConvertAxisSystem(const AxisSystem& target)
{
    if (m_axes == target || target != kSystemAxes) {
        return;
    }
    AxisMap map{{0, 1, 2}, {1.0, 1.0, 1.0}};
    if (m_axes.upAxis == 2) {
        map = AxisMap{{0, 2, 1}, {1.0, 1.0, -1.0}};
    } else if (m_axes.upAxis == 0) {
        map = AxisMap{{1, 0, 2}, {-1.0, 1.0, 1.0}};
    }
    if (m_axes.upSign < 0) {
        map.sign[1] = -map.sign[1];
        map.sign[0] = -map.sign[0];
    }
    if (!m_axes.rightHanded) {
        map.sign[2] = -map.sign[2];
    }
    Walk(*m_root, [&map](FbxNode& node) {
        node.DefaultTranslation() = Remap(node.DefaultTranslation(), map, true);
        node.DefaultRotation() = Remap(node.DefaultRotation(), map, true);
        node.DefaultScaling() = Remap(node.DefaultScaling(), map, false);
        for (FbxTakeNode& take : node.Takes()) {
            RemapCurves(take, kTranslation, map, true);
            RemapCurves(take, kRotation, map, true);
            RemapCurves(take, kScaling, map, false);
        }
        FbxMeshData& mesh = node.Mesh();
        for (auto& point : mesh.controlPoints) {
            point = Remap(point, map, true);
        }
        for (auto& normal : mesh.normals) {
            normal = Remap(normal, map, true);
        }
    });
    m_axes = target;
}

void FbxScene::ConvertUnit()
{
    if (m_unitScale == 1.0 || !(m_unitScale > 0.0)) {
        return;
    }
    const double factor = m_unitScale;
    Walk(*m_root, [factor](FbxNode& node) {
        for (double& v : node.DefaultTranslation()) {
            v *= factor;
        }
        for (FbxTakeNode& take : node.Takes()) {
            ScaleCurves(take, kTranslation, factor);
        }
        for (auto& point : node.Mesh().controlPoints) {
            for (double& v : point) {
                v *= factor;
            }
        }
    });
    m_unitScale = 1.0;
}

} // namespace orvia::fbx
