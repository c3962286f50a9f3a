#include "models3d/fbx/FbxAssimpReader.h"

#include "models3d/fbx/FbxConnectionLoops.h"
#include "models3d/fbx/FbxTime.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/metadata.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

// assimp's own checks of the data it reads end in this call; the installed
// library aborts the process there. Ours turns a failed check into an
// exception, which the importer catches and reports as the file's error, so
// that a damaged file is refused instead of ending the program.
namespace Assimp {

[[noreturn]] void aiAssertViolation(const char* failedExpression, const char* file, int line)
{
    throw std::runtime_error(std::string("the file breaks the reader's check ") + (failedExpression ? failedExpression : "")
                             + " (" + (file ? file : "") + ":" + std::to_string(line) + ")");
}

} // namespace Assimp

namespace orvia::fbx {

namespace {

constexpr double kToDegrees = 180.0 / std::numbers::pi;
// FBX time modes and their rates (the SDK's numbering).
constexpr double kTimeModeRates[] = {0.0, 120.0, 100.0, 60.0, 50.0, 48.0, 30.0, 30.0, 29.97, 25.0, 24.0,
                                     0.0, 96.0, 72.0, 59.94, 0.0, 0.0, 0.0, 0.0};

// Euler angles (degrees) of R = Rz * Ry * Rx from a rotation matrix's
// columns (scale removed).
std::array<double, 3> EulerXYZ(const aiMatrix3x3& r)
{
    // r.aRC: row R, column C.
    const double sy = std::clamp(static_cast<double>(-r.c1), -1.0, 1.0);
    const double y = std::asin(sy);
    double x = 0.0;
    double z = 0.0;
    if (std::abs(sy) < 0.9999999) {
        x = std::atan2(static_cast<double>(r.c2), static_cast<double>(r.c3));
        z = std::atan2(static_cast<double>(r.b1), static_cast<double>(r.a1));
    } else {
        z = std::atan2(static_cast<double>(-r.a2), static_cast<double>(r.b2));
    }
    return {x * kToDegrees, y * kToDegrees, z * kToDegrees};
}

void Decompose(const aiMatrix4x4& m, FbxNode& node)
{
    aiVector3D scaling;
    aiQuaternion rotation;
    aiVector3D position;
    m.Decompose(scaling, rotation, position);
    node.DefaultTranslation() = {position.x, position.y, position.z};
    node.DefaultScaling() = {scaling.x, scaling.y, scaling.z};
    node.DefaultRotation() = EulerXYZ(rotation.GetMatrix());
}

// Keeps successive Euler angles within half a turn of each other.
double Unwrap(double angle, double previous)
{
    while (angle - previous > 180.0) {
        angle -= 360.0;
    }
    while (angle - previous < -180.0) {
        angle += 360.0;
    }
    return angle;
}

double MetaDouble(const aiMetadata* meta, const char* key, double fallback)
{
    if (!meta) {
        return fallback;
    }
    for (unsigned i = 0; i < meta->mNumProperties; ++i) {
        if (std::string(meta->mKeys[i].C_Str()) != key) {
            continue;
        }
        const aiMetadataEntry& entry = meta->mValues[i];
        switch (entry.mType) {
        case AI_BOOL: return *static_cast<bool*>(entry.mData) ? 1.0 : 0.0;
        case AI_INT32: return *static_cast<int32_t*>(entry.mData);
        case AI_UINT64: return static_cast<double>(*static_cast<uint64_t*>(entry.mData));
        case AI_FLOAT: return *static_cast<float*>(entry.mData);
        case AI_DOUBLE: return *static_cast<double*>(entry.mData);
        default: return fallback;
        }
    }
    return fallback;
}

// A colour of the global settings (a three-component entry), if present.
std::optional<std::array<double, 3>> MetaColor(const aiMetadata* meta, const char* key)
{
    aiVector3D value;
    if (!meta || !meta->Get(key, value)) {
        return std::nullopt;
    }
    return std::array<double, 3>{value.x, value.y, value.z};
}

std::array<double, 3> Color(const aiColor3D& c)
{
    return {c.r, c.g, c.b};
}

FbxMaterial ReadMaterial(const aiMaterial& source)
{
    FbxMaterial material;
    aiString name;
    if (source.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) {
        material.name = name.C_Str();
    }
    int shading = 0;
    source.Get(AI_MATKEY_SHADING_MODEL, shading);
    material.kind = shading == aiShadingMode_Phong || shading == aiShadingMode_Blinn ? MaterialClass::Phong
                                                                                       : MaterialClass::Lambert;
    aiColor3D color;
    if (source.Get(AI_MATKEY_COLOR_AMBIENT, color) == AI_SUCCESS) {
        material.ambient = Color(color);
    }
    if (source.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS) {
        material.diffuse = Color(color);
    }
    if (source.Get(AI_MATKEY_COLOR_EMISSIVE, color) == AI_SUCCESS) {
        material.emissive = Color(color);
    }
    if (source.Get(AI_MATKEY_COLOR_SPECULAR, color) == AI_SUCCESS) {
        material.specular = Color(color);
    }
    float factor = 0.0f;
    if (source.Get(AI_MATKEY_TRANSPARENCYFACTOR, factor) == AI_SUCCESS) {
        material.transparencyFactor = factor;
    }
    const unsigned textures = source.GetTextureCount(aiTextureType_DIFFUSE);
    for (unsigned i = 0; i < textures; ++i) {
        aiString path;
        if (source.GetTexture(aiTextureType_DIFFUSE, i, &path) != AI_SUCCESS) {
            continue;
        }
        FbxTexture texture;
        texture.fileName = path.C_Str();
        aiUVTransform transform;
        if (source.Get(AI_MATKEY_UVTRANSFORM(aiTextureType_DIFFUSE, i), transform) == AI_SUCCESS) {
            texture.translationU = transform.mTranslation.x;
            texture.translationV = transform.mTranslation.y;
            texture.scaleU = transform.mScaling.x;
            texture.scaleV = transform.mScaling.y;
            texture.rotationW = transform.mRotation * kToDegrees;
        }
        material.diffuseTextures.push_back(texture);
    }
    return material;
}

// The node's meshes (one per material in assimp) joined into one mesh
// with a by-polygon material element over the node's materials.
void ReadMesh(const aiScene& scene, const aiNode& source, FbxNode& node)
{
    FbxMeshData& mesh = node.Mesh();
    FbxLayer layer;
    std::map<unsigned, int32_t> materialOf;
    std::vector<int32_t> polygonMaterials;
    bool anyUV = false;
    for (unsigned m = 0; m < source.mNumMeshes; ++m) {
        if (source.mMeshes[m] >= scene.mNumMeshes) {
            continue;
        }
        const aiMesh& part = *scene.mMeshes[source.mMeshes[m]];
        if (part.mTextureCoords[0]) {
            anyUV = true;
        }
    }
    for (unsigned m = 0; m < source.mNumMeshes; ++m) {
        if (source.mMeshes[m] >= scene.mNumMeshes) {
            continue;
        }
        const aiMesh& part = *scene.mMeshes[source.mMeshes[m]];
        const int32_t base = static_cast<int32_t>(mesh.controlPoints.size());
        for (unsigned v = 0; v < part.mNumVertices; ++v) {
            mesh.controlPoints.push_back({part.mVertices[v].x, part.mVertices[v].y, part.mVertices[v].z});
            if (anyUV) {
                const aiVector3D uv = part.mTextureCoords[0] ? part.mTextureCoords[0][v] : aiVector3D();
                layer.uv.direct.push_back({uv.x, uv.y});
            }
        }
        int32_t material = -1;
        if (part.mMaterialIndex < scene.mNumMaterials) {
            const auto it = materialOf.find(part.mMaterialIndex);
            if (it == materialOf.end()) {
                material = static_cast<int32_t>(node.Materials().size());
                node.Materials().push_back(ReadMaterial(*scene.mMaterials[part.mMaterialIndex]));
                materialOf[part.mMaterialIndex] = material;
            } else {
                material = it->second;
            }
        }
        for (unsigned f = 0; f < part.mNumFaces; ++f) {
            const aiFace& face = part.mFaces[f];
            std::vector<int32_t> polygon;
            for (unsigned c = 0; c < face.mNumIndices; ++c) {
                const unsigned index = face.mIndices[c];
                polygon.push_back(index < part.mNumVertices ? base + static_cast<int32_t>(index) : -1);
                const aiVector3D n = part.mNormals && index < part.mNumVertices ? part.mNormals[index] : aiVector3D();
                mesh.normals.push_back({n.x, n.y, n.z});
            }
            mesh.polygons.push_back(std::move(polygon));
            polygonMaterials.push_back(std::max(material, 0));
        }
    }
    if (anyUV) {
        layer.hasUV = true;
        layer.uv.name = "UVChannel_1";
        layer.uv.mapping = MappingMode::ByControlPoint;
        layer.uv.reference = ReferenceMode::Direct;
    }
    if (!node.Materials().empty()) {
        layer.hasMaterial = true;
        layer.material.reference = ReferenceMode::IndexToDirect;
        layer.material.directCount = static_cast<int32_t>(node.Materials().size());
        layer.material.mapping = node.Materials().size() == 1 ? MappingMode::AllSame : MappingMode::ByPolygon;
        layer.material.index = node.Materials().size() == 1 ? std::vector<int32_t>{0} : polygonMaterials;
    }
    mesh.layers.push_back(std::move(layer));
}

class TreeReader
{
public:
    TreeReader(const aiScene& scene) : m_scene(scene)
    {
        for (unsigned i = 0; i < scene.mNumCameras; ++i) {
            m_cameras[scene.mCameras[i]->mName.C_Str()] = scene.mCameras[i];
        }
        for (unsigned i = 0; i < scene.mNumLights; ++i) {
            m_lights[scene.mLights[i]->mName.C_Str()] = scene.mLights[i];
        }
    }

