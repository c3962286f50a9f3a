// The stored form of a mesh primitive (version 27; every version from 0 is
// read): the base primitive, the model path, the geometry when it travels
// with the message, every material with its texture layers, the groups,
// the depth-sort tree, the vertex buffer's record and the database link.
// A primitive whose geometry stays in its model file reads that file again
// and puts the stored materials in place of the file's.
//
// Counts read from the archive are checked against the bytes it still
// holds before anything is allocated by them.

#include "models3d/primitive/3DObjectPrimitive.h"

#include "gl/GLSelect.h"
#include "media/movie/MovieForObject.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MovieNameResolver.h"
#include "models3d/mesh/LayerPicture.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/archive/Archive.h"
#include "render/3DObjectVBO.h"
#include "render/Dib.h"
#include "render/MissingImageList.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginTextures.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

using orvia::MaterialLayer;
using orvia::MeshGroup;
using orvia::MeshModel;
using orvia::TextureLayerKind;

// Versions at which fields of the stored form appear.
enum StoredVersion : int32_t {
    kWithLayerKind = 2,
    kWithModulate = 3,
    kWithLayerWords = 4,
    kWithLayerCount = 5,
    kWithHeldImage = 6,
    kWithGeometryFlags = 7,
    kWithMoviePrototype = 8,
    kWithVertexBuffer = 9,
    kWithMaterialMarker = 10,
    kWithLayerLink = 11,
    kWithoutHeldImage = 12,
    kWithClampWord = 13,
    kWithWrapMode = 14,
    kLastStoredFormFlagVersion = 14,
    kWithSnapshot = 15,
    kWithSmoothingAngle = 16,
    kWithStoredFormFlag = 17,
    kWithBufferIndices = 18,
    kShortBufferIndices = 18,
    kLastOldWavefrontCount = 19,
    kWithPrimitiveMode = 20,
    kWithLinkFlags = 22,
    kWithRampAndMovie = 23,
    kWithPrimitiveLink = 24,
    kWithIdentity = 25,
    kWithNarrowName = 26,
    kWithWideTexts = 27,
};

constexpr int32_t kMaterialMarker = 1;
constexpr uint32_t kGlReflectionMap = 0x8512;
constexpr uint32_t kGlSphereMap = 0x2402;
constexpr uint32_t kGlRepeat = 0x2901;
constexpr uint32_t kGlClamp = 0x2900;
constexpr uint32_t kGlWordWrap = 0x2400;
constexpr int32_t kEnvironmentDecal = 0;
constexpr size_t kLinkTextField = sizeof(orvia::DBLinkInfo::dataSource);
constexpr size_t kRampAnchorBytes = sizeof(orvia::MaterialLayerFields::rampAnchors);
constexpr size_t kGuidBytes = 16;
// The least a stored material takes: its name's length byte, four
// colours, the shininess.
constexpr uint64_t kMinimalLayerBytes = 1 + 64 + 4;
// Two nested stored objects: a ".3do" file that names another is refused.
thread_local int t_storedObjectDepth = 0;

[[noreturn]] void Refuse(CArchive& ar, int cause)
{
    orvia::ThrowArchiveException(ar, cause);
}

// A count from the archive that must leave `elementBytes` per element.
void CheckCount(CArchive& ar, uint64_t count, uint64_t elementBytes)
{
    if (!orvia::ArchiveHasBytes(ar, count * elementBytes))
        Refuse(ar, CArchiveException::endOfFile);
}

void StoreFloats(CArchive& ar, const std::vector<float>& values)
{
    if (!values.empty())
        ar.Write(values.data(), values.size() * sizeof(float));
}

// An element array of `count` elements of `width` floats, entry 0 included.
void StoreArray(CArchive& ar, uint32_t count, const std::vector<float>& values, size_t width)
{
    const size_t stored = count == 0 ? 0 : (size_t{count} + 1) * width;
    if (values.size() < stored) {
        std::vector<float> padded(values);
        padded.resize(stored, 0.0f);
        ar << count;
        StoreFloats(ar, padded);
        return;
    }
    ar << count;
    if (stored)
        ar.Write(values.data(), stored * sizeof(float));
}

void LoadArray(CArchive& ar, uint32_t* count, std::vector<float>* values, size_t width)
{
    ar >> *count;
    values->clear();
    if (*count == 0)
        return;
    const uint64_t floats = (uint64_t{*count} + 1) * width;
    CheckCount(ar, floats, sizeof(float));
    values->resize(static_cast<size_t>(floats));
    if (!orvia::ReadArchiveExact(ar, values->data(), values->size() * sizeof(float)))
        Refuse(ar, CArchiveException::endOfFile);
}

void ReadRaw(CArchive& ar, void* data, size_t bytes)
{
    if (!orvia::ReadArchiveExact(ar, data, bytes))
        Refuse(ar, CArchiveException::endOfFile);
}

void SkipBytes(CArchive& ar, int32_t count)
{
    if (count <= 0)
        return;
    std::vector<uint8_t> skipped;
    if (!orvia::ReadArchiveBytes(ar, static_cast<uint64_t>(count), &skipped))
        Refuse(ar, CArchiveException::endOfFile);
}

