#pragma once

// The in-memory polygon model of a 3D mesh: vertices, normals, texture
// coordinates and facet normals in flat float arrays, the triangles that
// index them, the named groups (surfaces) that collect triangles, and the
// materials with their chains of further texture layers. The model readers
// fill it; drawing, storage and the vertex buffer read it.
//
// Index base: entry `indexBase` of each element array is the first element
// the file gave. Wavefront and 3D Studio models count from 1 (entry 0 is
// unused and stays zero, so an index 0 reads a harmless zero element); the
// COLLADA and FBX builders count from 0. Every loop over elements uses
// FirstIndex()/EndIndex(), never a literal base.

#include "output/compositor/FrameBufferObject.h"
#include "render/TexParams.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3DObjectPrimitive;

namespace orvia {

// One triangle as stored raw in messages: 40 bytes of 32-bit words.
struct MeshTriangle
{
    uint32_t vertex[3] = {0, 0, 0};
    uint32_t normal[3] = {0, 0, 0};
    uint32_t texCoord[3] = {0, 0, 0};
    uint32_t facetNormal = 0;
};
static_assert(sizeof(MeshTriangle) == 40, "the stored triangle record is 40 bytes");

// The kind of a material layer's texture (the numbers stored with layers).
enum class TextureLayerKind : int32_t
{
    FilePending = 0,  // image file not loaded yet; becomes File when it loads
    File = 1,
    Movie = 2,
    ObjectSnapshot = 3,
    ColourRamp = 4,
    LiveObject = 6,
    LiveFile = 7,
    Plugin = 8,
};

// The database link of a model path or a layer's texture file.
struct DBLinkInfo
{
    char dataSource[80] = {};
    char table[80] = {};
    char column[80] = {};
    int32_t row = 0;
    uint32_t options = 0;  // non-zero: the link is in use

    bool IsUsable() const { return options >= 1 && dataSource[0] != '\0'; }
};

// An image a layer holds itself (a snapshot or a colour ramp), uploaded as a
// texture of the layer's own: rows of width x depth bytes, each padded to a
// multiple of 4 (the unpack alignment of the upload).
struct LayerImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The values of one material or texture layer (everything but its chain).
struct MaterialLayerFields
{
    static constexpr uint32_t kWrapRepeat = 0x2901;  // GL_REPEAT
    static constexpr int32_t kEnvironmentModulate = 1;

    C3DObjectPrimitive* owner = nullptr;
    int32_t groupIndex = 0;      // the (last) group that uses this material
    std::string name;
    float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};  // alpha: the opacity
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float shininess = 65.0f;
    bool modulate = true;        // GL_MODULATE, else GL_DECAL
    TextureLayerKind kind = TextureLayerKind::FilePending;
    uint32_t glTexture = 0;      // GL texture name of the layer's texture; 0 none
    bool pooled = false;         // glTexture is a reference taken from the texture pool
    TexParams poolParams;        // the parameters of that reference's pool key (given back with them)
    bool targetTexture = false;  // glTexture is an object-texture target's: the layer never deletes it
    std::shared_ptr<LayerImage> image;  // the layer's own image; layers sharing it share the pointer
    bool movieOpen = false;      // a movie is open in the layer's movie slot (kind Movie)
    bool movieHeld = false;      // the slot holds a manager read from a message, open or not
    uint32_t textureInfo = 0;    // the texture pool's information word
    int32_t imageDepth = 0;      // bytes per pixel of an image older records embed
    bool nativeByteOrder = false;
    QString textureFile;         // image, movie or object name; empty: none
    QString firstTexturePath;    // the texture path as first given
    bool textureEnabled = true;
    float textureScale[2] = {1.0f, 1.0f};
    float extraScale[2] = {1.0f, 1.0f};  // kept and stored beside the scale
    float textureOffset[2] = {0.0f, 0.0f};
    float textureRotation = 0.0f;        // degrees about the texture's Z axis
    float layerOpacity = 1.0f;
    uint8_t storedFlag = 0;
    uint32_t wrapMode = kWrapRepeat;
    int32_t textureParameter = 0;
    uint8_t flag7 = 0;
    uint8_t flag8 = 0;
    int32_t environmentIndex = kEnvironmentModulate;  // 0 decal, 2 blend, 4 replace, other modulate
    uint8_t rampAnchors[192] = {};
    int32_t rampGradientKind = 0;
    DBLinkInfo link;
    uint32_t linkFlags = 0;
    QString identity;            // a fresh unique id per layer
};

// One material, or one further texture layer of a material.
struct MaterialLayer : MaterialLayerFields
{
    // The chain: the material itself first, each further layer pointing back.
    MaterialLayer* parent = nullptr;
    std::unique_ptr<MaterialLayer> next;
    // The render target a 3D template draws a live object texture into
    // (made by the output when it first draws into this layer; the layer
    // owns it and keeps it when its settings are copied).
    std::unique_ptr<CFrameBufferObject> objectFrameBuffer;

