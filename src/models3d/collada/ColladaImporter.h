#pragma once

// CColladaImporter: adds the visual scene of a COLLADA file (".dae") to the
// scene of the canvas it is given. Every COLLADA node that instantiates a
// geometry, a camera or a light becomes a scene node of that kind (a
// C3DColladaPrimitive, the scene's COLLADA camera, a light slot), every node
// with child nodes becomes a group node, and the file's animation channels
// become keys on the nodes they target. One object serves one import, which
// its constructor runs whole.
//
// Order: the document, the asset block (authoring tool, up axis), the walk
// over the first visual scene (items and their nodes), the unit scale, the
// group nodes, the animations; the document is released at the end, also
// when the import fails part-way.
//
// Bad input never ends the import: what cannot be read (a short rotation or
// vector, a colour of one to three numbers, an empty image reference,
// vertex counts past their index list, a primitive element without inputs,
// an unreadable image path) is logged on "Collada", skipped, and told in one
// summary message at the end. Image files are taken only from local,
// regular files.
//
// Messages go through the prompt service; log lines go to channel
// "Collada" (progress at level 1, start and failure at level 7).

#include "models3d/collada/ColladaRecords.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia {
class IColladaCanvas;
class RotationList;
struct MaterialLayer;
namespace pel {
class CElement;
}
} // namespace orvia

namespace orvia::collada {
class ColladaMesh;
}

class CColladaImporter
{
public:
    using Element = orvia::pel::CElement;

    // The most bytes a file may hold.
    static constexpr int64_t kMaxFileBytes = int64_t{1} << 30;
    // The lowest unit scale.
    static constexpr float kMinUnitScale = 0.01f;
    // Key times become frames at this rate.
    static constexpr double kFramesPerSecond = 60.0;
    // The highest light slot a point or spot light may take, plus one.
    static constexpr int32_t kLightSlotLimit = 7;

    // Runs the whole import of `path` into the canvas (none: nothing happens).
    CColladaImporter(const QString& path, orvia::IColladaCanvas* canvas);
    ~CColladaImporter();
    CColladaImporter(const CColladaImporter&) = delete;
    CColladaImporter& operator=(const CColladaImporter&) = delete;

    // The document was read and its scene walked.
    bool Imported() const { return m_imported; }
    int32_t GetAuthoringTool() const { return m_authoringTool; }
    int32_t GetUpAxis() const { return m_upAxis; }
    float GetUnitScale() const { return m_unitScale; }
    const std::vector<CNode*>& CreatedNodes() const { return m_createdNodes; }
    CNode* FindNode(const std::string& name) const;
    // What was skipped, in the order met.
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    // ---- driver, asset and scene walk (ColladaImporter.cpp) ----
    void Run(const QString& path);
    bool LoadDocument(const QString& path);
    void ReleaseDocument();
    Element* GetColladaElement() const;
    Element* GetLibrary(const char* name) const;
    void ReadAuthoringTool();
    void ReadUpAxis();
    void ImportVisualScene();
    void ImportNode(Element* node, orvia::collada::ColladaSceneItem& parent);
    CNode* ImportNodeInstance(Element* node);
    std::string GetExtraTarget(Element* node) const;
    Element* FindSceneNode(const std::string& name) const;
    void FindLeafNodeByName(const std::string& name, Element* node, Element*& result) const;
    void UpdateUnitScale(const std::vector<float>& values);
    void ApplyUnitScale();
    void BuildSceneGroups(orvia::collada::ColladaSceneItem& root);
    void BuildGroupItem(CNode* parent, orvia::collada::ColladaSceneItem& item);
    CNode* CreateGroupNode(orvia::collada::ColladaSceneItem& item, CNode* parent);
    bool AddToGroup(CNode* group, CNode* child);
    void Remember(CNode* node, const std::string& name);
    void Warn(const std::string& text);
    void ShowWarnings();
    void Message(const QString& text, bool warningIcon);

    // ---- geometry (ColladaImporterGeometry.cpp) ----
    CNode* ImportGeometryInstance(const std::string& name, Element* instance,
                                  const orvia::collada::ColladaTransform& transform);
    Element* FindGeometry(const std::string& url) const;
    CNode* CreateModelNode(const std::string& name, const orvia::collada::ColladaMesh& mesh,
                           std::vector<orvia::collada::ColladaMaterial>& materials);
    void ApplyInstanceKeys(CNode* node, const orvia::collada::ColladaTransform& transform,
                           const std::vector<orvia::collada::ColladaMaterial>& materials);