// A text into an 80-character link field; a text too long for it leaves
// the field as it was.
void CopyLinkText(char (&field)[kLinkTextField], const std::string& text)
{
    if (text.size() >= kLinkTextField)
        return;
    std::memset(field, 0, kLinkTextField);
    std::memcpy(field, text.data(), text.size());
}

std::string LinkText(const char (&field)[kLinkTextField])
{
    return std::string(field, strnlen(field, kLinkTextField));
}

void StoreGuid(CArchive& ar, const QString& identity)
{
    QByteArray bytes = QUuid::fromString(identity).toRfc4122();
    bytes.resize(static_cast<int>(kGuidBytes), '\0');
    ar.Write(bytes.constData(), kGuidBytes);
}

QString LoadGuid(CArchive& ar)
{
    char bytes[kGuidBytes];
    ReadRaw(ar, bytes, sizeof bytes);
    return QUuid::fromRfc4122(QByteArrayView(bytes, sizeof bytes)).toString(QUuid::WithBraces);
}

void ShowStop(const QString& text, const QString& caption = QString())
{
    orvia::PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// The number of records a material announces: the layers from its first
// textured one to the end, as the textured-layer count; but every record
// of a longer chain is written, so a chain of more than one record
// announces all of them (a reader reads the larger of the count and 1).
uint8_t TexturedLayerCount(const MaterialLayer& material)
{
    int32_t count = 0;
    bool counting = false;
    for (const MaterialLayer* layer = &material; layer; layer = layer->next.get()) {
        counting = counting || static_cast<int32_t>(layer->kind) > 0;
        count += counting ? 1 : 0;
    }
    return static_cast<uint8_t>(std::min(count, 255));
}

int32_t ChainLength(const MaterialLayer& material)
{
    int32_t length = 0;
    for (const MaterialLayer* layer = &material; layer; layer = layer->next.get())
        ++length;
    return length;
}

bool IsLiveTextureLayer(const MaterialLayer& layer)
{
    return layer.kind == TextureLayerKind::LiveObject || layer.kind == TextureLayerKind::LiveFile;
}

} // namespace

// The snapshot names of one material block (a snapshot image is stored
// once per texture file name).
struct C3DObjectPrimitive::MaterialStoreState
{
    std::set<std::string> snapshotNames;
    uint32_t materialIndex = 0;  // of the layer being read
    // Ramp pictures drawn again while reading, by the name of their ramp:
    // layers of one ramp share one picture.
    std::map<QString, std::shared_ptr<orvia::LayerImage>> ramps;
    // Movies read go into the layers' slots; off for the temporary records
    // of surplus materials, which live only while they are merged.
    bool adoptMovies = true;
};

void C3DObjectPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

// ---------------------------------------------------------------------------
// Storing

void C3DObjectPrimitive::Store(CArchive& ar)
{
    const bool geometry = m_geometryInMessage != 0;
    ar << kStoredVersion << m_geometryInMessage << m_embeddedTextures << m_modelPath;
    if (geometry)
        SerializeGeometry(ar, kStoredVersion);
    const uint32_t materials = m_model ? m_model->MaterialCount() : 0;
    ar << materials;
    if (materials != 0)
        SerializeMaterials(ar, kStoredVersion, 0);
    if (geometry)
        SerializeGroups(ar, kStoredVersion);
    const MeshModel fallback;
    const MeshModel& model = m_model ? *m_model : fallback;
    ar << model.position[0] << model.position[1] << model.position[2] << model.shininess;
    if (geometry) {
        m_tree.Write(ar);
        ar << m_triangleCount << m_sortedPolygonCount;
    }
    StoreMoviePrototype(ar);
    ar << static_cast<int32_t>(m_triangleStrip ? 1 : 0) << m_smoothingAngle;
    if (m_vertexBuffer) {
        m_vertexBuffer->Buffer().Serialize(ar);
    } else {
        // The record of a buffer not loaded: it holds no groups yet.
        C3DObjectVBO unloaded(this, {});
        unloaded.Serialize(ar);
    }
    ar << m_storedFormFlag << int32_t{0};  // no extension bytes
    StoreLink(ar);
    ar << m_narrowName;
}

void C3DObjectPrimitive::StoreMoviePrototype(CArchive& ar)
{
    ar << static_cast<int32_t>(m_moviePrototype ? 1 : 0);
    if (m_moviePrototype)
        orvia::LoadMovieForObject(ar, this, m_moviePrototype);
}

void C3DObjectPrimitive::StoreLayerMovie(CArchive& ar, const MaterialLayer& layer)
{
    const orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
    const orvia::CMovieMgr* manager =
        movies && (layer.movieOpen || layer.movieHeld) ? movies->SlotMovie(layer) : nullptr;
    ar << static_cast<int32_t>(manager ? 1 : 0);
    if (manager)
        const_cast<orvia::CMovieMgr*>(manager)->Serialize(ar);
}

void C3DObjectPrimitive::StoreLink(CArchive& ar) const
{
    ar << LinkText(m_link.dataSource) << LinkText(m_link.table) << LinkText(m_link.column) << m_link.row
       << m_link.options << m_linkFlags;
}

