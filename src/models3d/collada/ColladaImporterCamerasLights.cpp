// CColladaImporter: camera and light instances become the scene's COLLADA
// camera and lights in the scene's light slots.

#include "models3d/collada/ColladaImporter.h"

#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/collada/ColladaImportSupport.h"
#include "models3d/collada/ColladaText.h"
#include "models3d/ports/ColladaCanvas.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace orvia::collada;
namespace attr = orvia::attr;

namespace {

constexpr int32_t kCameraHasTarget = 1;
constexpr int32_t kAmbientSlot = 0;
constexpr int32_t kFirstLightSlot = 1;

uint32_t Channel(float value)
{
    const double scaled = std::trunc(static_cast<double>(value) * 255.0);
    return static_cast<uint32_t>(std::clamp(scaled, 0.0, 255.0));
}

std::unique_ptr<CLightPrimitive> LightOfKind(int32_t kind, const CLightPrimitive* from, int32_t slot)
{
    switch (kind) {
    case ColladaLight::kPoint:
        return from ? std::make_unique<CPositionalLightPrimitive>(*from)
                    : std::make_unique<CPositionalLightPrimitive>(slot);
    case ColladaLight::kSpot:
        return from ? std::make_unique<CColladaSpotLightPrimitive>(*from)
                    : std::make_unique<CColladaSpotLightPrimitive>(slot);
    default:
        return nullptr;
    }
}

} // namespace

CColladaImporter::Element* CColladaImporter::FindInLibrary(const char* library, const char* kind,
                                                           const std::string& url) const
{
    const std::string id = !url.empty() && url[0] == '#' ? url.substr(1) : std::string();
    std::vector<Element*> elements;
    GetChildElements(GetLibrary(library), kind, elements);
    for (Element* element : elements) {
        if (GetElementAttribute(element, "id") == id)
            return element;
    }
    return nullptr;
}

CNode* CColladaImporter::ImportCameraInstance(const std::string& name, Element* instance,
                                              const ColladaTransform& transform, const std::string& target,
                                              const ColladaTransform& targetTransform)
{
    Element* camera = FindInLibrary("library_cameras", "camera", GetElementAttribute(instance, "url"));
    if (!camera)
        return nullptr;
    Element* optics = GetChildElement(camera, "optics");
    Element* perspective = GetChildElement(GetChildElement(optics, "technique_common"), "perspective");
    if (!perspective)
        return nullptr; // orthographic cameras are not imported
    const ColladaOptics read = ReadCameraOptics(perspective, GetChildElement(optics, "technique"));
    CNode* node = CreateCamera(name, target, read);
    if (node)
        SetCameraKeys(node, transform, read, target, targetTransform);
    return node;
}

ColladaOptics CColladaImporter::ReadCameraOptics(Element* perspective, Element* technique)
{
    ColladaOptics optics;
    const auto read = [](Element* parent, const char* name, float& value) {
        Element* element = GetChildElement(parent, name);
        if (element)
            value = ParseFloat(GetElementText(element));
        return element != nullptr;
    };
    const bool xFov = read(perspective, "xfov", optics.xFov);
    const bool yFov = read(perspective, "yfov", optics.yFov);
    const bool aspect = read(perspective, "aspect_ratio", optics.aspectRatio);
    read(perspective, "znear", optics.zNear);
    read(perspective, "zfar", optics.zFar);
    if (technique) {
        read(technique, "vertical_aperture", optics.verticalAperture);
        read(technique, "horizontal_aperture", optics.horizontalAperture);
        read(technique, "lens_squeeze", optics.lensSqueeze);
    }
    if (xFov && yFov && optics.yFov != 0.0f)
        optics.aspectRatio = optics.xFov / optics.yFov;
    if (xFov && aspect && optics.aspectRatio != 0.0f)
        optics.yFov = optics.xFov / optics.aspectRatio;
    if (yFov && aspect)
        optics.xFov = optics.aspectRatio * optics.yFov;
    return optics;
}