    void ReadChildren(const aiNode& source, FbxNode& parent, int depth)
    {
        for (unsigned i = 0; i < source.mNumChildren; ++i) {
            const aiNode* child = source.mChildren[i];
            if (!child) {
                continue;
            }
            auto node = std::make_unique<FbxNode>(child->mName.C_Str());
            Decompose(child->mTransformation, *node);
            ReadAttribute(*child, *node);
            FbxNode* added = parent.AddChild(std::move(node));
            // Deep trees are cut rather than walked without end.
            if (depth < kMaxDepth) {
                ReadChildren(*child, *added, depth + 1);
            }
        }
    }

private:
    static constexpr int kMaxDepth = 512;

    void ReadAttribute(const aiNode& source, FbxNode& node)
    {
        const std::string name = source.mName.C_Str();
        if (source.mNumMeshes > 0) {
            node.SetAttributeType(AttributeType::Mesh);
            ReadMesh(m_scene, source, node);
        } else if (const auto camera = m_cameras.find(name); camera != m_cameras.end()) {
            node.SetAttributeType(AttributeType::Camera);
            FbxCameraData& data = node.Camera();
            data.nearPlane = camera->second->mClipPlaneNear;
            data.farPlane = camera->second->mClipPlaneFar;
            data.fieldOfView = camera->second->mHorizontalFOV * kToDegrees;
            const double aspect = camera->second->mAspect > 0.0f ? camera->second->mAspect : 1.0;
            data.filmHeight = 1.0;
            data.filmWidth = aspect;
        } else if (const auto light = m_lights.find(name); light != m_lights.end()) {
            node.SetAttributeType(AttributeType::Light);
            const aiColor3D c = light->second->mColorDiffuse;
            const double peak = std::max({static_cast<double>(c.r), static_cast<double>(c.g),
                                          static_cast<double>(c.b)});
            FbxLightData& data = node.Light();
            if (peak > 0.0) {
                data.color = {c.r / peak, c.g / peak, c.b / peak};
                data.intensity = peak * 100.0;
            } else {
                data.color = {0.0, 0.0, 0.0};
                data.intensity = 0.0;
            }
        } else {
            node.SetAttributeType(AttributeType::Null);
        }
    }