void C3DObjectPrimitive::SerializeGeometry(CArchive& ar, int32_t)
{
    if (ar.IsStoring()) {
        const MeshModel fallback;
        const MeshModel& model = m_model ? *m_model : fallback;
        StoreArray(ar, model.vertexCount, model.vertices, 3);
        StoreArray(ar, model.normalCount, model.normals, 3);
        StoreArray(ar, model.texCoordCount, model.texCoords, 2);
        StoreArray(ar, model.facetNormalCount, model.facetNormals, 3);
        ar << model.TriangleCount();
        if (!model.triangles.empty())
            ar.Write(model.triangles.data(), model.triangles.size() * sizeof(orvia::MeshTriangle));
        return;
    }
    auto model = std::make_unique<MeshModel>();
    LoadArray(ar, &model->vertexCount, &model->vertices, 3);
    LoadArray(ar, &model->normalCount, &model->normals, 3);
    LoadArray(ar, &model->texCoordCount, &model->texCoords, 2);
    LoadArray(ar, &model->facetNormalCount, &model->facetNormals, 3);
    uint32_t triangles = 0;
    ar >> triangles;
    CheckCount(ar, triangles, sizeof(orvia::MeshTriangle));
    model->triangles.resize(triangles);
    if (triangles)
        ReadRaw(ar, model->triangles.data(), model->triangles.size() * sizeof(orvia::MeshTriangle));
    AttachModel(std::move(model));
}

void C3DObjectPrimitive::SerializeGroups(CArchive& ar, int32_t version)
{
    if (ar.IsStoring()) {
        const uint32_t count = m_model ? m_model->GroupCount() : 0;
        ar << count;
        if (count == 0)
            return;
        // Creation order: the end of the list first, the head last.
        for (auto group = m_model->groups.rbegin(); group != m_model->groups.rend(); ++group) {
            const MeshGroup& g = **group;
            ar << g.name << static_cast<uint32_t>(g.triangles.size());
            if (!g.triangles.empty())
                ar.Write(g.triangles.data(), g.triangles.size() * sizeof(uint32_t));
            ar << g.material << static_cast<int32_t>(g.bufferIndices.size());
            if (!g.bufferIndices.empty())
                ar.Write(g.bufferIndices.data(), g.bufferIndices.size() * sizeof(uint32_t));
            ar << g.primitiveMode;
        }
        return;
    }
    uint32_t count = 0;
    ar >> count;
    // Each group takes at least its name's length byte and two words.
    CheckCount(ar, count, 9);
    std::vector<std::unique_ptr<MeshGroup>> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto group = std::make_unique<MeshGroup>();
        uint32_t triangles = 0;
        ar >> group->name >> triangles;
        CheckCount(ar, triangles, sizeof(uint32_t));
        group->triangles.resize(triangles);
        if (triangles)
            ReadRaw(ar, group->triangles.data(), triangles * sizeof(uint32_t));
        ar >> group->material;
        if (version >= kWithBufferIndices) {
            int32_t indices = 0;
            ar >> indices;
            if (indices < 0)
                Refuse(ar, CArchiveException::badIndex);
            const bool narrow = version == kShortBufferIndices;
            CheckCount(ar, static_cast<uint32_t>(indices), narrow ? sizeof(uint16_t) : sizeof(uint32_t));
            group->bufferIndices.resize(static_cast<size_t>(indices));
            if (narrow) {
                std::vector<uint16_t> shortIndices(static_cast<size_t>(indices));
                if (indices)
                    ReadRaw(ar, shortIndices.data(), shortIndices.size() * sizeof(uint16_t));
                std::copy(shortIndices.begin(), shortIndices.end(), group->bufferIndices.begin());
            } else if (indices) {
                ReadRaw(ar, group->bufferIndices.data(), group->bufferIndices.size() * sizeof(uint32_t));
            }
        }
        if (version >= kWithPrimitiveMode)
            ar >> group->primitiveMode;
        read.push_back(std::move(group));
    }
    if (!m_model)
        return;
    // Each group read goes in front: the group read last is the head.
    m_model->groups.clear();
    for (auto group = read.rbegin(); group != read.rend(); ++group)
        m_model->groups.push_back(std::move(*group));
}

void C3DObjectPrimitive::SerializeMaterials(CArchive& ar, int32_t version, int32_t countDifference)
{
    MaterialStoreState state;
    if (ar.IsStoring()) {
        if (!m_model)
            return;
        m_model->texturedLayerCounts.resize(m_model->MaterialCount(), 0);
        for (uint32_t i = 0; i < m_model->MaterialCount(); ++i)
            StoreMaterial(ar, i, state);
        return;
    }
    m_liveLayers = 0;
    if (!m_model)
        return;
    const uint32_t count = m_model->MaterialCount();
    if (count == 0)
        return;
    const uint32_t readCount =
        countDifference < 0 ? count - std::min<uint32_t>(count, static_cast<uint32_t>(-int64_t{countDifference}))
                            : count;
    m_model->SetupMaterials(count);
    m_model->texturedLayerCounts.assign(count, 0);
    for (uint32_t i = 0; i < readCount; ++i)
        LoadMaterial(ar, *m_model->materials[i], &m_model->texturedLayerCounts[i], version, state, i);
    if (countDifference > 0)
        MergeSurplusMaterials(ar, version, static_cast<uint32_t>(countDifference), state);
    for (uint32_t i = readCount; i < count; ++i)
        m_model->materials[i]->name = "default";
    m_model->SetOwner(this);
}