CNode* CColladaImporter::CreateCamera(const std::string& name, const std::string& target,
                                      const ColladaOptics& optics)
{
    CSceneGraph* scene = Scene();
    if (!scene)
        return nullptr;
    m_unitScale = 1.0f;
    m_rescaleEnabled = false;
    auto camera = std::make_unique<CColladaPerspectiveCameraPrimitive>(m_upAxis != kYUp ? 1 : 0);
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Creating camera \"%s\", target \"%s\"", name.c_str(),
                            target.c_str());
    camera->SetNearPlane(optics.zNear);
    camera->SetFarPlane(optics.zFar);
    camera->SetAspect(optics.aspectRatio);
    if (!target.empty()) {
        auto aim = std::make_unique<CCameraTarget>(camera.get());
        CCameraTarget* aimed = aim.get();
        camera->SetTargetMode(kCameraHasTarget);
        camera->SetTargetName(target);
        if (CNode* targetNode = m_canvas->CreateNode(std::move(aim), QString::fromStdString(target))) {
            camera->LinkTarget(aimed);
            Remember(targetNode, target);
        }
    }
    CNode* node = nullptr;
    CNode* reference = scene->GetReferenceNode();
    if (reference && scene->GetCamera()) {
        CColladaPerspectiveCameraPrimitive* kept = camera.get();
        std::unique_ptr<CPrimitive> previous(scene->ReplaceCamera(reference, kept));
        if (previous) {
            camera.release(); // the node's now
            node = reference;
            node->SetNameA(name);
            m_canvas->CameraReplaced(node);
        }
    }
    if (!node)
        node = m_canvas->CreateNode(std::move(camera), QString::fromStdString(name));
    Remember(node, name);
    return node;
}

void CColladaImporter::SetCameraKeys(CNode* node, const ColladaTransform& transform, const ColladaOptics& optics,
                                     const std::string& target, const ColladaTransform& targetTransform)
{
    Key(node, attr::XPosition, transform.translate[0]);
    Key(node, attr::YPosition, transform.translate[1]);
    Key(node, attr::ZPosition, transform.translate[2]);
    auto* camera = dynamic_cast<CColladaPerspectiveCameraPrimitive*>(node->GetPrimitive());
    if (camera && target.empty()) {
        // The view turns by the inverse of the node's rotations: the camera
        // applies its list in order before its translation, so the list
        // holds the node's rotations last first, each angle negated.
        camera->Rotations().Clear();
        for (auto rotation = transform.rotations.rbegin(); rotation != transform.rotations.rend(); ++rotation) {
            Rotation inverse = *rotation;
            if (inverse.size() >= 4)
                inverse[3] = -inverse[3];
            camera->Rotations().Append(std::move(inverse));
        }
    }
    Key(node, attr::XScale, transform.scale[0]);
    Key(node, attr::YScale, transform.scale[1]);
    Key(node, attr::ZScale, transform.scale[2]);
    Key(node, attr::Focus, optics.yFov);
    if (target.empty() || !camera)
        return;
    if (CPrimitive* aim = camera->GetTarget()) {
        if (CNode* targetNode = aim->GetOwnerNode())
            KeyPlacement(targetNode, targetTransform);
    }
}

CNode* CColladaImporter::ImportLightInstance(const std::string& name, Element* instance,
                                             const ColladaTransform& transform)
{
    Element* element = FindInLibrary("library_lights", "light", GetElementAttribute(instance, "url"));
    if (!element)
        return nullptr;
    const ColladaLight light = ReadLightParameters(element);
    if (light.kind == ColladaLight::kDirectional) {
        Message(QStringLiteral("Orvia does not support directional lights! Light creation cancelled."), false);
        return nullptr;
    }
    CNode* node = CreateLight(name, light);
    if (node)
        SetLightKeys(node, transform, light);
    return node;
}

ColladaLight CColladaImporter::ReadLightParameters(Element* element)
{
    ColladaLight light;
    Element* common = GetChildElement(element, "technique_common");
    const auto read = [](Element* parent, const char* name, float& value) {
        if (Element* child = GetChildElement(parent, name))
            value = ParseFloat(GetElementText(child));
    };
    static constexpr const char* kKinds[] = {"ambient", "point", "directional", "spot"};
    for (int32_t kind = 0; kind < 4; ++kind) {
        Element* kindElement = GetChildElement(common, kKinds[kind]);
        if (!kindElement)
            continue;
        light.kind = kind;
        if (Element* colour = GetChildElement(kindElement, "color")) {
            const std::vector<float> values = ParseFloatList(colour);
            if (values.size() == 3)
                light.colour = {values[0], values[1], values[2]};
            else
                Warn("a light colour holds " + std::to_string(values.size()) + " numbers, not 3");
        }
        if (kind == ColladaLight::kPoint || kind == ColladaLight::kSpot) {
            read(kindElement, "constant_attenuation", light.constantAttenuation);
            read(kindElement, "linear_attenuation", light.linearAttenuation);
            read(kindElement, "quadratic_attenuation", light.quadraticAttenuation);
        }
        if (kind == ColladaLight::kPoint)
            read(kindElement, "zfar", light.zFar);
        if (kind == ColladaLight::kSpot) {
            read(kindElement, "falloff_angle", light.falloffAngle);
            read(kindElement, "falloff_exponent", light.falloffExponent);
        }
    }
    read(GetChildElement(element, "technique"), "intensity", light.intensity);
    return light;
}

