#include "models3d/wavefront/ObjReader.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/wavefront/ModelText.h"
#include "models3d/wavefront/MtlReader.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <QDir>

#include <algorithm>
#include <filesystem>

namespace orvia {

namespace {

constexpr const char* kSurfacesChannel = "Surfaces";
constexpr int32_t kSurfacesLogLevel = 1;
const std::string kDefaultGroup = "default";

// The index forms of a face, decided by its first corner.
enum class FaceForm
{
    Vertex,                  // "%d"
    VertexTexture,           // "%d/%d"
    VertexTextureNormal,     // "%d/%d/%d"
    VertexNormal,            // "%d//%d"
};

struct Corner
{
    uint32_t vertex = 0;
    uint32_t texCoord = 0;
    uint32_t normal = 0;
};

// Reads up to `count` numbers of a corner word, each after the separator
// `separators[i]` ("/" or "//"); returns how many were read.
int ReadCornerNumbers(std::string_view word, int32_t* out, int count, const char* const* separators)
{
    int read = 0;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const std::string_view separator(separators[i - 1]);
            if (word.substr(at, separator.size()) != separator)
                break;
            at += separator.size();
        }
        size_t used = 0;
        out[i] = ParseInt(word.substr(at), &used);
        if (used == 0)
            break;
        at += used;
        ++read;
    }
    return read;
}

FaceForm DecideForm(std::string_view first)
{
    if (first.find("//") != std::string_view::npos)
        return FaceForm::VertexNormal;
    int32_t numbers[3];
    static const char* const kSlashes[] = {"/", "/"};
    const int read = ReadCornerNumbers(first, numbers, 3, kSlashes);
    if (read == 3)
        return FaceForm::VertexTextureNormal;
    if (read == 2)
        return FaceForm::VertexTexture;
    return FaceForm::Vertex;
}

// One corner in the face's form; false when not even its vertex can be read.
bool ReadCorner(std::string_view word, FaceForm form, Corner* corner)
{
    int32_t n[3] = {0, 0, 0};
    static const char* const kSlashes[] = {"/", "/"};
    static const char* const kDoubleSlash[] = {"//"};
    int read = 0;
    switch (form) {
    case FaceForm::Vertex: read = ReadCornerNumbers(word, n, 1, kSlashes); break;
    case FaceForm::VertexTexture: read = ReadCornerNumbers(word, n, 2, kSlashes); break;
    case FaceForm::VertexTextureNormal: read = ReadCornerNumbers(word, n, 3, kSlashes); break;
    case FaceForm::VertexNormal: read = ReadCornerNumbers(word, n, 2, kDoubleSlash); break;
    }
    if (read == 0)
        return false;
    // Indices are kept as written: a relative (negative) one keeps its bits
    // for ValidateModel to report.
    *corner = Corner{};
    corner->vertex = static_cast<uint32_t>(n[0]);
    switch (form) {
    case FaceForm::Vertex: break;
    case FaceForm::VertexTexture: corner->texCoord = static_cast<uint32_t>(n[1]); break;
    case FaceForm::VertexTextureNormal:
        corner->texCoord = static_cast<uint32_t>(n[1]);
        corner->normal = static_cast<uint32_t>(n[2]);
        break;
    case FaceForm::VertexNormal: corner->normal = static_cast<uint32_t>(n[1]); break;
    }
    return true;
}

// The corners of a face statement: the first three in the form of the first,
// then more as long as their vertex can be read.
std::vector<Corner> ReadFace(LineWords& words)
{
    std::vector<Corner> corners;
    const std::string_view first = words.Next();
    if (first.empty())
        return corners;
    const FaceForm form = DecideForm(first);
    Corner corner;
    if (!ReadCorner(first, form, &corner))
        return corners;
    corners.push_back(corner);
    for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
        if (!ReadCorner(word, form, &corner))
            break;
        corners.push_back(corner);
    }
    return corners;
}

uint32_t FanTriangles(size_t corners)
{
    return corners >= 3 ? static_cast<uint32_t>(corners - 2) : 0;
}

std::string RestName(const LineWords& words)
{
    return TrimSpaces(std::string(words.Rest()));
}