void C3DObjectPrimitive::StoreMaterial(CArchive& ar, uint32_t index, MaterialStoreState& state)
{
    const MaterialLayer& material = *m_model->materials[index];
    const uint8_t textured = TexturedLayerCount(material);
    const int32_t length = ChainLength(material);
    m_model->texturedLayerCounts[index] = textured;
    const uint8_t announced = length > 1 ? static_cast<uint8_t>(std::min(length, 255)) : textured;
    ar << kMaterialMarker << announced;
    int32_t written = 0;
    for (const MaterialLayer* layer = &material; layer && written < std::max<int32_t>(announced, 1);
         layer = layer->next.get(), ++written)
        StoreLayer(ar, *layer, state);
}

void C3DObjectPrimitive::StoreLayer(CArchive& ar, const MaterialLayer& layer, MaterialStoreState& state)
{
    ar << layer.name;
    ar.Write(layer.diffuse, sizeof layer.diffuse);
    ar.Write(layer.ambient, sizeof layer.ambient);
    ar.Write(layer.specular, sizeof layer.specular);
    ar.Write(layer.emission, sizeof layer.emission);
    ar << layer.shininess << static_cast<int32_t>(layer.kind);
    if (static_cast<int32_t>(layer.kind) > 0) {
        ar << layer.textureFile << layer.imageDepth << static_cast<int32_t>(layer.nativeByteOrder ? 1 : 0);
        ar << layer.textureScale[0] << layer.textureScale[1] << layer.extraScale[0] << layer.extraScale[1]
           << layer.textureOffset[0] << layer.textureOffset[1] << layer.textureRotation;
        ar << static_cast<int32_t>(layer.modulate ? 1 : 0) << layer.layerOpacity
           << static_cast<int32_t>(layer.storedFlag ? 1 : 0) << static_cast<int32_t>(layer.flag7 ? 1 : 0)
           << static_cast<int32_t>(layer.flag8 ? 1 : 0) << layer.environmentIndex;
        if (layer.kind == TextureLayerKind::ObjectSnapshot && m_embeddedTextures != 0) {
            const std::string name = layer.textureFile.toStdString();
            if (state.snapshotNames.insert(name).second) {
                // A snapshot not taken yet is stored as an empty image, so
                // that the reader finds the image it expects for the name.
                const orvia::LayerImage* image = layer.image.get();
                const bool whole = image && image->width > 0 && image->height > 0 &&
                                   image->pixels.size() == size_t(image->width) * size_t(image->height) * 4;
                ar << (whole ? image->width : 0) << (whole ? image->height : 0);
                if (whole)
                    ar.Write(image->pixels.data(), image->pixels.size());
            }
        }
        ar << LinkText(layer.link.dataSource) << LinkText(layer.link.column) << layer.link.row
           << LinkText(layer.link.table) << layer.link.options;
        ar << layer.wrapMode << layer.textureParameter;
        if (layer.kind == TextureLayerKind::ColourRamp) {
            ar.Write(layer.rampAnchors, kRampAnchorBytes);
            ar << layer.rampGradientKind;
        }
        StoreLayerMovie(ar, layer);
        ar << int32_t{0};  // no extension bytes
    }
    StoreGuid(ar, layer.identity);
    ar << layer.linkFlags;
}

// ---------------------------------------------------------------------------
// Loading

