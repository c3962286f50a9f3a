#pragma once

// SurfaceRecord: the surface page's working copy of one surface of the
// selected object (index 0 the object as a whole), and the field codes
// under which each value is read from the object and reported to the
// properties view. The option tables tie the Mode, Mapping and Generate
// lists to the values the object stores.
//
// The two transparency fields hold percent: the view fills them with the
// object's transparency, the page's read-back with the alpha it shows
// (100 - transparency). Either way the object ends with 100 - alpha.

#include "core/types/AnchorInformation.h"

#include <QString>

#include <cstdint>

class CPrimitive;

namespace orvia::ui::surface {

// The field codes (the properties' codes on the primitive's surface getters).
enum FieldCode : int32_t
{
    kCodeShininess = 4,
    kCodeDiffuseTransparency = 5,
    kCodeTextureTransparency = 6,
    kCodeFlipHorizontal = 7,
    kCodeFlipVertical = 8,
    kCodeTextureMode = 9,
    kCodeDiffuseColour = 10,
    kCodeSpecularColour = 11,
    kCodeColourFlag = 12,
    kCodeSourceChosen = 13,
    kCodeSourceKind = 14,
    kCodeXScale = 16,
    kCodeYScale = 17,
    kCodeXOffset = 18,
    kCodeYOffset = 19,
    kCodeRotation = 20,
    kCodeSourceNone = 21,
    kCodeSourceName = 22,
    kCodeWrap = 23,
    kCodeObjectSwitch = 24,
    kCodeTriangleCount = 25,
    kCodeRamp = 33,
    kCodeTextureFlag35 = 35,
    kCodeTextureFlag36 = 36,
    kCodeSurfaceName = 37,
    kCodeMediaChosen = 38,
    kCodeTextureSwitch = 39,
    kCodeBlur = 40,
    kCodeMapping = 41,
    kCodeGenerate = 42,
    kCodeXCentre = 45,
    kCodeYCentre = 46,
    kCodeTiling = 47,
};

// Texture source kinds (the record's source kind, the Source list's data).
enum SourceKind : int32_t
{
    kSourceKindNone = 0,
    kSourceKindImage = 1,
    kSourceKindMedia = 2,
    kSourceKindText = 3,
    kSourceKindRamp = 4,
    kSourceKindTemplateText = 6,
    kSourceKindPlugin = 7,
    kSourceKindFrameBufferSource = 8,
};

// Texture modes (the Mode list).
constexpr int32_t kModeDecal = 0;
constexpr int32_t kModeBlend = 1;
constexpr int32_t kModeFade = 2;
constexpr int32_t kModeReplace = 4;

// The GL values the Mapping, Generate and filter lists store.
constexpr int32_t kGlRepeat = 0x2901;
constexpr int32_t kGlMirroredRepeat = 0x8370;
constexpr int32_t kGlClamp = 0x2900;
constexpr int32_t kGlClampToEdge = 0x812F;  // GL_CLAMP_TO_EDGE, not a command id
constexpr int32_t kGlReflectionMap = 0x8512;
constexpr int32_t kGlSphereMap = 0x2402;
constexpr int32_t kGlEyeLinear = 0x2400;
constexpr int32_t kGlNearest = 0x2600;
constexpr int32_t kGlLinear = 0x2601;
constexpr int32_t kGlNearestMipmapNearest = 0x2700;
constexpr int32_t kGlLinearMipmapLinear = 0x2703;

struct SurfaceRecord
{
    double xScale = 0.0;
    double yScale = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    double xCentre = 0.0;
    double yCentre = 0.0;
    double rotation = 0.0;
    double diffuseTransparency = 0.0;
    double textureTransparency = 0.0;
    double shininess = 0.0;
    QString sourceName;
    int32_t sourceKind = kSourceKindNone;
    uint32_t diffuseColour = 0;
    uint32_t specularColour = 0;
    int32_t colourFlag = 1;
    int32_t textureFlag35 = 0;
    int32_t wrap = 0;
    int32_t textureFlag36 = 0;
    int32_t mapping = 0;
    int32_t generate = 0;
    int32_t flipHorizontal = 0;
    int32_t flipVertical = 0;
    int32_t textureMode = kModeBlend;
    int32_t tiling = 0;
    int32_t textureSwitch = 1;
    double blur = 0.0;
    AnchorRamp ramp{};
    float rampParameter = 0.0f;
};

// Whether a primitive type is a 3D model (Wavefront, 3D Studio, imported, picture).
bool Is3DObjectType(int32_t type);

// The surface index kept for a primitive: 0 to the surface count; one above
// becomes 0, as does any index without a primitive.
int32_t ValidSurfaceIndex(const CPrimitive* primitive, int32_t index);

// The page's read-back of one record from the object (surface, channel):
// the getters' values, each failing one leaving its field's default (0; 1
// for the texture mode and switch; an empty name); the transparency fields
// take the alpha shown, 100 - the object's value. A 3D character also
// gives its wrap.
void ReadRecordFromObject(CPrimitive& primitive, int32_t surface, int32_t channel, SurfaceRecord* record);

// The Mode list: the stored value of an entry's text (unknown text: Blend),
// and the row of a stored value (any other: Blend's).
int32_t ModeFromText(const QString& text);
int ModeRow(int32_t mode);
extern const char* const kSurfaceModeTexts[4];

// The Mapping list: rows Repeat, Mirrored, Clamp. A stored clamp-to-edge
// asks for a fourth row the list does not have (-1: no selection); other
// values show Repeat. MappingOfRow: no selection stores repeat.
int MappingRow(int32_t mapping);
int32_t MappingOfRow(int row);

// The Generate list: rows None, Reflective, Sphere Map, Masked; unknown
// values show None, no selection stores 0.
int GenerateRow(int32_t generate);
int32_t GenerateOfRow(int row);

// "Mem:": bytes as "%2.2f %s" in MB above 1,000,000, KB above 1,000, else
// Bytes, the number rounded to 4 decimals first.
QString FormatTextureMemory(double bytes);

// A texture name without its folder (the text after the last backslash or
// slash).
QString TextureNameWithoutFolder(const QString& name);

} // namespace orvia::ui::surface
