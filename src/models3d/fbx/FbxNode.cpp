#include "models3d/fbx/FbxNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvia::fbx {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

void Identity(double m[16])
{
    for (int i = 0; i < 16; ++i) {
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
    }
}

} // namespace

void MultiplyMatrix(const double a[16], const double b[16], double out[16])
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
}

FbxNode* FbxNode::GetChild(int32_t index) const
{
    return index >= 0 && index < GetChildCount() ? m_children[static_cast<std::size_t>(index)].get() : nullptr;
}

FbxNode* FbxNode::AddChild(std::unique_ptr<FbxNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void FbxNode::AdoptChild(FbxNode* child)
{
    if (!child || child == this || child->m_parent == this) {
        return;
    }
    // A node never goes under its own descendant.
    for (const FbxNode* up = m_parent; up; up = up->m_parent) {
        if (up == child) {
            return;
        }
    }
    std::unique_ptr<FbxNode> owned;
    if (FbxNode* former = child->m_parent) {
        auto& siblings = former->m_children;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [child](const std::unique_ptr<FbxNode>& n) { return n.get() == child; });
        if (it == siblings.end()) {
            return;
        }
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned.reset(child);
    }
    AddChild(std::move(owned));
}

FbxNode* FbxNode::FindByName(const std::string& name)
{
    if (m_name == name) {
        return this;
    }
    for (const auto& child : m_children) {
        if (FbxNode* found = child->FindByName(name)) {
            return found;
        }
    }
    return nullptr;
}

bool FbxNode::FindProperty(const std::string& name, std::string* value) const
{
    const auto it = m_properties.find(name);
    if (it == m_properties.end()) {
        return false;
    }
    if (value) {
        *value = it->second;
    }
    return true;
}

double FbxNode::DefaultValue(const std::string& property, int32_t channel) const
{
    if (channel < 0 || channel > 2) {
        channel = 0;
    }
    const std::size_t c = static_cast<std::size_t>(channel);
    if (property == kTranslation) {
        return m_defaults[0][c];
    }
    if (property == kRotation) {
        return m_defaults[1][c];
    }
    if (property == kScaling) {
        return m_defaults[2][c];
    }
    if (property == kRoll) {
        return m_camera.roll;
    }
    if (property == kFieldOfView) {
        return m_camera.fieldOfView;
    }
    return 0.0;
}

FbxTakeNode* FbxNode::GetTakeNode(int32_t index)
{
    return index >= 0 && index < GetTakeNodeCount() ? &m_takes[static_cast<std::size_t>(index)] : nullptr;
}

const FbxTakeNode* FbxNode::GetTakeNode(int32_t index) const
{
    return index >= 0 && index < GetTakeNodeCount() ? &m_takes[static_cast<std::size_t>(index)] : nullptr;
}

FbxTakeNode* FbxNode::FindTakeNode(const std::string& name)
{
    for (FbxTakeNode& take : m_takes) {
        if (take.name == name) {
            return &take;
        }
    }
    return nullptr;
}

FbxTakeNode& FbxNode::AddTakeNode(const std::string& name)
{
    if (FbxTakeNode* take = FindTakeNode(name)) {
        return *take;
    }
    m_takes.push_back(FbxTakeNode{name, 0, 0, {}});
    if (m_currentTake < 0) {
        m_currentTake = 0;
    }
    return m_takes.back();
}

bool FbxNode::SetCurrentTakeNode(int32_t index)
{
    if (index < 0 || index >= GetTakeNodeCount()) {
        return false;
    }
    m_currentTake = index;
    return true;
}

bool FbxNode::SetCurrentTakeNode(const std::string& name)
{
    for (int32_t i = 0; i < GetTakeNodeCount(); ++i) {
        if (m_takes[static_cast<std::size_t>(i)].name == name) {
            m_currentTake = i;
            return true;
        }
    }
    return false;
}

FbxTakeNode* FbxNode::GetCurrentTakeNode()
{
    return GetTakeNode(m_currentTake);
}

const FbxTakeNode* FbxNode::GetCurrentTakeNode() const
{
    return GetTakeNode(m_currentTake);
}

std::string FbxNode::CurveKey(const std::string& property, const char* channel)
{
    return property + "|" + (channel ? channel : "");
}

FbxCurve* FbxNode::GetCurve(const std::string& property, const char* channel, const std::string& take, bool create)
{
    FbxTakeNode* node = FindTakeNode(take);
    if (!node) {
        if (!create) {
            return nullptr;
        }
        node = &AddTakeNode(take);
    }
    const std::string key = CurveKey(property, channel);
    const auto it = node->curves.find(key);
    if (it != node->curves.end()) {
        return &it->second;
    }
    if (!create) {
        return nullptr;
    }
    int32_t index = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (channel && std::string(channel) == kChannels[i]) {
            index = i;
        }
    }
    FbxCurve& curve = node->curves[key];
    curve.SetDefaultValue(static_cast<float>(DefaultValue(property, index)));
    return &curve;
}

double FbxNode::Evaluate(const std::string& property, int32_t channel, int64_t time) const
{
    const char* name = property == kRoll || property == kFieldOfView ? kValueChannel
                                                                     : kChannels[std::clamp(channel, 0, 2)];
    if (const FbxTakeNode* take = GetCurrentTakeNode()) {
        const auto it = take->curves.find(CurveKey(property, name));
        if (it != take->curves.end()) {
            return it->second.Evaluate(time);
        }
    }
    return DefaultValue(property, channel);
}

void FbxNode::LocalMatrix(int64_t time, double matrix[16]) const
{
    double t[3];
    double r[3];
    double s[3];
    for (int32_t i = 0; i < 3; ++i) {
        t[i] = Evaluate(kTranslation, i, time);
        r[i] = Evaluate(kRotation, i, time) * kDegrees;
        s[i] = Evaluate(kScaling, i, time);
    }
    // R = Rz * Ry * Rx.
    const double cx = std::cos(r[0]), sx = std::sin(r[0]);
    const double cy = std::cos(r[1]), sy = std::sin(r[1]);
    const double cz = std::cos(r[2]), sz = std::sin(r[2]);
    const double rotation[9] = {
        cz * cy, sz * cy, -sy,                                // column 0
        cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx, // column 1
        cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx, // column 2
    };
    Identity(matrix);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            matrix[column * 4 + row] = rotation[column * 3 + row] * s[column];
        }
    }
    matrix[12] = t[0];
    matrix[13] = t[1];
    matrix[14] = t[2];
}

void FbxNode::GlobalMatrix(int64_t time, double matrix[16]) const
{
    LocalMatrix(time, matrix);
    for (const FbxNode* up = m_parent; up && up->m_parent; up = up->m_parent) {
        double parent[16];
        double product[16];
        up->LocalMatrix(time, parent);
        MultiplyMatrix(parent, matrix, product);
        std::copy(product, product + 16, matrix);
    }
}

} // namespace orvia::fbx