void C3DObjectPrimitive::Load(CArchive& ar)
{
    int32_t version = 0;
    ar >> version;
    if (version > kStoredVersion || version < 0)
        Refuse(ar, CArchiveException::badSchema);
    m_storedFormFlag = version <= kLastStoredFormFlagVersion ? 1 : 0;
    if (version >= kWithGeometryFlags) {
        ar >> m_geometryInMessage >> m_embeddedTextures >> m_modelPath;
    } else {
        m_geometryInMessage = 1;
        m_embeddedTextures = 0;
    }
    const bool geometry = m_geometryInMessage != 0;
    if (geometry)
        SerializeGeometry(ar, version);
    uint32_t storedMaterials = 0;
    ar >> storedMaterials;
    CheckCount(ar, storedMaterials, kMinimalLayerBytes);
    int32_t difference = 0;
    if (geometry) {
        if (m_model)
            m_model->SetupMaterials(storedMaterials);
        SetModelPath(m_modelPath);
    } else {
        LoadGeometryFromFile(ar, version, storedMaterials);
        const uint32_t fileMaterials = m_model->MaterialCount();
        difference = static_cast<int32_t>(int64_t{storedMaterials} - int64_t{fileMaterials});
        // The stored materials take the place of the file's.
        if (GL(ContextTypeCurrent))
            orvia::ReleaseModelLayerTextures(*m_model, TextureScope());
        else
            CloseMovieSlots();
        m_model->SetupMaterials(fileMaterials);
    }
    if (version < kWithLinkFlags)
        SetStringProperty(QStringLiteral("_3D Object Texture Filename Array"), QString(), -1);
    SerializeMaterials(ar, version, difference);
    if (geometry)
        SerializeGroups(ar, version);
    if (m_model)
        m_model->AssignLayerGroups();
    float position[3] = {0.0f, 0.0f, 0.0f};
    float shininess = MeshModel::kDefaultShininess;
    ar >> position[0] >> position[1] >> position[2] >> shininess;
    if (m_model) {
        std::copy(position, position + 3, m_model->position);
        m_model->shininess = shininess;
    }
    m_tree.Free();
    if (geometry) {
        m_tree.Read(ar);
        ar >> m_triangleCount >> m_sortedPolygonCount;
    } else {
        m_triangleCount = m_model ? m_model->TriangleCount() : 0;
        m_sortedPolygonCount = 0;
    }
    if (version >= kWithMoviePrototype)
        LoadMoviePrototype(ar);
    const uint32_t modelTriangles = m_model ? m_model->TriangleCount() : 0;
    if (modelTriangles != m_triangleCount) {
        ShowStop(QStringLiteral("Error loading .ORV file"), QStringLiteral("Error loading 3D object!"));
        Refuse(ar, CArchiveException::badIndex);
    }
    m_loaded = m_model != nullptr;
    SetBoolProperty(kDepthSortedProperty, 0, false);
    if (version >= kWithBufferIndices) {
        int32_t strip = 0;
        ar >> strip;
        m_triangleStrip = strip == 1;
        if (m_triangleStrip && version <= kLastOldWavefrontCount && m_model)
            for (auto& group : m_model->groups)
                group->primitiveMode = MeshGroup::kTriangleStrip;
    }
    const float smoothingBefore = m_smoothingAngle;
    if (version >= kWithSmoothingAngle)
        ar >> m_smoothingAngle;
    LoadVertexBuffer(ar, version, smoothingBefore);
    if (version >= kWithStoredFormFlag) {
        int32_t flag = 0;
        ar >> flag;
        m_storedFormFlag = flag == 1 ? 1 : 0;
    }
    if (version >= kWithRampAndMovie) {
        int32_t extension = 0;
        ar >> extension;
        SkipBytes(ar, extension);
    }
    if (version >= kWithPrimitiveLink)
        LoadLink(ar);
    if (version >= kWithNarrowName)
        ar >> m_narrowName;
}

void C3DObjectPrimitive::LoadMoviePrototype(CArchive& ar)
{
    int32_t present = 0;
    ar >> present;
    if (present != 1)
        return;
    orvia::LoadMovieForObject(ar, this, m_moviePrototype);
    // The primitive shows a movie now: its node is evaluated every frame
    // (a negative start frame only clears the static flag of an animated
    // node's primitive).
    if (CNode* owner = GetOwnerNode())
        owner->SetStartFrame(-1, false);
}

void C3DObjectPrimitive::LoadLayerMovie(CArchive& ar, MaterialLayer& layer, bool adopt)
{
    int32_t present = 0;
    ar >> present;
    if (present != 1)
        return;
    std::unique_ptr<orvia::CMovieMgr> manager;
    orvia::LoadMovieForObject(ar, this, manager, true);
    orvia::IMovieLayers* movies = adopt ? orvia::Service<orvia::IMovieLayers>() : nullptr;
    if (!movies)
        return;
    layer.movieHeld = true;
    layer.movieOpen = movies->AdoptMovie(layer, std::move(manager));
}

void C3DObjectPrimitive::LoadLink(CArchive& ar)
{
    std::string dataSource;
    std::string table;
    std::string column;
    ar >> dataSource >> table >> column >> m_link.row >> m_link.options >> m_linkFlags;
    CopyLinkText(m_link.dataSource, dataSource);
    CopyLinkText(m_link.table, table);
    CopyLinkText(m_link.column, column);
}

void C3DObjectPrimitive::LoadVertexBuffer(CArchive& ar, int32_t version, float smoothingBefore)
{
    m_vertexBuffer.reset();
    m_bufferWanted = false;
    if (version >= kWithVertexBuffer) {
        // The record tells how the buffer stood when it was stored; the
        // buffer itself is made from the model when the mesh is first drawn
        // with a context current (its GL buffers need one, and a record
        // stored unloaded would otherwise never draw).
        C3DObjectVBO record(this, {});
        record.SetShortCounts(version == kShortBufferIndices);
        record.Serialize(ar);
    }
    if (!m_model)
        return;
    if (m_geometryInMessage == 0 && m_smoothingAngle != smoothingBefore)
        orvia::SmoothVertexNormals(*m_model, m_smoothingAngle);
    m_bufferWanted = true;
}

