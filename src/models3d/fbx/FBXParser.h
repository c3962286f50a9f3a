#pragma once

// CFBXParser: the FBX import and the FBX scene kept with a message.
//
// Import: one object per import, made with the file's path. It reads the
// file (from memory) into a new FBX scene that the canvas scene of the
// active view keeps from then on, converts it to the system's axes and
// units, turns takes into transformations and curves into keys, builds
// group and mesh nodes, maps cameras and lights onto the scene's own, and
// binds every node it made to its FBX node (the binding drives the node's
// animation and takes later key edits). Problems are counted; with the
// verbose log on they are written to a log file in the user's own folder.
//
// The static operations store the FBX scene behind a message body as a
// named record, restore and bind it when the message is read, give a
// re-parented node an FBX node of its own, and step over the legacy FBX
// animation block of old transformations.

#include "models3d/fbx/FbxScene.h"
#include "models3d/ports/FbxImportHost.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

class CArchive;
class CNode;
class CSceneGraph;
class CTransformation;
class CPrimitive;

namespace orvia {
struct MeshModel;
}

class CFBXParser
{
public:
    explicit CFBXParser(const std::string& fileName);
    virtual ~CFBXParser();
    CFBXParser(const CFBXParser&) = delete;
    CFBXParser& operator=(const CFBXParser&) = delete;

    // Imports the file into the scene of the active canvas view.
    void Import();

    int32_t GetErrorCount() const { return m_errorCount; }
    int32_t GetWarningCount() const { return m_warningCount; }
    const std::string& GetLogPath() const { return m_logPath; }
    // Whether the import ran to its end (a target scene was there and the
    // FBX scene could be made), whatever problems it counted.
    bool IsFinished() const { return m_importerDone; }

    // ---- the FBX scene of a message ----
    // Writes the scene's FBX scene as the named record of its
    // "FBXSceneGUID"; nothing without one. Throws the archive's exceptions.
    static void StoreScenes(CArchive& ar, CSceneGraph* scene);
    // Restores the record of the scene's "FBXSceneGUID" and binds it; a
    // record that cannot be read leaves the message without its FBX scene
    // (logged). Throws the archive's exceptions of the file itself.
    static void LoadScenes(CArchive& ar, CSceneGraph* scene);
    // The FBX node bound to the node's active transformation, made under
    // the FBX root of the active scene when missing; null without one.
    static orvia::fbx::FbxNode* EnsureExternalNode(CNode* node);
    // Reads one legacy FBX animation block from a loading archive into the
    // node (takes, defaults, curves); the archive's end-of-file exception
    // when it ends early.
    static void SerializeLegacyAnimation(orvia::fbx::FbxNode& node, CArchive& ar);

    // The FBX scene a canvas scene keeps, or null.
    static std::shared_ptr<orvia::fbx::FbxScene> SceneOf(const CSceneGraph* scene);
    // Binds every transformation of the node to the FBX node and labels
    // the FBX node with the node's label ("GUID").
    static void BindExternalNode(CNode* node, const std::shared_ptr<orvia::fbx::FbxScene>& scene,
                                 orvia::fbx::FbxNode* fbxNode);
    // The FBX node bound to the node's active transformation, or null.
    static orvia::fbx::FbxNode* ExternalNode(const CNode* node);

    // Longest stored scene taken back ("FBXSceneBytes").
    static constexpr int64_t kMaxSceneBytes = 1LL << 30;

protected:
    // The FBX scene the import fills; null when it cannot be made.
    virtual std::shared_ptr<orvia::fbx::FbxScene> CreateSdkScene();
    // Reads the file into the scene; false (counted and logged) when it
    // cannot be read.
    virtual bool InitializeImporter(orvia::fbx::FbxScene& scene);
    void CountError() { ++m_errorCount; }

private:
    // ---- import steps (FBXParser.cpp) ----
    void OpenLog();
    void WriteLog(const char* format, ...);
    void CloseLog();
    void ParseScene();
    CNode* ParseNode(orvia::fbx::FbxNode& node);
    CNode* ParseGroup(orvia::fbx::FbxNode& node);
    CNode* ParseMesh(orvia::fbx::FbxNode& node);
    CNode* ParseCamera(orvia::fbx::FbxNode& node);
    CNode* ParseCameraTarget(orvia::fbx::FbxNode& target, CNode* cameraNode, CPrimitive* camera);
    CNode* ParseLight(orvia::fbx::FbxNode& node);
    void LinkParents(orvia::fbx::FbxNode& node);
    double CanvasRate(double fbxRate) const;