// The reader's state over one model text.
class ObjReader
{
public:
    ObjReader(MeshModel& model, const ModelText& text) : m_model(model), m_text(text) {}

    bool CountPass();
    void FillPass();

private:
    // Count pass statements.
    void CountFace(LineWords& words);
    void CountGroup(const std::string& name);
    void CountMaterialUse(const std::string& name);
    void LeaveEmptyCurrent();
    bool FinishCount();
    void GiveEachGroupItsMaterial();

    // Fill pass statements.
    void FillElement(LineWords& words, std::vector<float>& array, uint32_t count, uint32_t* next, int width);
    void FillFace(LineWords& words);

    MeshModel& m_model;
    const ModelText& m_text;
    MeshGroup* m_current = nullptr;
    bool m_groupSeen = false;
    int32_t m_currentMaterial = 0;
    uint64_t m_vertices = 0;
    uint64_t m_normals = 0;
    uint64_t m_texCoords = 0;
    uint64_t m_triangles = 0;
    // Per group: triangles counted (count pass), then filled (fill pass).
    std::vector<std::pair<MeshGroup*, uint32_t>> m_groupTriangles;
    // Empty groups left when another became current, looked at after the pass.
    std::vector<MeshGroup*> m_setAside;
};

void ObjReader::LeaveEmptyCurrent()
{
    if (!m_current || !m_current->triangles.empty())
        return;
    if (m_model.expectedMaterialCount == 0) {
        m_model.RemoveGroup(m_current);
    } else if (std::find(m_setAside.begin(), m_setAside.end(), m_current) == m_setAside.end()) {
        m_setAside.push_back(m_current);
    }
    m_current = nullptr;
}

void ObjReader::CountGroup(const std::string& name)
{
    m_groupSeen = true;
    if (name.empty())
        return;
    LeaveEmptyCurrent();
    m_current = m_model.AddGroup(name);
    if (m_currentMaterial >= 0)
        m_current->material = static_cast<uint32_t>(m_currentMaterial);
}

void ObjReader::CountMaterialUse(const std::string& name)
{
    if (!m_groupSeen) {
        LeaveEmptyCurrent();
        m_current = m_model.AddGroup(name);
    }
    if (!m_current)
        return;
    m_currentMaterial = m_model.FindMaterial(name);
    if (m_currentMaterial >= 0)
        m_current->material = static_cast<uint32_t>(m_currentMaterial);
}

void ObjReader::CountFace(LineWords& words)
{
    const uint32_t made = FanTriangles(ReadFace(words).size());
    if (made == 0 || !m_current)
        return;
    m_triangles += made;
    // The count pass keeps a group's triangle count in the size of its
    // list, reserved for the fill pass.
    m_current->triangles.resize(m_current->triangles.size() + made);
}

bool ObjReader::CountPass()
{
    m_current = m_model.AddGroup(kDefaultGroup);
    for (const std::string_view line : m_text.Lines()) {
        LineWords words(line);
        const std::string_view keyword = words.Next();
        if (keyword.empty())
            continue;
        switch (keyword[0]) {
        case 'v':
            if (keyword.size() == 1)
                ++m_vertices;
            else if (keyword[1] == 'n')
                ++m_normals;
            else if (keyword[1] == 't')
                ++m_texCoords;
            break;
        case 'f': CountFace(words); break;
        case 'g': CountGroup(RestName(words)); break;
        case 'u': CountMaterialUse(RestName(words)); break;
        case 'm': {
            const std::string_view library = words.Next();
            m_model.materialLibrary = QString::fromUtf8(library.data(), static_cast<qsizetype>(library.size()));
            ReadMaterialLibrary(m_model, m_model.materialLibrary);
            break;
        }
        default: break;
        }
    }
    return FinishCount();
}

