#pragma once

// FbxNode: one node of the FBX scene layer: its name, attribute kind,
// children, string properties ("GUID"), default translation, rotation and
// scaling, its takes with their intervals and per-channel curves, and the
// data of its attribute (mesh with materials, camera, light). Evaluates its
// local and global transform at a time of its current take.

#include "models3d/fbx/FbxCurve.h"
#include "models3d/fbx/FbxMeshData.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvia::fbx {

enum class AttributeType : int32_t {
    Unknown = 0,
    Null = 1,
    Marker = 2,
    Skeleton = 3,
    Mesh = 4,
    Nurbs = 5,
    Patch = 6,
    Camera = 7,
    CameraStereo = 8,
    CameraSwitcher = 9,
    Light = 10,
};

// The channel properties and their channels.
inline constexpr const char* kTranslation = "Lcl Translation";
inline constexpr const char* kRotation = "Lcl Rotation";
inline constexpr const char* kScaling = "Lcl Scaling";
inline constexpr const char* kRoll = "Roll";
inline constexpr const char* kFieldOfView = "FieldOfView";
inline constexpr const char* kChannels[3] = {"X", "Y", "Z"};
// The channel of a one-value property.
inline constexpr const char* kValueChannel = "";

struct FbxTakeNode
{
    std::string name;
    int64_t start = 0;
    int64_t stop = 0;
    // By "<property>|<channel>".
    std::map<std::string, FbxCurve> curves;
    bool operator==(const FbxTakeNode&) const = default;
};

struct FbxCameraData
{
    double nearPlane = 10.0;
    double farPlane = 4000.0;
    double filmWidth = 0.816;
    double filmHeight = 0.612;
    double fieldOfView = 25.115;
    double roll = 0.0;
    // The node the camera looks at, empty for none.
    std::string targetName;
    bool operator==(const FbxCameraData&) const = default;
};

struct FbxLightData
{
    std::array<double, 3> color{1.0, 1.0, 1.0};
    double intensity = 100.0;
    bool operator==(const FbxLightData&) const = default;
};

class FbxNode
{
public:
    explicit FbxNode(std::string name = {}) : m_name(std::move(name)) {}
    FbxNode(const FbxNode&) = delete;
    FbxNode& operator=(const FbxNode&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    AttributeType GetAttributeType() const { return m_attribute; }
    void SetAttributeType(AttributeType type) { m_attribute = type; }

    // ---- tree ----
    int32_t GetChildCount() const { return static_cast<int32_t>(m_children.size()); }
    FbxNode* GetChild(int32_t index) const;
    FbxNode* GetParent() const { return m_parent; }
    FbxNode* AddChild(std::unique_ptr<FbxNode> child);
    // Moves a node of another parent (or none) under this one.
    void AdoptChild(FbxNode* child);
    // The first node of this subtree with the name, or null.
    FbxNode* FindByName(const std::string& name);

    // ---- string properties ----
    bool FindProperty(const std::string& name, std::string* value) const;
    void SetProperty(const std::string& name, const std::string& value) { m_properties[name] = value; }
    const std::map<std::string, std::string>& Properties() const { return m_properties; }

    // ---- defaults ----
    std::array<double, 3>& DefaultTranslation() { return m_defaults[0]; }
    std::array<double, 3>& DefaultRotation() { return m_defaults[1]; }
    std::array<double, 3>& DefaultScaling() { return m_defaults[2]; }
    const std::array<std::array<double, 3>, 3>& Defaults() const { return m_defaults; }
    // The default of a channel property (translation, rotation, scaling,
    // roll, field of view); 0 for others.
    double DefaultValue(const std::string& property, int32_t channel) const;

    // ---- takes ----
    int32_t GetTakeNodeCount() const { return static_cast<int32_t>(m_takes.size()); }
    FbxTakeNode* GetTakeNode(int32_t index);
    const FbxTakeNode* GetTakeNode(int32_t index) const;
    FbxTakeNode* FindTakeNode(const std::string& name);
    // The take of that name, made when missing.
    FbxTakeNode& AddTakeNode(const std::string& name);
    bool SetCurrentTakeNode(int32_t index);
    bool SetCurrentTakeNode(const std::string& name);
    FbxTakeNode* GetCurrentTakeNode();
    const FbxTakeNode* GetCurrentTakeNode() const;
    std::vector<FbxTakeNode>& Takes() { return m_takes; }
    const std::vector<FbxTakeNode>& Takes() const { return m_takes; }
    int32_t GetCurrentTakeIndex() const { return m_currentTake; }

    // The curve of a property's channel in the take of that name; with
    // `create` made (with the channel's default value) when missing.
    FbxCurve* GetCurve(const std::string& property, const char* channel, const std::string& take, bool create);
    static std::string CurveKey(const std::string& property, const char* channel);

    // ---- evaluation ----
    // A channel at a time of the current take: the curve's value, its
    // default without keys, the node's default without a curve.
    double Evaluate(const std::string& property, int32_t channel, int64_t time) const;
    // Column-major: translation * rotation (X, then Y, then Z) * scaling.
    void LocalMatrix(int64_t time, double matrix[16]) const;
    // The product of the local matrices from below the root down to here.
    void GlobalMatrix(int64_t time, double matrix[16]) const;

    // ---- attribute data ----
    FbxMeshData& Mesh() { return m_mesh; }
    const FbxMeshData& Mesh() const { return m_mesh; }
    std::vector<FbxMaterial>& Materials() { return m_materials; }
    const std::vector<FbxMaterial>& Materials() const { return m_materials; }
    // The node attribute's "Color".
    std::array<double, 3>& AttributeColor() { return m_attributeColor; }
    const std::array<double, 3>& AttributeColor() const { return m_attributeColor; }
    FbxCameraData& Camera() { return m_camera; }
    const FbxCameraData& Camera() const { return m_camera; }
    FbxLightData& Light() { return m_light; }
    const FbxLightData& Light() const { return m_light; }

private:
    std::string m_name;
    AttributeType m_attribute = AttributeType::Null;
    FbxNode* m_parent = nullptr;
    std::vector<std::unique_ptr<FbxNode>> m_children;
    std::map<std::string, std::string> m_properties;
    std::array<std::array<double, 3>, 3> m_defaults{{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}}};
    std::vector<FbxTakeNode> m_takes;
    int32_t m_currentTake = -1;
    FbxMeshData m_mesh;
    std::vector<FbxMaterial> m_materials;
    std::array<double, 3> m_attributeColor{0.8, 0.8, 0.8};
    FbxCameraData m_camera;
    FbxLightData m_light;
};

// Column-major 4x4 product: out = a * b (out may not alias).
void MultiplyMatrix(const double a[16], const double b[16], double out[16]);

} // namespace orvia::fbx
