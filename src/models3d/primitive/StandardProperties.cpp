#include "models3d/primitive/StandardProperties.h"

#include "models3d/ports/PropertyDefinitions.h"
#include "platform/services/ServiceSlot.h"

#include <initializer_list>

namespace orvia {

namespace {

using StandardKind = PropertyDefinition;

constexpr const char* kStandardBoolValues = "False.True";
constexpr const char* kStandardTriState = "Default.Enabled.Disabled";

PropertyDefinition StandardText(const char* name, std::initializer_list<int32_t> types)
{
    return {QString::fromLatin1(name), StandardKind::kText, Variant::FromString(QString()), QString(), types};
}

PropertyDefinition StandardChoice(const char* name, const char* value, const char* values,
                                  std::initializer_list<int32_t> types)
{
    return {QString::fromLatin1(name), StandardKind::kChoice, Variant::FromString(QString::fromLatin1(value)),
            QString::fromLatin1(values), types};
}

PropertyDefinition StandardInteger(const char* name, int32_t value, std::initializer_list<int32_t> types)
{
    return {QString::fromLatin1(name), StandardKind::kInteger, Variant::FromI4(value), QString(), types};
}

PropertyDefinition StandardReal(const char* name, double value, std::initializer_list<int32_t> types)
{
    return {QString::fromLatin1(name), StandardKind::kReal, Variant::FromR8(value), QString(), types};
}

// In registration order; a name may appear twice, for other type ids.
std::vector<PropertyDefinition> StandardDefinitions()
{
    return {
        StandardInteger("_UI_TextColor", 0, {-1}),
        StandardChoice("_3D Geometry Files", "", "", {2, 3, 42}),
        StandardChoice("_3D Object Texture Filename Array", "", "", {2, 3, 42, 1, 32, 11, 24}),
        StandardInteger("_Texture Filter", 0, {-1}),
        StandardReal("_Animation Rate", 0.0, {11}),
        StandardChoice("_2D Font Names", "", "", {11, 24, 16, 22}),
        StandardText("_3D Font Caches", {24}),
        StandardText("_2D DSNs", {-1}),
        StandardInteger("_Pause Data", 0, {11}),
        StandardInteger("_Justify", 0, {16}),
        StandardReal("Pixel Aspect", 1.0, {4}),
        StandardReal("Pixel Aspect", 1.0, {27}),
        StandardText("_Path And File", {4}),
        StandardText("Meta Data XML", {4}),
        StandardText("Raw XMP Data", {4}),
        StandardText("XMP Rules", {-1}),
        StandardReal("Alpha Trim", 0.05, {4}),
        StandardReal("Border Width", 1.0, {4}),
        StandardText("_Clip Path And File", {14}),
        StandardText("_Flipbook Path", {19}),
        StandardText("_Flipbook Files", {19}),
        StandardText("_Movie Path and File", {27}),
        StandardInteger("_PreloadMovie", 0, {27}),
        StandardInteger("TemplateWidth", 0, {27}),
        StandardInteger("TemplateHeight", 0, {27}),
        StandardInteger("MovieInterlacing", 0, {27}),
        StandardInteger("_3D Template Animate Mode", 1, {24}),
        StandardText("_VersionAndBuild", {7}),
        StandardChoice("Global Timer", "False", kStandardBoolValues, {16}),
        StandardChoice("Maintain Baseline", "False", kStandardBoolValues, {16}),
        StandardText("_Literal Format", {16}),
        StandardInteger("KeyboardLayout", 0, {30}),
        StandardInteger("KeyboardLayout", 0, {11}),
        StandardInteger("Window2D Template Lock", 0, {11}),
        StandardInteger("_Wavefront Materials", 0, {2}),
    };
}

std::vector<PropertyDefinition> RenderOptionDefinitions()
{
    return {
        StandardChoice("Wireframe", "False", kStandardBoolValues, {1, 2, 3, 42}),
        StandardChoice("Draw Backfaces", "True", kStandardBoolValues, {1, 2, 3, 42}),
        StandardChoice("Depth Test", "Default", kStandardTriState, {1, 2, 3, 42, 4, 11}),
        StandardChoice("Depth Write", "Default", kStandardTriState, {1, 2, 3, 42, 4, 11}),
        StandardChoice("Lighting", "Default", kStandardTriState, {1, 2, 3, 42, 4, 11}),
        StandardReal("_3DChar Depth", 0.0, {1}),
    };
}

IPropertyDefinitions* StandardPropertyManager(IPropertyDefinitions* manager)
{
    return manager ? manager : Service<IPropertyDefinitions>();
}

unsigned RegisterStandardDefinitions(const std::vector<PropertyDefinition>& definitions, CSceneGraph* scene,
                                     IPropertyDefinitions* manager)
{
    manager = StandardPropertyManager(manager);
    if (!manager)
        return 0;
    unsigned registered = 0;
    for (const PropertyDefinition& definition : definitions)
        registered += manager->RegisterDefinition(definition, scene) ? 1 : 0;
    return registered;
}

} // namespace

unsigned RegisterStandardProperties(IPropertyDefinitions* manager)
{
    return RegisterStandardDefinitions(StandardDefinitions(), nullptr, manager);
}

unsigned RegisterRenderOptionProperties(CSceneGraph* scene, IPropertyDefinitions* manager)
{
    return RegisterStandardDefinitions(RenderOptionDefinitions(), scene, manager);
}

unsigned UnregisterRenderOptionProperties(IPropertyDefinitions* manager)
{
    manager = StandardPropertyManager(manager);
    if (!manager)
        return 0;
    unsigned removed = 0;
    for (const PropertyDefinition& definition : RenderOptionDefinitions())
        removed += static_cast<unsigned>(manager->RemoveDefinition(definition.name));
    return removed;
}

} // namespace orvia