void C3DObjectPrimitive::LoadMaterial(CArchive& ar, MaterialLayer& material, uint8_t* countByte, int32_t version,
                                      MaterialStoreState& state, uint32_t index)
{
    material.Init(true);
    if (version >= kWithMaterialMarker) {
        int32_t marker = 0;
        ar >> marker;  // not checked: every stored material has the one layout
    }
    int32_t further = 0;
    if (version >= kWithLayerCount) {
        ar >> *countByte;
        further = std::max<int32_t>(int32_t{*countByte} - 1, 0);
    }
    MaterialLayer* layer = &material;
    for (int32_t n = 0; n <= further; ++n) {
        ReadMaterialLayer(ar, *layer, version, state, index);
        CLogger::Instance().Log(1, "Surfaces", "Serialized Mat %s (Layer %d) to index %d", layer->name.c_str(), n,
                                static_cast<int>(index));
        if (n == further)
            break;
        layer->next = std::make_unique<MaterialLayer>();
        layer->next->Init(true);
        layer->next->parent = layer;
        layer->next->owner = this;
        layer->next->layerOpacity = 0.5f;
        layer = layer->next.get();
    }
    // Further layers without a texture kind are dropped.
    for (MaterialLayer* before = &material; before->next;) {
        if (before->next->kind == TextureLayerKind::FilePending) {
            std::unique_ptr<MaterialLayer> dropped = std::move(before->next);
            before->next = std::move(dropped->next);
            if (before->next)
                before->next->parent = before;
            if (*countByte > 0)
                --*countByte;
        } else {
            before = before->next.get();
        }
    }
}

namespace {

// A stored plug-in texture layer ("Name{GUID}") takes the name the plug-in
// host gives its instance for this run; the plug-in object of that name
// turns the layer's flips around by its toggle flags.
void ResolvePluginLayer(MaterialLayer& layer)
{
    orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>();
    if (!host)
        return;
    layer.textureFile = host->ResolvePluginTextureName(layer.textureFile);
    QString name;
    QString guid;
    if (!orvia::SplitNameAndGuid(layer.textureFile, &name, &guid))
        return;
    const orvia::IPluginTextureSource* source = host->FindPluginObjectByName(name);
    if (!source)
        return;
    const uint32_t flags = source->GetFlags();
    if (flags & orvia::IPluginTextureSource::kFlipVToggle)
        layer.flag8 = layer.flag8 ? 0 : 1;
    if (flags & orvia::IPluginTextureSource::kFlipHToggle)
        layer.flag7 = layer.flag7 ? 0 : 1;
}

} // namespace

void C3DObjectPrimitive::ReadMaterialLayer(CArchive& ar, MaterialLayer& layer, int32_t version,
                                           MaterialStoreState& state, uint32_t index)
{
    state.materialIndex = index;
    ar >> layer.name;
    ReadRaw(ar, layer.diffuse, sizeof layer.diffuse);
    ReadRaw(ar, layer.ambient, sizeof layer.ambient);
    ReadRaw(ar, layer.specular, sizeof layer.specular);
    ReadRaw(ar, layer.emission, sizeof layer.emission);
    ar >> layer.shininess;
    layer.layerOpacity = 0.5f;
    int32_t kind = 0;
    if (version >= kWithLayerKind)
        ar >> kind;
    layer.kind = static_cast<TextureLayerKind>(kind);
    if (kind > 0)
        ReadTexturedLayer(ar, layer, version, state);
    if (version >= kWithIdentity)
        layer.identity = LoadGuid(ar);
    if (version >= kWithLinkFlags) {
        ar >> layer.linkFlags;
        if ((layer.linkFlags & kLinkKind1) && !(layer.linkFlags & kLinkKind2))
            layer.linkFlags |= kLinkKind2;
    }
}