    const aiScene& m_scene;
    std::map<std::string, const aiCamera*> m_cameras;
    std::map<std::string, const aiLight*> m_lights;
};

void ReadAnimation(const aiAnimation& animation, int32_t index, FbxScene& scene)
{
    std::string take = animation.mName.C_Str();
    if (take.empty()) {
        take = "Take " + std::to_string(index + 1);
    }
    // Assimp may call a file's takes "AnimStack::<name>".
    if (take.rfind("AnimStack::", 0) == 0) {
        take = take.substr(11);
    }
    scene.AddTakeName(take);
    const double ticks = animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond : scene.GetFrameRate();
    const auto timeOf = [ticks](double tick) { return TimeFromSeconds(tick / ticks); };
    const int64_t stop = timeOf(animation.mDuration);
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
        const aiNodeAnim& channel = *animation.mChannels[c];
        FbxNode* node = scene.Root().FindByName(channel.mNodeName.C_Str());
        if (!node) {
            continue;
        }
        FbxTakeNode& takeNode = node->AddTakeNode(take);
        takeNode.start = 0;
        takeNode.stop = stop;
        for (int axis = 0; axis < 3; ++axis) {
            FbxCurve* curve = node->GetCurve(kTranslation, kChannels[axis], take, true);
            for (unsigned k = 0; k < channel.mNumPositionKeys; ++k) {
                const aiVectorKey& key = channel.mPositionKeys[k];
                curve->AddKey(timeOf(key.mTime), key.mValue[static_cast<unsigned>(axis)]);
            }
            curve = node->GetCurve(kScaling, kChannels[axis], take, true);
            for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
                const aiVectorKey& key = channel.mScalingKeys[k];
                curve->AddKey(timeOf(key.mTime), key.mValue[static_cast<unsigned>(axis)]);
            }
        }
        std::array<double, 3> previous{0.0, 0.0, 0.0};
        for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
            const aiQuatKey& key = channel.mRotationKeys[k];
            std::array<double, 3> euler = EulerXYZ(key.mValue.GetMatrix());
            for (int axis = 0; axis < 3; ++axis) {
                const std::size_t a = static_cast<std::size_t>(axis);
                if (k > 0) {
                    euler[a] = Unwrap(euler[a], previous[a]);
                }
                node->GetCurve(kRotation, kChannels[axis], take, true)
                    ->AddKey(timeOf(key.mTime), static_cast<float>(euler[a]));
            }
            previous = euler;
        }
    }
}

} // namespace

