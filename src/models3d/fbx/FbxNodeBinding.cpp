#include "models3d/fbx/FbxNodeBinding.h"

#include "models3d/fbx/FbxScene.h"
#include "models3d/fbx/FbxTime.h"
#include "scene/animation/AttributeIds.h"

#include <cmath>

namespace orvia::fbx {

namespace {

// The second field of a frame lies half a frame on.
constexpr int32_t kSecondField = 2;

void Position(const double m[16], double out[3])
{
    out[0] = m[12];
    out[1] = m[13];
    out[2] = m[14];
}

} // namespace

FbxNodeBinding::FbxNodeBinding(std::shared_ptr<FbxScene> scene, FbxNode* node)
    : m_scene(std::move(scene)), m_node(node)
{
}

bool FbxNodeBinding::Channel(int32_t attributeId, const char** property, int32_t* channel) const
{
    const bool camera = m_node && m_node->GetAttributeType() == AttributeType::Camera;
    if (attributeId >= attr::XPosition && attributeId <= attr::ZPosition) {
        *property = kTranslation;
        *channel = attributeId - attr::XPosition;
    } else if (camera && attributeId == attr::ZRotation) {
        *property = kRoll;
        *channel = 0;
    } else if (attributeId >= attr::XRotation && attributeId <= attr::ZRotation) {
        *property = kRotation;
        *channel = attributeId - attr::XRotation;
    } else if (attributeId >= attr::XScale && attributeId <= attr::ZScale) {
        *property = kScaling;
        *channel = attributeId - attr::XScale;
    } else if (camera && attributeId == attr::Focus) {
        *property = kFieldOfView;
        *channel = 0;
    } else {
        return false;
    }
    return true;
}

int64_t FbxNodeBinding::TimeOf(int32_t frame, int32_t field) const
{
    const double rate = m_scene ? m_scene->GetFrameRate() : FbxScene::kDefaultRate;
    const double frames = frame + (field == kSecondField ? 0.5 : 0.0);
    return TimeFromSeconds(frames / rate);
}

bool FbxNodeBinding::GetValue(int32_t attributeId, int32_t frame, int32_t field, double& value) const
{
    const char* property = nullptr;
    int32_t channel = 0;
    if (!m_node || !Channel(attributeId, &property, &channel)) {
        return false;
    }
    value = m_node->Evaluate(property, channel, TimeOf(frame, field));
    return true;
}

void FbxNodeBinding::DeleteKey(int32_t attributeId, int32_t frame)
{
    const char* property = nullptr;
    int32_t channel = 0;
    const FbxTakeNode* take = m_node ? m_node->GetCurrentTakeNode() : nullptr;
    if (!take || !Channel(attributeId, &property, &channel)) {
        return;
    }
    const char* name = property == std::string(kRoll) || property == std::string(kFieldOfView) ? kValueChannel
                                                                                                : kChannels[channel];
    if (FbxCurve* curve = m_node->GetCurve(property, name, take->name, false)) {
        curve->RemoveKey(TimeFromFrame(frame, m_scene->GetFrameRate()));
    }
}

bool FbxNodeBinding::WriteKey(int32_t attributeId, int32_t frame, double value, bool create)
{
    const char* property = nullptr;
    int32_t channel = 0;
    if (!m_node || !m_scene || m_scene->IsImportInProgress() || !Channel(attributeId, &property, &channel)) {
        return false;
    }
    const FbxTakeNode* take = m_node->GetCurrentTakeNode();
    const std::string takeName = take ? take->name : std::string("Default");
    const char* name = property == std::string(kRoll) || property == std::string(kFieldOfView) ? kValueChannel
                                                                                                : kChannels[channel];
    FbxCurve* curve = m_node->GetCurve(property, name, takeName, create);
    if (!curve) {
        return false;
    }
    if (!take) {
        m_node->SetCurrentTakeNode(takeName);
    }
    return curve->SetKey(TimeFromFrame(frame, m_scene->GetFrameRate()), static_cast<float>(value), create);
}

bool FbxNodeBinding::GetNodeMatrix(double seconds, bool global, double matrix[16]) const
{
    if (!m_node || !std::isfinite(seconds)) {
        return false;
    }
    const int64_t time = TimeFromSeconds(seconds);
    if (global) {
        m_node->GlobalMatrix(time, matrix);
    } else {
        m_node->LocalMatrix(time, matrix);
    }
    return true;
}

bool FbxNodeBinding::GetCameraView(int32_t frame, int32_t field, double eye[3], double interest[3], double up[3],
                                   double* rollDegrees) const
{
    if (!m_node || !m_scene || m_node->GetAttributeType() != AttributeType::Camera) {
        return false;
    }
    const int64_t time = TimeOf(frame, field);
    double matrix[16];
    m_node->GlobalMatrix(time, matrix);
    Position(matrix, eye);
    const std::string& targetName = m_node->Camera().targetName;
    FbxNode* target = targetName.empty() ? nullptr : m_scene->Root().FindByName(targetName);
    if (target && target != m_node) {
        double targetMatrix[16];
        target->GlobalMatrix(time, targetMatrix);
        Position(targetMatrix, interest);
    } else {
        // A camera looks along its own X axis.
        for (int i = 0; i < 3; ++i) {
            interest[i] = eye[i] + matrix[i];
        }
    }
    for (int i = 0; i < 3; ++i) {
        up[i] = matrix[4 + i];
    }
    if (rollDegrees) {
        *rollDegrees = m_node->Evaluate(kRoll, 0, time);
    }
    return true;
}

} // namespace orvia::fbx
