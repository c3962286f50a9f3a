#include "models3d/studio/StudioFileReader.h"

#include <cstring>
#include <functional>
#include <utility>

namespace orvia {

namespace {

enum ChunkId : uint16_t {
    kMain = 0x4D4D,
    kProjectMain = 0xC23D,
    kEditor = 0x3D3D,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPointArray = 0x4110,
    kFaceArray = 0x4120,
    kFaceMaterial = 0x4130,
    kTexelArray = 0x4140,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kAmbient = 0xA010,
    kDiffuse = 0xA020,
    kSpecular = 0xA030,
    kTransparency = 0xA050, // a chunk id, not a command id
    kTexture1 = 0xA200,
    kMapName = 0xA300,
    kMapUScale = 0xA354,
    kMapVScale = 0xA356,
    kMapUOffset = 0xA358,
    kMapVOffset = 0xA35A,
    kMapRotation = 0xA35C,
    kColourFloat = 0x0010,
    kColourBytes = 0x0011,
    kColourBytesGamma = 0x0012,
    kColourFloatGamma = 0x0013,
    kPercentInt = 0x0030,
    kPercentFloat = 0x0031,
};

constexpr size_t kChunkHeader = 6;

// A bounded view of the file's bytes: reads never pass `end`.
class ChunkCursor
{
public:
    ChunkCursor(std::string_view bytes, size_t begin, size_t end) : m_bytes(bytes), m_at(begin), m_end(end) {}

    bool AtEnd() const { return m_at >= m_end; }
    size_t Position() const { return m_at; }
    size_t End() const { return m_end; }

    bool Raw(void* out, size_t count)
    {
        if (m_end - m_at < count)
            return false;
        std::memcpy(out, m_bytes.data() + m_at, count);
        m_at += count;
        return true;
    }
    bool U16(uint16_t* value) { return Raw(value, sizeof *value); }
    bool U32(uint32_t* value) { return Raw(value, sizeof *value); }
    bool F32(float* value) { return Raw(value, sizeof *value); }
    // A zero-terminated name; false when the chunk ends before its zero.
    bool Name(std::string* name)
    {
        const void* zero = std::memchr(m_bytes.data() + m_at, 0, m_end - m_at);
        if (!zero)
            return false;
        const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - (m_bytes.data() + m_at));
        name->assign(m_bytes.data() + m_at, length);
        m_at += length + 1;
        return true;
    }
    // The next sub-chunk: its id and a cursor over its data; false at the
    // end, or for a chunk whose length overruns this one (*damaged set).
    bool Next(uint16_t* id, ChunkCursor* data, bool* damaged)
    {
        if (m_end - m_at < kChunkHeader)
            return false;
        uint32_t length = 0;
        Raw(id, sizeof *id);
        Raw(&length, sizeof length);
        const size_t start = m_at - kChunkHeader;
        if (length < kChunkHeader || length > m_end - start) {
            *damaged = true;
            return false;
        }
        *data = ChunkCursor(m_bytes, m_at, start + length);
        m_at = start + length;
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_at;
    size_t m_end;
};

// Reads the chunks of the file. Each chunk kind has its own reader and the
// hierarchy is fixed, so the depth of the walk never depends on the file.
class StudioChunkWalk
{
public:
    StudioChunkWalk(std::string_view bytes, StudioFile* file) : m_bytes(bytes), m_file(file) {}

    bool Read()
    {
        ChunkCursor all(m_bytes, 0, m_bytes.size());
        uint16_t id = 0;
        ChunkCursor main(m_bytes, 0, 0);
        if (!all.Next(&id, &main, &m_damaged) || (id != kMain && id != kProjectMain))
            return false;
        EachChunk(main, [this](uint16_t chunk, ChunkCursor& data) {
            if (chunk == kEditor)
                ReadEditor(data);
        });
        if (m_damaged)
            return false;
        ResolveFaceMaterials();
        return true;
    }

private:
    void EachChunk(ChunkCursor& parent, const std::function<void(uint16_t, ChunkCursor&)>& read)
    {
        uint16_t id = 0;
        ChunkCursor data(m_bytes, 0, 0);
        while (!m_damaged && parent.Next(&id, &data, &m_damaged))
            read(id, data);
    }
    void Damaged() { m_damaged = true; }

    void ReadEditor(ChunkCursor& editor)
    {
        EachChunk(editor, [this](uint16_t id, ChunkCursor& data) {
            if (id == kNamedObject)
                ReadObject(data);
            else if (id == kMaterial)
                ReadMaterial(data);
        });
    }

    void ReadObject(ChunkCursor& object)
    {
        std::string name;
        if (!object.Name(&name))
            return Damaged();
        EachChunk(object, [this, &name](uint16_t id, ChunkCursor& data) {
            if (id != kTriangleMesh)
                return;
            StudioMesh mesh;
            mesh.name = name;
            std::vector<std::pair<std::string, std::vector<uint16_t>>> groups;
            ReadTriangleMesh(data, mesh, groups);
            m_file->meshes.push_back(std::move(mesh));
            m_faceGroups.push_back(std::move(groups));
        });
    }