    // ---- materials (ColladaImporterMaterials.cpp) ----
    std::vector<orvia::collada::ColladaMaterial> ReadBoundMaterials(Element* instance);
    bool ReadEffect(Element* effect, orvia::collada::ColladaMaterial& material);
    void ReadColour(Element* shader, const char* child, orvia::collada::ColladaMaterial::Colour& colour,
                    bool* found = nullptr);
    void ResolveTexture(Element* profile, orvia::collada::ColladaMaterial& material);
    void ReadImagePath(orvia::collada::ColladaMaterial& material);
    void ConvertMaterial(orvia::MaterialLayer& layer, const orvia::collada::ColladaMaterial& material);
    QString TexturePath(const std::string& imagePath);

    // ---- cameras and lights (ColladaImporterCamerasLights.cpp) ----
    CNode* ImportCameraInstance(const std::string& name, Element* instance,
                                const orvia::collada::ColladaTransform& transform, const std::string& target,
                                const orvia::collada::ColladaTransform& targetTransform);
    CNode* ImportLightInstance(const std::string& name, Element* instance,
                               const orvia::collada::ColladaTransform& transform);
    Element* FindInLibrary(const char* library, const char* kind, const std::string& url) const;
    orvia::collada::ColladaOptics ReadCameraOptics(Element* perspective, Element* technique);
    orvia::collada::ColladaLight ReadLightParameters(Element* light);
    CNode* CreateCamera(const std::string& name, const std::string& target,
                        const orvia::collada::ColladaOptics& optics);
    CNode* CreateLight(const std::string& name, const orvia::collada::ColladaLight& light);
    CNode* ReplaceSlotLight(const std::string& name, int32_t kind, int32_t slot);
    CNode* AddSlotLight(const std::string& name, int32_t kind, int32_t slot);
    void SetCameraKeys(CNode* node, const orvia::collada::ColladaTransform& transform,
                       const orvia::collada::ColladaOptics& optics, const std::string& target,
                       const orvia::collada::ColladaTransform& targetTransform);
    void SetLightKeys(CNode* node, const orvia::collada::ColladaTransform& transform,
                      const orvia::collada::ColladaLight& light);

    // ---- transformations and animations (ColladaImporterAnimation.cpp) ----
    orvia::collada::ColladaTransform ReadTransform(const std::string& name, Element* node);
    void ImportAnimations();
    void ImportAnimation(Element* animation);
    void ImportAnimationChannel(Element* animation);
    int32_t InterpretAnimationTarget(const std::string& component);
    void CreateAnimationKeys(const orvia::collada::ColladaAnimation& animation);
    static bool IsBezierInterpolation(const std::string& name);
    // A rotation element an animation channel drives: its angle comes from
    // the node's Euler keys, so its still angle in the node's axis list goes.
    void QuietAnimatedRotation(CNode* node, const std::string& sid);
    static orvia::RotationList* RotationListOf(CNode* node);

    CSceneGraph* Scene() const;
    static void Key(CNode* node, int32_t attribute, double value, int32_t frame = 0);
    void KeyPlacement(CNode* node, const orvia::collada::ColladaTransform& transform);

    orvia::IColladaCanvas* m_canvas = nullptr;
    Element* m_document = nullptr;
    std::string m_filePath;
    int32_t m_authoringTool = orvia::collada::kOtherTool;
    int32_t m_upAxis = orvia::collada::kYUp;
    float m_unitScale = 1.0f;
    bool m_rescaleEnabled = true;
    int32_t m_lightCounter = 1;
    bool m_imported = false;
    // The single-matrix message is shown once an import.
    bool m_matrixMessageShown = false;
    // The last animated frame of each node an animation keyed.
    std::map<CNode*, int32_t> m_animatedEnds;
    // The sids of each created node's rotations, in file order.
    std::map<CNode*, std::vector<std::string>> m_rotationSids;
    std::vector<CNode*> m_createdNodes;
    std::map<std::string, CNode*> m_nodesByName;
    std::vector<std::string> m_warnings;
};