    // ---- meshes (FBXParserMesh.cpp) ----
    void ReadMeshGeometry(orvia::fbx::FbxNode& node, orvia::MeshModel& model);
    void ReadMeshMaterials(orvia::fbx::FbxNode& node, orvia::MeshModel& model, const float color[4]);
    static void BuildMaterialGroups(const orvia::fbx::FbxMeshData& mesh, orvia::MeshModel& model);
    void ReadMeshTextures(orvia::fbx::FbxNode& node, orvia::MeshModel& model);

public:
    // ---- takes and keys (FBXParserKeys.cpp) ----
    // What a handler does with takes after the first.
    struct TakeRules
    {
        bool translation = true;
        bool rotationAndScaling = true;
        bool camera = false;       // roll and field of view
        bool scaleKeys = false;
        bool onlyPositiveEnd = false;
        bool lightColor = false;
        uint32_t color = 0;
        bool restTransform = false;  // meshes: the node's rest place after each take's keys
    };
    static void ReadTakes(orvia::fbx::FbxScene& scene, orvia::fbx::FbxNode& fbxNode, CNode* node,
                          const TakeRules& rules);
    static void ReadChannelKeys(orvia::fbx::FbxScene& scene, orvia::fbx::FbxNode& fbxNode, CNode* node,
                                const char* property, int32_t firstAttribute, bool frameZeroKey);
    static void ReadTranslationKeys(orvia::fbx::FbxScene& s, orvia::fbx::FbxNode& f, CNode* n);
    static void ReadRotationKeys(orvia::fbx::FbxScene& s, orvia::fbx::FbxNode& f, CNode* n);
    static void ReadScalingKeys(orvia::fbx::FbxScene& s, orvia::fbx::FbxNode& f, CNode* n);
    static void ReadCameraRollKeys(orvia::fbx::FbxScene& s, orvia::fbx::FbxNode& f, CNode* n);
    static void ReadCameraFieldOfViewKeys(orvia::fbx::FbxScene& s, orvia::fbx::FbxNode& f, CNode* n);
    // Gives the node's mesh primitive the FBX node's default translation,
    // rotation and scaling as its rest transform, turned from the file's
    // z-up axes to the canvas's y-up ones ((x, z, -y) for translation and
    // rotation); nothing for a node without a mesh primitive.
    static void StoreRestTransform(const orvia::fbx::FbxNode& fbxNode, CNode* node);
    // Moves every key of every take of the subtree to frame ceil(f * factor).
    static void ScaleTakeTimes(orvia::fbx::FbxScene& scene, orvia::fbx::FbxNode& node, double factor);

private:
    // ---- stored scenes (FBXParserStore.cpp) ----
    static void BindSceneNodes(orvia::fbx::FbxNode& node, CSceneGraph* scene,
                               const std::shared_ptr<orvia::fbx::FbxScene>& fbx);
    static bool AddMissingTakes(CSceneGraph* scene, orvia::fbx::FbxScene& fbx);
    static void SyncDefaultKeys(orvia::fbx::FbxNode& node, CSceneGraph* scene);
    static CNode* FindBoundNode(const orvia::fbx::FbxNode& node, CSceneGraph* scene);

    std::string m_fileName;
    std::shared_ptr<orvia::fbx::FbxScene> m_fbxScene;
    CSceneGraph* m_scene = nullptr;
    orvia::IFbxImportHost* m_host = nullptr;
    int32_t m_lightCount = 0;
    std::FILE* m_logFile = nullptr;
    std::string m_logPath;
    int32_t m_errorCount = 0;
    int32_t m_warningCount = 0;
    bool m_importerDone = false;
};
