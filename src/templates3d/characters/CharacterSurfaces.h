#pragma once

// CharacterSurfaces: the materials and texture layers of a 3D character.
// Four records: the glyph's three surfaces, 0 "Face", 1 "Bevels", 2
// "Sides", and a fourth, the character's background (its diffuse colour is
// the colour of the box drawn behind the text). Each record is the first of
// a chain of texture layers (SurfaceLayer): the record holds the surface's
// material and its first texture, further layers follow through `next`.
// The surface's own record lives as long as the character; further layers
// are made only as the next layer of the chain and freed by the character's
// release of all textures.

#include "core/types/AnchorInformation.h"
#include "objects2d/PixelBlockPtr.h"
#include "platform/egl/GLHeaders.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct DBLinkInfo;

namespace orvia {

class CFrameBufferObject;

struct SurfaceLayer
{
    // Texture types.
    enum Type : int32_t {
        kNoTexture = 0,
        kImageFile = 1,
        kMovieFile = 2,
        kPicture = 3,      // an image given in memory
        kRamp = 4,
        kLiveTarget = 6,   // a render target's texture
        kLiveSource = 7,   // a plug-in's live texture
        kPluginTexture = 8,
    };
    // Flag word bits.
    static constexpr uint32_t kDecodedPixels = 0x2;
    static constexpr uint32_t kPluginLayer = 0x8;
    static constexpr uint32_t kRampLayer = 0x800;
    // Environment modes by index.
    static constexpr int32_t kDecal = 0;
    static constexpr int32_t kInterpolate = 2;
    static constexpr int32_t kReplace = 4;
    static constexpr int32_t kModulate = 1;
    // The database link's texts keep at most this many characters, with the
    // terminator (the link record's 80-character fields).
    static constexpr std::size_t kLinkTextChars = 80;
    // The database link, in stored order: texts data source, field, table;
    // words record number (1 = first; 0 or less: no link) and options word.
    static constexpr std::size_t kLinkSource = 0, kLinkField = 1, kLinkTable = 2;
    static constexpr std::size_t kLinkRecord = 0, kLinkOptions = 1;

    SurfaceLayer();
    ~SurfaceLayer();
    SurfaceLayer(const SurfaceLayer&) = delete;
    SurfaceLayer& operator=(const SurfaceLayer&) = delete;

    // Takes the settings of another layer (material, texture settings,
    // plug-in identity), not its texture, pixels, name or chain.
    void CopySettingsFrom(const SurfaceLayer& other);
    // The layer's place in its chain: 0 for the surface's own record.
    int32_t Index() const;
    bool IsLive() const { return textureType == kLiveTarget || textureType == kLiveSource; }
    // Whether the layer has a GL texture to bind.
    bool HasTexture() const { return hasTexture; }
    // The layer's database link as a link record; false when the layer has
    // none (no data source, or a record number of 0 or less).
    bool GetDataLink(::DBLinkInfo* record) const;

    // Material (used from the surface's own record).
    std::array<float, 4> ambient{0.2f, 0.2f, 0.2f, 1.0f};
    std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> specular{0.5f, 0.5f, 0.5f, 1.0f};
    std::array<float, 4> emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 32.0f;
    bool colourFlag = false;

    // Texture.
    int32_t textureType = kNoTexture;
    PixelBlockPtr pixels;
    int32_t bytesPerPixel = 0;
    bool hasTexture = false;
    uint32_t texture = 0;      // the GL texture name
    uint32_t handleWord = 0;   // the word that follows the texture handle; only cleared
    bool pooled = false;       // the texture pool holds the texture
    bool realised = false;     // the texture was realised for drawing
    uint32_t flags = 0;
    bool rgba = false;         // false: BGRA pixels ("<BGRA>" in the pool's list)
    QString fileName;
    float resizeX = 1.0f, resizeY = 1.0f;
    float extentX = 1.0f, extentY = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float rotation = 0.0f;
    float transparency = 0.0f;
    bool reflection = false, projection = false, extendToAll = false;
    uint32_t wrapMode = GL_REPEAT;
    uint32_t generationMode = 0;   // 0: object linear
    int32_t surfaceIndex = 0;
    bool horizontalFlip = false, verticalFlip = false;
    int32_t environmentMode = kModulate;
    AnchorRamp ramp{};
    uint32_t anchorCount = 0;
    std::array<std::string, 3> linkTexts;
    std::array<uint32_t, 2> linkWords{0, 0};
    uint32_t sourceWord = 0;
    uint32_t layerId = 0;
    std::array<uint8_t, 16> pluginGuid{};
    std::unique_ptr<CFrameBufferObject> renderTarget;
    float insetU = 0.0f, insetV = 0.0f;

    // Chain.
    SurfaceLayer* previous = nullptr;
    std::unique_ptr<SurfaceLayer> next;
};

class CharacterSurfaces
{
public:
    static constexpr int32_t kSurfaceCount = 3;
    static constexpr int32_t kRecordCount = 4;   // with the background record

    CharacterSurfaces();

    // The surface's own record (0 to 3), null outside.
    SurfaceLayer* Surface(int32_t index);
    const SurfaceLayer* Surface(int32_t index) const;
    // The layer at an index of the surface's chain, null when there is none
    // (no layer is made).
    SurfaceLayer* Layer(int32_t surface, int32_t index) const;
    int32_t LayerCount(int32_t surface) const;
    // Appends a new layer to the chain; the layer made.
    SurfaceLayer* Append(int32_t surface);
    // Frees every layer after the surface's own record, last first; the
    // callback runs for each layer, own record last, before it goes.
    template <class Visit>
    void ReleaseChain(int32_t surface, Visit visit);

private:
    std::array<SurfaceLayer, kRecordCount> m_records;
};

template <class Visit>
void CharacterSurfaces::ReleaseChain(int32_t surface, Visit visit)
{
    SurfaceLayer* own = Surface(surface);
    if (!own)
        return;
    SurfaceLayer* last = own;
    while (last->next)
        last = last->next.get();
    while (last != own) {
        SurfaceLayer* before = last->previous;
        visit(*last);
        before->next.reset();
        last = before;
    }
    visit(*own);
}

} // namespace orvia