void C3DObjectPrimitive::ReadTexturedLayer(CArchive& ar, MaterialLayer& layer, int32_t version,
                                           MaterialStoreState& state)
{
    QString file;
    ar >> file;
    if (!file.isEmpty())
        layer.textureFile = file;
    if ((layer.kind == TextureLayerKind::File && m_embeddedTextures == 0) || layer.kind == TextureLayerKind::Movie)
        ResolveLayerPath(layer);
    if (layer.firstTexturePath.isEmpty())
        layer.firstTexturePath = layer.textureFile;
    if (IsLiveTextureLayer(layer))
        ++m_liveLayers;
    int32_t nativeOrder = 0;
    ar >> layer.imageDepth >> nativeOrder;
    layer.nativeByteOrder = nativeOrder > 0;
    ar >> layer.textureScale[0] >> layer.textureScale[1] >> layer.extraScale[0] >> layer.extraScale[1] >>
        layer.textureOffset[0] >> layer.textureOffset[1] >> layer.textureRotation;
    if (version >= kWithModulate) {
        int32_t modulate = 0;
        ar >> modulate;
        layer.modulate = modulate == 1;
        if (modulate != 1)
            layer.environmentIndex = kEnvironmentDecal;
    }
    if (version >= kWithLayerCount)
        ar >> layer.layerOpacity;
    if (version >= kWithLinkFlags) {
        int32_t stored = 0;
        ar >> stored;
        layer.storedFlag = stored == 1 ? 1 : 0;
    } else if (version >= kWithLayerWords) {
        ReadOldLayerWords(ar, layer, version);
    }
    if (version >= kWithLayerCount) {
        int32_t flag7 = 0;
        int32_t flag8 = 0;
        ar >> flag7 >> flag8 >> layer.environmentIndex;
        layer.flag7 = flag7 == 1 ? 1 : 0;
        layer.flag8 = flag8 == 1 ? 1 : 0;
    }
    if (version >= kWithHeldImage && version < kWithoutHeldImage &&
        (layer.kind == TextureLayerKind::ObjectSnapshot || m_embeddedTextures != 0))
        ReadHeldImage(ar, layer, layer.imageDepth);
    if (version >= kWithSnapshot && m_embeddedTextures != 0 && layer.kind == TextureLayerKind::ObjectSnapshot &&
        state.snapshotNames.insert(layer.textureFile.toStdString()).second)
        ReadHeldImage(ar, layer, 4);
    if (version >= kWithLayerLink) {
        layer.link = orvia::DBLinkInfo();
        std::string dataSource;
        std::string column;
        std::string table;
        ar >> dataSource >> column >> layer.link.row >> table >> layer.link.options;
        CopyLinkText(layer.link.dataSource, dataSource);
        CopyLinkText(layer.link.column, column);
        CopyLinkText(layer.link.table, table);
    }
    if (version >= kWithWrapMode)
        ar >> layer.wrapMode >> layer.textureParameter;
    if (version >= kWithRampAndMovie) {
        if (layer.kind == TextureLayerKind::ColourRamp) {
            ReadRaw(ar, layer.rampAnchors, kRampAnchorBytes);
            ar >> layer.rampGradientKind;
            // The ramp's picture is not stored: it is drawn again from its
            // anchors, under the name the texture pool knows it by.
            CLogger::Instance().Log(3, "Textures", "Serializing Ramp to %s surf%d", layer.name.c_str(),
                                    static_cast<int>(state.materialIndex));
            AnchorRamp anchors{};
            std::memcpy(anchors.data(), layer.rampAnchors, sizeof anchors);
            const QString name =
                CDib::GradatedName(anchors.data(), static_cast<DrawingCasesDef>(layer.rampGradientKind));
            const auto drawn = state.ramps.find(name);
            if (!name.isEmpty() && drawn != state.ramps.end()) {
                layer.image = drawn->second;
                layer.imageDepth = orvia::kRampImageDepth;
                layer.nativeByteOrder = false;
            } else if (!name.isEmpty() && orvia::RebuildRampImage(layer) == name) {
                state.ramps[name] = layer.image;
            }
            if (!name.isEmpty() && layer.image && name != layer.textureFile)
                layer.textureFile = name;
        }
        // A kind-7 layer's file may name a plug-in texture instance.
        if (layer.kind == TextureLayerKind::LiveFile)
            ResolvePluginLayer(layer);
        LoadLayerMovie(ar, layer, state.adoptMovies);
        int32_t extension = 0;
        ar >> extension;
        SkipBytes(ar, extension);
    }
}

// An image or movie file named by a message made elsewhere is looked for in
// this system's media folders: the image folder of the message data, the
// movie folders. A name found replaces the stored one; an image found
// nowhere is listed with the message's missing images.
void C3DObjectPrimitive::ResolveLayerPath(MaterialLayer& layer) const
{
    if (layer.textureFile.isEmpty())
        return;
    QString found;
    if (layer.kind == TextureLayerKind::Movie) {
        found = orvia::ResolveMovieName(layer.textureFile, orvia::CurrentMovieNameRules());
    } else {
        found = layer.textureFile;
        if (!orvia::ImageHostResolvePath(found, QStringLiteral("IMAGES")))
            found.clear();
    }
    if (!found.isEmpty() && QFileInfo::exists(found)) {
        layer.textureFile = found;
        return;
    }
    if (layer.kind != TextureLayerKind::Movie && !QFileInfo::exists(layer.textureFile))
        orvia::ServiceOrDefault<CMissingImageList>().Update(layer.textureFile, false);
}

void C3DObjectPrimitive::ReadOldLayerWords(CArchive& ar, MaterialLayer& layer, int32_t version)
{
    int32_t mapping = 0;
    int32_t wordWrap = 0;
    int32_t stored = 0;
    ar >> mapping >> wordWrap >> stored;
    if (mapping == 1)
        layer.textureParameter =
            static_cast<int32_t>(GetProcessedRecordVersion() < kWithWrapMode ? kGlReflectionMap : kGlSphereMap);
    if (wordWrap == 1)
        layer.wrapMode = kGlWordWrap;
    if (stored == 1)
        layer.storedFlag = 1;
    layer.wrapMode = kGlRepeat;
    if (version >= kWithClampWord) {
        int32_t repeat = 0;
        ar >> repeat;
        layer.wrapMode = repeat == 1 ? kGlRepeat : kGlClamp;
    }
}

void C3DObjectPrimitive::ReadHeldImage(CArchive& ar, MaterialLayer& layer, int32_t depth)
{
    int32_t width = 0;
    int32_t height = 0;
    ar >> width >> height;
    if (width == 0 && height == 0)
        return;  // a snapshot that was not taken when the object was stored
    if (width < 0 || height < 0 || depth < 1 || depth > 4)
        Refuse(ar, CArchiveException::badSchema);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(depth);
    auto image = std::make_shared<orvia::LayerImage>();
    image->width = width;
    image->height = height;
    std::vector<uint8_t> pixels;
    if (!orvia::ReadArchiveBytes(ar, bytes, &pixels))
        Refuse(ar, CArchiveException::badSchema);
    image->pixels = std::move(pixels);
    layer.image = std::move(image);
    layer.imageDepth = depth;
    layer.textureEnabled = true;
}