CNode* CColladaImporter::CreateLight(const std::string& name, const ColladaLight& light)
{
    CNode* node = nullptr;
    if (light.kind == ColladaLight::kAmbient) {
        node = ReplaceSlotLight(name, light.kind, kAmbientSlot);
    } else if (light.kind == ColladaLight::kPoint || light.kind == ColladaLight::kSpot) {
        const int32_t slot = m_lightCounter;
        if (slot < kLightSlotLimit) {
            node = slot == kFirstLightSlot ? ReplaceSlotLight(name, light.kind, slot)
                                           : AddSlotLight(name, light.kind, slot);
        }
        ++m_lightCounter;
    }
    Remember(node, name);
    return node;
}

CNode* CColladaImporter::ReplaceSlotLight(const std::string& name, int32_t kind, int32_t slot)
{
    CSceneGraph* scene = Scene();
    CNode* node = scene ? scene->GetLightNode(static_cast<uint32_t>(slot)) : nullptr;
    if (!node)
        return nullptr;
    auto* old = dynamic_cast<CLightPrimitive*>(node->GetPrimitive());
    if (!old)
        return nullptr;
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Creating light \"%s\", type %d", name.c_str(), kind);
    // The scene's global light stays the one it knows: an ambient light
    // only names it and gives it its colour.
    if (kind != ColladaLight::kAmbient) {
        std::unique_ptr<CLightPrimitive> made = LightOfKind(kind, old, slot);
        if (!made || !made->IsValid())
            return node;
        orvia::SceneLock::Guard guard(scene->GetSceneLock());
        if (!guard)
            return node;
        std::unique_ptr<CPrimitive> previous(node->SetPrimitive(made.release()));
    }
    node->SetNameA(name);
    return node;
}

CNode* CColladaImporter::AddSlotLight(const std::string& name, int32_t kind, int32_t slot)
{
    CSceneGraph* scene = Scene();
    if (!scene || slot < 0 || slot > CSceneGraph::kMaxLightIndex)
        return nullptr;
    if (CNode* taken = scene->GetLightNode(static_cast<uint32_t>(slot)))
        return taken;
    if (scene->GetLightCount() >= CSceneGraph::kMaxLightIndex)
        return nullptr;
    std::unique_ptr<CLightPrimitive> light = LightOfKind(kind, nullptr, slot);
    if (!light || !light->IsValid())
        return nullptr;
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Creating light \"%s\", type %d", name.c_str(), kind);
    CLightPrimitive* made = light.get();
    auto* node = new CNode(light.release(), nullptr, true);
    made->SetOwnerNode(node);
    made->SetDefaultLightKeys(false, -1);
    node->SetNameA(name);
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added)
        m_canvas->RecordNodeAdded(node);
    node->Release();
    return added ? node : nullptr;
}

void CColladaImporter::SetLightKeys(CNode* node, const ColladaTransform& transform, const ColladaLight& light)
{
    Key(node, attr::XPosition, transform.translate[0]);
    Key(node, attr::YPosition, transform.translate[1]);
    Key(node, attr::ZPosition, transform.translate[2]);
    if (light.kind == ColladaLight::kSpot) {
        if (auto* spot = dynamic_cast<CColladaSpotLightPrimitive*>(node->GetPrimitive())) {
            spot->Rotations().Clear();
            for (const Rotation& rotation : transform.rotations)
                spot->Rotations().Append(rotation);
        }
    }
    Key(node, attr::XScale, transform.scale[0]);
    Key(node, attr::YScale, transform.scale[1]);
    Key(node, attr::ZScale, transform.scale[2]);
    const uint32_t r = Channel(light.colour[0]);
    const uint32_t g = Channel(light.colour[1]);
    const uint32_t b = Channel(light.colour[2]);
    const uint32_t packed = b << 16 | g << 8 | r;
    Key(node, attr::RGBADiffuse, static_cast<double>(packed));
    if (auto* primitive = dynamic_cast<CLightPrimitive*>(node->GetPrimitive()))
        primitive->SetColor(packed, 0);
    if (light.kind == ColladaLight::kSpot)
        Key(node, attr::Focus, light.falloffAngle);
    if (light.kind == ColladaLight::kSpot || light.kind == ColladaLight::kDirectional)
        Key(node, attr::Shine, light.constantAttenuation);
}
