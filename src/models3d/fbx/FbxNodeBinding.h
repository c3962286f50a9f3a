#pragma once

// FbxNodeBinding: the live tie of a scene node's transformations to a node
// of an FBX scene. It answers the node's translation, rotation, scaling and
// (for a camera) field of view from the node's curves of its current take,
// takes key edits into those curves (not while an import fills the scene),
// gives the node's matrix for drawing and a camera's view. It keeps the FBX
// scene alive; the node itself lives in the scene's tree.

#include "models3d/cameras_lights/ImportedCameraView.h"
#include "scene/ports/ImportedAnimation.h"

#include <memory>

namespace orvia::fbx {

class FbxNode;
class FbxScene;

class FbxNodeBinding final : public IImportedAnimation,
                             public IImportedNodeTransform,
                             public orvia::IImportedCameraView
{
public:
    FbxNodeBinding(std::shared_ptr<FbxScene> scene, FbxNode* node);

    FbxNode* GetNode() const { return m_node; }
    const std::shared_ptr<FbxScene>& GetScene() const { return m_scene; }

    bool GetValue(int32_t attributeId, int32_t frame, int32_t field, double& value) const override;
    void DeleteKey(int32_t attributeId, int32_t frame) override;
    bool WriteKey(int32_t attributeId, int32_t frame, double value, bool create) override;
    bool GetNodeMatrix(double seconds, bool global, double matrix[16]) const override;
    bool GetCameraView(int32_t frame, int32_t field, double eye[3], double interest[3], double up[3],
                       double* rollDegrees) const override;

private:
    // The property and channel of an attribute, false for the others.
    bool Channel(int32_t attributeId, const char** property, int32_t* channel) const;
    int64_t TimeOf(int32_t frame, int32_t field) const;

    std::shared_ptr<FbxScene> m_scene;
    FbxNode* m_node;
};

} // namespace orvia::fbx