bool FbxAssimpReader::Read(std::span<const uint8_t> bytes, FbxScene& scene, std::string& error)
{
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    if (HasConnectionLoop(bytes)) {
        error = "the file connects its objects to their parents in a loop";
        return false;
    }
    Assimp::Importer importer;
    // Pivots folded into each node's transform: one node per file node.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ALL_MATERIALS, false);
    const aiScene* source = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "fbx");
    if (!source || !source->mRootNode) {
        error = importer.GetErrorString();
        if (error.empty()) {
            error = "the file holds no scene";
        }
        return false;
    }
    const aiMetadata* meta = source->mMetaData;
    const double custom = MetaDouble(meta, "CustomFrameRate", -1.0);
    const double mode = MetaDouble(meta, "TimeMode", -1.0);
    double rate = MetaDouble(meta, "FrameRate", -1.0);
    if (mode >= 0.0 && mode < static_cast<double>(std::size(kTimeModeRates))) {
        rate = kTimeModeRates[static_cast<std::size_t>(mode)];
    }
    if (!(rate > 0.0)) {
        rate = custom > 0.0 ? custom : FbxScene::kDefaultRate;
    }
    scene.SetFrameRate(rate);
    AxisSystem axes;
    axes.upAxis = static_cast<int32_t>(MetaDouble(meta, "UpAxis", 1.0));
    axes.upSign = MetaDouble(meta, "UpAxisSign", 1.0) < 0.0 ? -1 : 1;
    axes.rightHanded = MetaDouble(meta, "CoordAxisSign", 1.0) >= 0.0;
    if (axes.upAxis < 0 || axes.upAxis > 2) {
        axes.upAxis = 1;
    }
    scene.SetAxisSystem(axes);
    scene.SetUnitScale(MetaDouble(meta, "UnitScaleFactor", 1.0));
    scene.SetAmbientColor(MetaColor(meta, "AmbientColor"));
    TreeReader(*source).ReadChildren(*source->mRootNode, scene.Root(), 0);
    for (unsigned i = 0; i < source->mNumAnimations; ++i) {
        ReadAnimation(*source->mAnimations[i], static_cast<int32_t>(i), scene);
    }
    return true;
}

} // namespace orvia::fbx