    // The defaults of a fresh record: a new identity, the next layer let go;
    // owner, group index and name stay; the parent link is cleared only
    // with `clearParent`.
    void Init(bool clearParent);
};

// One named group of triangles (a surface) with its material.
struct MeshGroup
{
    static constexpr int32_t kTriangles = 4;      // GL_TRIANGLES
    static constexpr int32_t kTriangleStrip = 5;  // GL_TRIANGLE_STRIP

    std::string name;
    std::vector<uint32_t> triangles;  // indices into the model's triangles
    uint32_t material = 0;
    std::vector<uint32_t> bufferIndices;  // built by the vertex buffer
    int32_t primitiveMode = kTriangles;
};

struct MeshModel
{
    static constexpr float kDefaultShininess = 64.0f;

    QString path;
    QString materialLibrary;
    uint32_t indexBase = 1;

    // Element counts and arrays: `count` elements from entry indexBase;
    // arrays hold count + 1 entries (3 floats each, texture coordinates 2).
    uint32_t vertexCount = 0;
    std::vector<float> vertices;
    uint32_t normalCount = 0;
    std::vector<float> normals;
    uint32_t texCoordCount = 0;
    std::vector<float> texCoords;
    uint32_t facetNormalCount = 0;
    std::vector<float> facetNormals;

    std::vector<MeshTriangle> triangles;
    // Material i is entry i, the head of its layer chain.
    std::vector<std::unique_ptr<MaterialLayer>> materials;
    uint32_t expectedMaterialCount = 0;
    // In list order: the group created last first.
    std::vector<std::unique_ptr<MeshGroup>> groups;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float shininess = kDefaultShininess;
    std::vector<uint8_t> texturedLayerCounts;  // one per material
    C3DObjectPrimitive* owner = nullptr;

    explicit MeshModel(const QString& modelPath = QString()) : path(modelPath) {}

    uint32_t TriangleCount() const { return static_cast<uint32_t>(triangles.size()); }
    uint32_t MaterialCount() const { return static_cast<uint32_t>(materials.size()); }
    uint32_t GroupCount() const { return static_cast<uint32_t>(groups.size()); }

    // The element range of a count: [FirstIndex, EndIndex(count)).
    uint32_t FirstIndex() const { return indexBase; }
    uint64_t EndIndex(uint32_t count) const { return uint64_t{indexBase} + count; }
    bool IsVertexIndex(uint32_t i) const { return i >= indexBase && i < EndIndex(vertexCount); }
    bool IsNormalIndex(uint32_t i) const { return i >= indexBase && i < EndIndex(normalCount); }
    bool IsTexCoordIndex(uint32_t i) const { return i >= indexBase && i < EndIndex(texCoordCount); }
    bool HasNormals() const { return normalCount != 0 && !normals.empty(); }
    bool HasTexCoords() const { return texCoordCount != 0 && !texCoords.empty(); }

    // A group's material, or null when its index is not below the count.
    MaterialLayer* GroupMaterial(const MeshGroup& group) const;
    // The group of that exact name, or null.
    MeshGroup* FindGroup(const std::string& name) const;
    // Position of the group of that exact name in list order, or -1.
    int32_t FindGroupIndex(const std::string& name) const;
    // The group of that name, else a new one put at the head of the list,
    // whose material is the old group count minus one (0 for the first).
    MeshGroup* AddGroup(const std::string& name);
    // Removes a group (a null or foreign one changes nothing).
    void RemoveGroup(const MeshGroup* group);
    // Index of the first material of that exact name, -1 when none.
    int32_t FindMaterial(const std::string& name) const;
    // Replaces the materials with `count` fresh records whose group index
    // is their own index and whose owner is the model's.
    void SetupMaterials(uint32_t count);
    // Sets the model's owner and that of every material and layer.
    void SetOwner(C3DObjectPrimitive* primitive);
    // Writes each group's position into the layers of its material.
    void AssignLayerGroups();
};

// Layer n of a material's chain (n below 1: the material), null past the end.
MaterialLayer* GetMaterialLayer(MaterialLayer* material, int32_t n);
// Copies a layer's settings into another: everything but the texture the
// source shows (its GL texture, its pool reference, its open movie: a copy
// that took them would give them back a second time) and the target's own
// identity. A held image is shared; the copy gets its texture when the
// model's textures are next created.
void CopyLayerSettings(MaterialLayer& target, const MaterialLayerFields& source);
// A deep copy of a layer and every layer after it (parents linked; the copy's
// own parent left null), each copy made by CopyLayerSettings.
std::unique_ptr<MaterialLayer> CopyMaterialChain(const MaterialLayer& layer);
// Removes leading and trailing space characters.
std::string TrimSpaces(const std::string& text);

} // namespace orvia