void C3DObjectPrimitive::MergeSurplusMaterials(CArchive& ar, int32_t version, uint32_t surplus,
                                               MaterialStoreState& state)
{
    MaterialLayer* head = m_model->groups.empty() ? nullptr : m_model->GroupMaterial(*m_model->groups.front());
    state.adoptMovies = false;
    for (uint32_t i = 0; i < surplus; ++i) {
        MaterialLayer stored;
        uint8_t countByte = 0;
        LoadMaterial(ar, stored, &countByte, version, state, m_model->MaterialCount() + i);
        if (!head)
            continue;
        int32_t j = 0;
        for (const MaterialLayer* layer = &stored; layer; layer = layer->next.get(), ++j) {
            if (layer->kind == TextureLayerKind::FilePending)
                continue;
            MaterialLayer* target = orvia::GetMaterialLayer(head, j);
            std::unique_ptr<MaterialLayer> copy = orvia::CopyMaterialChain(*layer);
            copy->next.reset();
            copy->owner = this;
            if (target && target->kind == TextureLayerKind::FilePending && j > 0) {
                // Takes the place of the untextured layer j.
                MaterialLayer* before = target->parent;
                copy->next = std::move(target->next);
                if (copy->next)
                    copy->next->parent = copy.get();
                copy->parent = before;
                before->next = std::move(copy);
            } else if (target && target->kind == TextureLayerKind::FilePending) {
                // Layer 0 is the material record itself: it takes the values.
                orvia::CopyLayerSettings(*target, *copy);
                target->owner = this;
            } else if (!target) {
                MaterialLayer* last = orvia::GetMaterialLayer(head, j - 1);
                if (last && last->next == nullptr && j > 0) {
                    copy->parent = last;
                    last->next = std::move(copy);
                }
            }
        }
    }
}

void C3DObjectPrimitive::LoadGeometryFromFile(CArchive& ar, int32_t version, uint32_t storedMaterials)
{
    QString candidate = GetModelPath();
    const qsizetype comma = candidate.indexOf(QLatin1Char(','));
    if (comma >= 0)
        candidate.truncate(comma);
    if (!candidate.isEmpty() && candidate != m_modelPath && orvia::CanReadModelFile(candidate)) {
        CLogger::Instance().Log(3, "Primitive Load", "Updating geometry path from \"%s\" to \"%s\"",
                                m_modelPath.toUtf8().constData(), candidate.toUtf8().constData());
        m_modelPath = candidate;
    } else if (!orvia::CanReadModelFile(m_modelPath)) {
        const CNode* owner = GetOwnerNode();
        const QString name = owner ? owner->GetNodeName() : QString();
        ShowStop(QStringLiteral("3D File \"%1\" for object %2 not found. Message Load Failed.").arg(m_modelPath, name));
        Refuse(ar, CArchiveException::badIndex);
    }
    if (orvia::HasModelExtension(m_modelPath, "3do")) {
        LoadStoredObjectFile(ar, m_modelPath);
    } else if (GetTypeId() == orvia::ptype::WavefrontObject) {
        LoadWavefront(m_modelPath, ExpectedWavefrontMaterials(version, storedMaterials), true);
    } else if (GetTypeId() == orvia::ptype::StudioObject) {
        Load3DStudio(m_modelPath, false, true);
    }
    // A file whose reader gave no model (it has shown why) ends the load:
    // the stored materials have nothing to go on.
    if (!m_model || !m_loaded)
        Refuse(ar, CArchiveException::badIndex);
}

uint32_t C3DObjectPrimitive::ExpectedWavefrontMaterials(int32_t version, uint32_t storedMaterials)
{
    if (version <= kLastOldWavefrontCount) {
        // Objects of such old messages were read with the stored count.
        SetInternalProperty(kWavefrontMaterialsProperty, orvia::Variant::FromInt(static_cast<int32_t>(storedMaterials)),
                            -1);
        return storedMaterials;
    }
    orvia::Variant value;
    if (!GetInternalProperty(kWavefrontMaterialsProperty, &value, -1))
        return 0;
    int32_t count = 0;
    if (orvia::Failed(value.ChangeTypeToI4(&count)))
        return 0;
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

bool C3DObjectPrimitive::LoadStoredObjectFile(CArchive& ar, const QString& path)
{
    // A stored object naming another stored object would be read without end.
    if (t_storedObjectDepth > 0)
        Refuse(ar, CArchiveException::badSchema);
    std::string bytes;
    if (!orvia::ReadModelFileBytes(path, &bytes))
        Refuse(ar, CArchiveException::badIndex);
    CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    CArchive stored(&file, CArchive::load);
    int32_t typeId = 0;
    stored >> typeId;
    if (typeId != GetTypeId())
        Refuse(ar, CArchiveException::badSchema);
    const QString pathBefore = m_modelPath;
    const int32_t storedFormBefore = m_storedFormFlag;
    const int32_t embeddedBefore = m_embeddedTextures;
    ++t_storedObjectDepth;
    try {
        Serialize(stored);
    } catch (...) {
        --t_storedObjectDepth;
        throw;
    }
    --t_storedObjectDepth;
    m_storedFormFlag = storedFormBefore;
    m_embeddedTextures = embeddedBefore;
    m_geometryInMessage = 0;
    m_modelPath = pathBefore;
    return true;
}