    void ReadTriangleMesh(ChunkCursor& trimesh, StudioMesh& mesh,
                          std::vector<std::pair<std::string, std::vector<uint16_t>>>& groups)
    {
        EachChunk(trimesh, [this, &mesh, &groups](uint16_t id, ChunkCursor& data) {
            uint16_t count = 0;
            switch (id) {
            case kPointArray:
                if (!data.U16(&count))
                    return Damaged();
                mesh.points.resize(count);
                for (auto& point : mesh.points)
                    if (!data.F32(&point[0]) || !data.F32(&point[1]) || !data.F32(&point[2]))
                        return Damaged();
                break;
            case kTexelArray:
                if (!data.U16(&count))
                    return Damaged();
                mesh.texels.resize(count);
                for (auto& texel : mesh.texels)
                    if (!data.F32(&texel[0]) || !data.F32(&texel[1]))
                        return Damaged();
                break;
            case kFaceArray:
                ReadFaces(data, mesh, groups);
                break;
            default:
                break;
            }
        });
    }

    void ReadFaces(ChunkCursor& faces, StudioMesh& mesh,
                   std::vector<std::pair<std::string, std::vector<uint16_t>>>& groups)
    {
        uint16_t count = 0;
        if (!faces.U16(&count))
            return Damaged();
        mesh.faces.resize(count);
        for (StudioFace& face : mesh.faces) {
            uint16_t flags = 0;
            if (!faces.U16(&face.points[0]) || !faces.U16(&face.points[1]) || !faces.U16(&face.points[2]) ||
                !faces.U16(&flags))
                return Damaged();
        }
        EachChunk(faces, [this, &groups](uint16_t id, ChunkCursor& data) {
            if (id != kFaceMaterial)
                return;
            std::pair<std::string, std::vector<uint16_t>> group;
            uint16_t n = 0;
            if (!data.Name(&group.first) || !data.U16(&n))
                return Damaged();
            group.second.resize(n);
            for (uint16_t& face : group.second)
                if (!data.U16(&face))
                    return Damaged();
            groups.push_back(std::move(group));
        });
    }

    bool ReadColour(ChunkCursor& parent, float colour[3])
    {
        bool read = false;
        EachChunk(parent, [this, colour, &read](uint16_t id, ChunkCursor& data) {
            if (read)
                return;
            if (id == kColourFloat || id == kColourFloatGamma) {
                if (!data.F32(&colour[0]) || !data.F32(&colour[1]) || !data.F32(&colour[2]))
                    return Damaged();
                read = true;
            } else if (id == kColourBytes || id == kColourBytesGamma) {
                uint8_t rgb[3];
                if (!data.Raw(rgb, sizeof rgb))
                    return Damaged();
                for (int i = 0; i < 3; ++i)
                    colour[i] = rgb[i] / 255.0f;
                read = true;
            }
        });
        return read;
    }

    void ReadPercent(uint16_t id, ChunkCursor& data, float* value)
    {
        if (id == kPercentInt) {
            uint16_t percent = 0;
            if (!data.U16(&percent))
                return Damaged();
            *value = static_cast<int16_t>(percent) / 100.0f;
        } else if (id == kPercentFloat) {
            float percent = 0.0f;
            if (!data.F32(&percent))
                return Damaged();
            *value = percent / 100.0f;
        }
    }

    void ReadMaterial(ChunkCursor& material)
    {
        StudioMaterial read;
        EachChunk(material, [this, &read](uint16_t id, ChunkCursor& data) {
            switch (id) {
            case kMaterialName:
                if (!data.Name(&read.name))
                    Damaged();
                break;
            case kAmbient:
                ReadColour(data, read.ambient);
                break;
            case kDiffuse:
                ReadColour(data, read.diffuse);
                break;
            case kSpecular:
                ReadColour(data, read.specular);
                break;
            case kTransparency:
                EachChunk(data, [this, &read](uint16_t sub, ChunkCursor& value) {
                    ReadPercent(sub, value, &read.transparency);
                });
                break;
            case kTexture1:
                ReadTextureMap(data, read.texture1);
                break;
            default:
                break;
            }
        });
        m_file->materials.push_back(std::move(read));
    }

    void ReadTextureMap(ChunkCursor& map, StudioTextureMap& texture)
    {
        EachChunk(map, [this, &texture](uint16_t id, ChunkCursor& data) {
            float* value = nullptr;
            switch (id) {
            case kPercentInt:
            case kPercentFloat:
                return ReadPercent(id, data, &texture.percent);
            case kMapName:
                if (!data.Name(&texture.name))
                    Damaged();
                return;
            case kMapUScale: value = &texture.scale[0]; break;
            case kMapVScale: value = &texture.scale[1]; break;
            case kMapUOffset: value = &texture.offset[0]; break;
            case kMapVOffset: value = &texture.offset[1]; break;
            case kMapRotation: value = &texture.rotation; break;
            default: return;
            }
            if (!data.F32(value))
                Damaged();
        });
    }

    // Face groups name their material; a face of no group has none.
    void ResolveFaceMaterials()
    {
        for (size_t m = 0; m < m_file->meshes.size(); ++m) {
            StudioMesh& mesh = m_file->meshes[m];
            for (const auto& [name, faces] : m_faceGroups[m]) {
                int32_t index = -1;
                for (size_t i = 0; i < m_file->materials.size() && index < 0; ++i)
                    if (m_file->materials[i].name == name)
                        index = static_cast<int32_t>(i);
                if (index < 0)
                    mesh.missingMaterials.push_back(name);
                for (const uint16_t face : faces)
                    if (face < mesh.faces.size())
                        mesh.faces[face].material = index;
            }
        }
    }

    std::string_view m_bytes;
    StudioFile* m_file;
    std::vector<std::vector<std::pair<std::string, std::vector<uint16_t>>>> m_faceGroups;
    bool m_damaged = false;
};

} // namespace

bool ReadStudioFile(std::string_view bytes, StudioFile* file)
{
    *file = StudioFile();
    StudioChunkWalk walk(bytes, file);
    return walk.Read();
}

} // namespace orvia