bool ObjReader::FinishCount()
{
    constexpr uint64_t kMaxCount = UINT32_MAX - 1;
    if (m_vertices > kMaxCount || m_normals > kMaxCount || m_texCoords > kMaxCount || m_triangles > kMaxCount)
        return false;
    m_model.vertexCount = static_cast<uint32_t>(m_vertices);
    m_model.normalCount = static_cast<uint32_t>(m_normals);
    m_model.texCoordCount = static_cast<uint32_t>(m_texCoords);
    // The earliest group (normally "default") goes when it stayed empty.
    if (!m_model.groups.empty() && m_model.groups.back()->triangles.empty()) {
        const MeshGroup* last = m_model.groups.back().get();
        m_setAside.erase(std::remove(m_setAside.begin(), m_setAside.end(), last), m_setAside.end());
        m_model.groups.pop_back();
    }
    if (m_vertices == 0 || m_triangles == 0 || m_model.groups.empty())
        return false;
    for (const auto& group : m_model.groups)
        m_groupTriangles.emplace_back(group.get(), 0);

    if (m_model.materials.empty()) {
        m_model.SetupMaterials(m_model.GroupCount());
        for (uint32_t i = 0; i < m_model.GroupCount(); ++i) {
            MeshGroup& group = *m_model.groups[i];
            group.material = i;
            m_model.materials[i]->name = group.name.empty() ? kDefaultGroup : group.name;
        }
    }
    m_model.shininess = MeshModel::kDefaultShininess;
    if (m_model.expectedMaterialCount != 0 && m_model.expectedMaterialCount >= m_model.MaterialCount())
        return true;
    for (const MeshGroup* group : m_setAside) {
        if (group->triangles.empty()) {
            m_groupTriangles.erase(std::remove_if(m_groupTriangles.begin(), m_groupTriangles.end(),
                                                  [group](const auto& entry) { return entry.first == group; }),
                                   m_groupTriangles.end());
            m_model.RemoveGroup(group);
        }
    }
    m_setAside.clear();
    GiveEachGroupItsMaterial();
    return true;
}

void ObjReader::GiveEachGroupItsMaterial()
{
    std::vector<std::unique_ptr<MaterialLayer>> old = std::move(m_model.materials);
    m_model.SetupMaterials(m_model.GroupCount());
    CLogger& log = CLogger::Instance();
    log.Log(kSurfacesLogLevel, kSurfacesChannel, "Model has %u groups, %u mats", m_model.GroupCount(),
            m_model.MaterialCount());
    for (uint32_t i = 0; i < m_model.GroupCount(); ++i) {
        MeshGroup& group = *m_model.groups[i];
        // A group whose material is past the old array keeps the fresh
        // material at its own position (never an index past the array).
        if (group.material < old.size()) {
            std::unique_ptr<MaterialLayer> copy = CopyMaterialChain(*old[group.material]);
            copy->groupIndex = static_cast<int32_t>(i);
            log.Log(kSurfacesLogLevel, kSurfacesChannel, "Mat %s (%u) to group %s", copy->name.c_str(), i,
                    group.name.c_str());
            m_model.materials[i] = std::move(copy);
        }
        group.material = i;
    }
    m_model.SetOwner(m_model.owner);
}

void ObjReader::FillElement(LineWords& words, std::vector<float>& array, uint32_t count, uint32_t* next, int width)
{
    if (*next > count)
        return;
    ReadFloats(words, &array[size_t{*next} * static_cast<size_t>(width)], width);
    ++*next;
}

void ObjReader::FillFace(LineWords& words)
{
    const std::vector<Corner> corners = ReadFace(words);
    const uint32_t made = FanTriangles(corners.size());
    if (made == 0 || !m_current)
        return;
    auto entry = std::find_if(m_groupTriangles.begin(), m_groupTriangles.end(),
                              [this](const auto& e) { return e.first == m_current; });
    if (entry == m_groupTriangles.end())
        return;
    for (uint32_t k = 0; k < made; ++k) {
        if (m_triangles >= m_model.triangles.size() || entry->second >= m_current->triangles.size())
            return;
        const Corner* fan[3] = {&corners[0], &corners[k + 1], &corners[k + 2]};
        MeshTriangle& triangle = m_model.triangles[m_triangles];
        for (int c = 0; c < 3; ++c) {
            triangle.vertex[c] = fan[c]->vertex;
            triangle.normal[c] = fan[c]->normal;
            triangle.texCoord[c] = fan[c]->texCoord;
        }
        m_current->triangles[entry->second++] = static_cast<uint32_t>(m_triangles++);
    }
}

