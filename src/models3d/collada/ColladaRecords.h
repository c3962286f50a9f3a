#pragma once

// The plain records the COLLADA importer reads a file into before it makes
// scene nodes: a node's transformation, the tree of scene items, one bound
// material, a camera's optics, a light and one animation channel.

#include "pel/object/WideString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNode;

namespace orvia::collada {

// Axis systems of the asset's up_axis.
enum UpAxis : int32_t {
    kXUp = 6,
    kYUp = 7,
    kZUp = 8,
};

// The exporter that wrote a file (asset/contributor/authoring_tool).
enum AuthoringTool : int32_t {
    kFbxExporter = 0,
    kBlender = 1,
    kSketchUp = 2,
    kCinema4D = 3,
    kOtherTool = 4,
};

// One rotation: x, y, z of the axis and the angle in degrees.
using Rotation = std::vector<float>;

// The transformation of one COLLADA node, converted to Y-up axes.
struct ColladaTransform
{
    std::string name;
    std::array<float, 3> translate{0.0f, 0.0f, 0.0f};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::vector<Rotation> rotations;
    // The "sid" of each rotation's element ("" for one the import adds).
    std::vector<std::string> rotationSids;
};

// One node of the tree the scene walk builds before any group node exists.
struct ColladaSceneItem
{
    bool isItem = false;
    std::string name;
    std::array<float, 3> translate{0.0f, 0.0f, 0.0f};
    std::vector<std::array<float, 4>> rotations;
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<ColladaSceneItem>> children;
    CNode* node = nullptr;
};

// One bound material as read, with the values of a fresh record.
struct ColladaMaterial
{
    using Colour = std::array<float, 4>;
    static constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    bool hasTexture = false;
    int32_t modelIndex = 0;
    std::string symbol;
    std::string target;
    std::string effect;
    std::string texture;
    Colour emission = kWhite;
    bool hasEmission = false; // the effect gave an emission colour
    Colour ambient = kWhite;
    Colour diffuse = kWhite;
    Colour specular = kWhite;
    float shininess = 1.0f;
    Colour reflective = kWhite;
    float reflectivity = 1.0f;
    Colour transparent = kWhite;
    float transparency = 1.0f;
    std::string imagePath;
};

// The optics of a perspective camera.
struct ColladaOptics
{
    float xFov = 45.0f;
    float yFov = 33.0f;
    float aspectRatio = 45.0f / 33.0f;
    float zNear = 0.1f;
    float zFar = 1000.0f;
    float verticalAperture = 2.7f;
    float horizontalAperture = 3.6f;
    float lensSqueeze = 1.0f;
};

// A light as read.
struct ColladaLight
{
    enum Kind : int32_t { kAmbient = 0, kPoint = 1, kDirectional = 2, kSpot = 3 };

    int32_t kind = kPoint;
    float intensity = 1.0f;
    float falloffAngle = 0.0f;
    float falloffExponent = 1.0f;
    float constantAttenuation = 0.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float zFar = 0.0f;
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
};

// One animation channel as read.
struct ColladaAnimation
{
    static constexpr int32_t kNoAttribute = 666;

    std::string targetNode;
    // The animated element's sid ("rotateY" of "rotateY.ANGLE").
    std::string targetSid;
    int32_t attribute = kNoAttribute;
    std::vector<float> input;
    std::vector<float> output;
    std::vector<std::string> interpolations;
    std::vector<float> inTangents;
    std::vector<float> outTangents;
};

} // namespace orvia::collada
