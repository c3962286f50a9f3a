#include "ui/properties/SurfaceRecord.h"

#include "gl/Rounding.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvia::ui::surface {

namespace {

constexpr double kSurfaceRecordPercent = 100.0;
constexpr double kSurfaceRecordMegabyte = 1000000.0;
constexpr double kSurfaceRecordKilobyte = 1000.0;
constexpr int kSurfaceRecordMemoryDecimals = 4;

constexpr int32_t kSurfaceRecordModeValues[] = {kModeDecal, kModeBlend, kModeFade, kModeReplace};
constexpr int32_t kSurfaceRecordMappings[] = {kGlRepeat, kGlMirroredRepeat, kGlClamp};
constexpr int32_t kSurfaceRecordGenerates[] = {0, kGlReflectionMap, kGlSphereMap, kGlEyeLinear};

// A colour read as a double: truncated toward zero through 64 bits, the low
// 32 kept.
uint32_t SurfaceRecordColour(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel)
{
    double value = 0.0;
    if (!primitive.GetSurfaceDouble(code, surface, channel, &value) || !std::isfinite(value))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

double SurfaceRecordDouble(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel)
{
    double value = 0.0;
    return primitive.GetSurfaceDouble(code, surface, channel, &value) ? value : 0.0;
}

int32_t SurfaceRecordBool(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel, int32_t fallback)
{
    bool value = false;
    if (!primitive.GetSurfaceBool(code, surface, channel, &value))
        return fallback;
    return value ? 1 : 0;
}

int32_t SurfaceRecordInt(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel, int32_t fallback)
{
    int32_t value = 0;
    return primitive.GetSurfaceInt(code, surface, channel, &value) ? value : fallback;
}

} // namespace

const char* const kSurfaceModeTexts[4] = {"Decal", "Blend", "Fade", "Replace"};

bool Is3DObjectType(int32_t type)
{
    return type == orvia::ptype::WavefrontObject || type == orvia::ptype::StudioObject ||
           type == orvia::ptype::ColladaObject || type == orvia::ptype::PictureObject;
}

int32_t ValidSurfaceIndex(const CPrimitive* primitive, int32_t index)
{
    if (!primitive || index < 0 || index > primitive->GetSurfaceCount())
        return 0;
    return index;
}

void ReadRecordFromObject(CPrimitive& primitive, int32_t surface, int32_t channel, SurfaceRecord* record)
{
    record->diffuseColour = SurfaceRecordColour(primitive, kCodeDiffuseColour, surface, channel);
    record->specularColour = SurfaceRecordColour(primitive, kCodeSpecularColour, surface, channel);
    record->shininess = SurfaceRecordDouble(primitive, kCodeShininess, surface, channel);
    double transparency = 0.0;
    record->diffuseTransparency = primitive.GetSurfaceDouble(kCodeDiffuseTransparency, surface, channel, &transparency)
                                      ? kSurfaceRecordPercent - transparency
                                      : 0.0;
    record->textureTransparency = primitive.GetSurfaceDouble(kCodeTextureTransparency, surface, channel, &transparency)
                                      ? kSurfaceRecordPercent - transparency
                                      : 0.0;
    record->xScale = SurfaceRecordDouble(primitive, kCodeXScale, surface, channel);
    record->yScale = SurfaceRecordDouble(primitive, kCodeYScale, surface, channel);
    record->xOffset = SurfaceRecordDouble(primitive, kCodeXOffset, surface, channel);
    record->yOffset = SurfaceRecordDouble(primitive, kCodeYOffset, surface, channel);
    record->xCentre = SurfaceRecordDouble(primitive, kCodeXCentre, surface, channel);
    record->yCentre = SurfaceRecordDouble(primitive, kCodeYCentre, surface, channel);
    record->rotation = SurfaceRecordDouble(primitive, kCodeRotation, surface, channel);
    record->textureFlag35 = SurfaceRecordBool(primitive, kCodeTextureFlag35, surface, channel, 0);
    record->textureFlag36 = SurfaceRecordBool(primitive, kCodeTextureFlag36, surface, channel, 0);
    record->flipHorizontal = SurfaceRecordBool(primitive, kCodeFlipHorizontal, surface, channel, 0);
    record->flipVertical = SurfaceRecordBool(primitive, kCodeFlipVertical, surface, channel, 0);
    record->textureMode = SurfaceRecordInt(primitive, kCodeTextureMode, surface, channel, kModeBlend);
    record->textureSwitch = SurfaceRecordBool(primitive, kCodeTextureSwitch, surface, channel, 1);
    record->blur = SurfaceRecordDouble(primitive, kCodeBlur, surface, channel);
    record->mapping = SurfaceRecordInt(primitive, kCodeMapping, surface, channel, 0);
    record->generate = SurfaceRecordInt(primitive, kCodeGenerate, surface, channel, 0);
    record->sourceKind = SurfaceRecordInt(primitive, kCodeSourceKind, surface, channel, kSourceKindNone);
    QString name;
    record->sourceName = primitive.GetSurfaceStringW(kCodeSourceName, surface, channel, &name) ? name : QString();
    if (primitive.GetTypeId() == orvia::ptype::Character3D)
        record->wrap = SurfaceRecordBool(primitive, kCodeWrap, surface, channel, 0);
}

int32_t ModeFromText(const QString& text)
{
    for (size_t row = 0; row < std::size(kSurfaceModeTexts); ++row) {
        if (text == QLatin1String(kSurfaceModeTexts[row]))
            return kSurfaceRecordModeValues[row];
    }
    return kModeBlend;
}

int ModeRow(int32_t mode)
{
    for (size_t row = 0; row < std::size(kSurfaceRecordModeValues); ++row) {
        if (kSurfaceRecordModeValues[row] == mode)
            return static_cast<int>(row);
    }
    return 1;
}

int MappingRow(int32_t mapping)
{
    if (mapping == kGlClampToEdge)
        return -1;
    for (size_t row = 0; row < std::size(kSurfaceRecordMappings); ++row) {
        if (kSurfaceRecordMappings[row] == mapping)
            return static_cast<int>(row);
    }
    return 0;
}

int32_t MappingOfRow(int row)
{
    if (row < 0 || row >= static_cast<int>(std::size(kSurfaceRecordMappings)))
        return kGlRepeat;
    return kSurfaceRecordMappings[row];
}

int GenerateRow(int32_t generate)
{
    for (size_t row = 0; row < std::size(kSurfaceRecordGenerates); ++row) {
        if (kSurfaceRecordGenerates[row] == generate)
            return static_cast<int>(row);
    }
    return 0;
}

int32_t GenerateOfRow(int row)
{
    if (row < 0 || row >= static_cast<int>(std::size(kSurfaceRecordGenerates)))
        return 0;
    return kSurfaceRecordGenerates[row];
}

QString FormatTextureMemory(double bytes)
{
    double number = bytes;
    const char* unit = "Bytes";
    if (bytes > kSurfaceRecordMegabyte) {
        number = bytes * 0.000001;
        unit = "MB";
    } else if (bytes > kSurfaceRecordKilobyte) {
        number = bytes * 0.001;
        unit = "KB";
    }
    number = RoundToDecimals(number, kSurfaceRecordMemoryDecimals);
    return QString::asprintf("%2.2f %s", number, unit);
}

QString TextureNameWithoutFolder(const QString& name)
{
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? name : name.mid(cut + 1);
}

} // namespace orvia::ui::surface