void ObjReader::FillPass()
{
    m_current = m_model.FindGroup(kDefaultGroup);
    if (!m_current)
        m_current = m_model.groups.front().get();
    m_groupSeen = false;
    m_triangles = 0;
    uint32_t vertex = 1;
    uint32_t normal = 1;
    uint32_t texCoord = 1;
    for (const std::string_view line : m_text.Lines()) {
        LineWords words(line);
        const std::string_view keyword = words.Next();
        if (keyword.empty())
            continue;
        switch (keyword[0]) {
        case 'v':
            if (keyword.size() == 1)
                FillElement(words, m_model.vertices, m_model.vertexCount, &vertex, 3);
            else if (keyword[1] == 'n')
                FillElement(words, m_model.normals, m_model.normalCount, &normal, 3);
            else if (keyword[1] == 't')
                FillElement(words, m_model.texCoords, m_model.texCoordCount, &texCoord, 2);
            break;
        case 'f': FillFace(words); break;
        case 'g': {
            m_groupSeen = true;
            const std::string name = RestName(words);
            if (!name.empty()) {
                if (MeshGroup* group = m_model.FindGroup(name))
                    m_current = group;
            }
            break;
        }
        case 'u':
            if (!m_groupSeen) {
                if (MeshGroup* group = m_model.FindGroup(RestName(words)))
                    m_current = group;
            }
            break;
        default: break;
        }
    }
    // A group filled short of its count (it cannot happen over one text, but
    // no list may hold a triangle index that was never written).
    for (const auto& [group, filled] : m_groupTriangles)
        group->triangles.resize(filled);
}

} // namespace

std::string ResolveModelRelativePath(const QString& modelPath, const QString& name)
{
    const PathService& paths = orvia::ServiceOrDefault<PathService>();
    std::string local = paths.ToLocal(name);
    const bool absolute = name.startsWith('/') || name.startsWith('\\') ||
                          (name.size() >= 2 && name[1] == ':');
    if (!absolute) {
        const std::string model = paths.ToLocal(modelPath);
        const size_t slash = model.rfind('/');
        if (slash != std::string::npos)
            local = model.substr(0, slash + 1) + local;
    }
    local = QDir::cleanPath(QString::fromStdString(local)).toStdString();
    std::error_code error;
    if (!std::filesystem::exists(local, error)) {
        if (std::optional<std::string> found = PathService::FindCaseInsensitive(local))
            return *found;
    }
    return local;
}

std::unique_ptr<MeshModel> ReadObjModelText(const QString& path, std::string bytes, uint32_t expectedMaterials,
                                            C3DObjectPrimitive* owner)
{
    auto model = std::make_unique<MeshModel>(path);
    model->indexBase = 1;
    model->expectedMaterialCount = expectedMaterials;
    model->SetOwner(owner);
    const ModelText text(std::move(bytes));
    ObjReader reader(*model, text);
    if (!reader.CountPass())
        return nullptr;
    model->vertices.assign((size_t{model->vertexCount} + 1) * 3, 0.0f);
    if (model->normalCount != 0)
        model->normals.assign((size_t{model->normalCount} + 1) * 3, 0.0f);
    if (model->texCoordCount != 0)
        model->texCoords.assign((size_t{model->texCoordCount} + 1) * 2, 0.0f);
    size_t triangles = 0;
    for (const auto& group : model->groups)
        triangles += group->triangles.size();
    model->triangles.assign(triangles, MeshTriangle{});
    reader.FillPass();
    return model;
}

std::unique_ptr<MeshModel> ReadObjModel(const QString& path, uint32_t expectedMaterials, C3DObjectPrimitive* owner)
{
    std::string bytes;
    if (!ModelText::ReadRegularFile(orvia::ServiceOrDefault<PathService>().ToLocal(path), &bytes)) {
        PromptRequest request;
        request.text = QStringLiteral("Error opening .OBJ file: can't open \"%1\".").arg(path);
        request.caption = QStringLiteral("Error loading Wavefront OBJ file!");
        request.icon = PromptIcon::Error;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return nullptr;
    }
    return ReadObjModelText(path, std::move(bytes), expectedMaterials, owner);
}

} // namespace orvia
