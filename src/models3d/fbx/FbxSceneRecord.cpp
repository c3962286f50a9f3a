#include "models3d/fbx/FbxSceneRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <zlib.h>

#include <cstring>

namespace orvia::fbx {

namespace {

constexpr uint8_t kMagic[4] = {'O', 'F', 'B', 'X'};

[[noreturn]] void Refuse(int cause)
{
    throw CArchiveException(cause, QString(), QStringLiteral("the stored FBX scene is damaged"));
}

// ---- writing ----

void WriteDoubles(CArchive& ar, const double* v, int n)
{
    for (int i = 0; i < n; ++i) {
        ar << v[i];
    }
}

void WriteCurve(CArchive& ar, const FbxCurve& curve)
{
    ar << curve.GetDefaultValue();
    ar.WriteCount(curve.Keys().size());
    for (const FbxCurve::Key& key : curve.Keys()) {
        ar << key.time << key.value;
    }
}

void WriteInts(CArchive& ar, const std::vector<int32_t>& values)
{
    ar.WriteCount(values.size());
    for (const int32_t v : values) {
        ar << v;
    }
}

void WriteMesh(CArchive& ar, const FbxMeshData& mesh)
{
    ar.WriteCount(mesh.controlPoints.size());
    for (const auto& p : mesh.controlPoints) {
        WriteDoubles(ar, p.data(), 3);
    }
    ar.WriteCount(mesh.polygons.size());
    for (const auto& polygon : mesh.polygons) {
        WriteInts(ar, polygon);
    }
    ar.WriteCount(mesh.normals.size());
    for (const auto& n : mesh.normals) {
        WriteDoubles(ar, n.data(), 3);
    }
    ar.WriteCount(mesh.layers.size());
    for (const FbxLayer& layer : mesh.layers) {
        ar << static_cast<uint8_t>(layer.hasUV ? 1 : 0);
        if (layer.hasUV) {
            ar << layer.uv.name << static_cast<int32_t>(layer.uv.mapping) << static_cast<int32_t>(layer.uv.reference);
            ar.WriteCount(layer.uv.direct.size());
            for (const auto& uv : layer.uv.direct) {
                WriteDoubles(ar, uv.data(), 2);
            }
            WriteInts(ar, layer.uv.index);
        }
        ar << static_cast<uint8_t>(layer.hasMaterial ? 1 : 0);
        if (layer.hasMaterial) {
            ar << static_cast<int32_t>(layer.material.mapping) << static_cast<int32_t>(layer.material.reference)
               << layer.material.directCount;
            WriteInts(ar, layer.material.index);
        }
    }
}

void WriteMaterial(CArchive& ar, const FbxMaterial& m)
{
    ar << m.name << static_cast<int32_t>(m.kind);
    WriteDoubles(ar, m.ambient.data(), 3);
    WriteDoubles(ar, m.diffuse.data(), 3);
    WriteDoubles(ar, m.emissive.data(), 3);
    WriteDoubles(ar, m.specular.data(), 3);
    ar << m.transparencyFactor;
    ar.WriteCount(m.diffuseTextures.size());
    for (const FbxTexture& t : m.diffuseTextures) {
        ar << t.fileName << t.uvSet << t.translationU << t.translationV << t.scaleU << t.scaleV << t.rotationW;
    }
}

void WriteNode(CArchive& ar, const FbxNode& node, int32_t depth)
{
    ar << node.GetName() << static_cast<int32_t>(node.GetAttributeType());
    ar.WriteCount(node.Properties().size());
    for (const auto& [name, value] : node.Properties()) {
        ar << name << value;
    }
    for (const auto& triple : node.Defaults()) {
        WriteDoubles(ar, triple.data(), 3);
    }
    ar << node.GetCurrentTakeIndex();
    ar.WriteCount(node.Takes().size());
    for (const FbxTakeNode& take : node.Takes()) {
        ar << take.name << take.start << take.stop;
        ar.WriteCount(take.curves.size());
        for (const auto& [key, curve] : take.curves) {
            ar << key;
            WriteCurve(ar, curve);
        }
    }
    WriteMesh(ar, node.Mesh());
    ar.WriteCount(node.Materials().size());
    for (const FbxMaterial& m : node.Materials()) {
        WriteMaterial(ar, m);
    }
    WriteDoubles(ar, node.AttributeColor().data(), 3);
    const FbxCameraData& c = node.Camera();
    ar << c.nearPlane << c.farPlane << c.filmWidth << c.filmHeight << c.fieldOfView << c.roll << c.targetName;
    WriteDoubles(ar, node.Light().color.data(), 3);
    ar << node.Light().intensity;
    const int32_t children = depth < FbxSceneRecord::kMaxDepth ? node.GetChildCount() : 0;
    ar.WriteCount(static_cast<uint64_t>(children));
    for (int32_t i = 0; i < children; ++i) {
        WriteNode(ar, *node.GetChild(i), depth + 1);
    }
}

// ---- reading ----

class Reader
{
public:
    Reader(CArchive& ar, uint64_t size) : m_ar(ar), m_size(size) {}

    // A count whose elements (each at least `minBytes`) fit in the bytes left.
    uint64_t Count(uint64_t minBytes)
    {
        // The archive reads ahead, so the record's whole size bounds it.
        return m_ar.ReadCount(m_size / std::max<uint64_t>(minBytes, 1) + 1);
    }
    template <class T>
    T Get()
    {
        T value{};
        m_ar >> value;
        return value;
    }
    std::string String()
    {
        std::string text;
        m_ar >> text;
        return text;
    }
    void Doubles(double* v, int n)
    {
        for (int i = 0; i < n; ++i) {
            v[i] = Get<double>();
        }
    }
    template <class E>
    E Enum(int32_t low, int32_t high)
    {
        const int32_t v = Get<int32_t>();
        if (v < low || v > high) {
            Refuse(CArchiveException::genericException);
        }
        return static_cast<E>(v);
    }
    std::vector<int32_t> Ints()
    {
        std::vector<int32_t> values(static_cast<std::size_t>(Count(4)));
        for (int32_t& v : values) {
            v = Get<int32_t>();
        }
        return values;
    }

    FbxCurve Curve()
    {
        FbxCurve curve;
        curve.SetDefaultValue(Get<float>());
        const uint64_t keys = Count(12);
        for (uint64_t k = 0; k < keys; ++k) {
            const int64_t time = Get<int64_t>();
            const float value = Get<float>();
            curve.AddKey(time, value);
        }
        return curve;
    }

    void Mesh(FbxMeshData& mesh)
    {
        mesh.controlPoints.resize(static_cast<std::size_t>(Count(24)));
        for (auto& p : mesh.controlPoints) {
            Doubles(p.data(), 3);
        }
        mesh.polygons.resize(static_cast<std::size_t>(Count(1)));
        for (auto& polygon : mesh.polygons) {
            polygon = Ints();
        }
        mesh.normals.resize(static_cast<std::size_t>(Count(24)));
        for (auto& n : mesh.normals) {
            Doubles(n.data(), 3);
        }
        mesh.layers.resize(static_cast<std::size_t>(Count(2)));
        for (FbxLayer& layer : mesh.layers) {
            layer.hasUV = Flag();
            if (layer.hasUV) {
                layer.uv.name = String();
                layer.uv.mapping = Enum<MappingMode>(0, 5);
                layer.uv.reference = Enum<ReferenceMode>(0, 2);
                layer.uv.direct.resize(static_cast<std::size_t>(Count(16)));
                for (auto& uv : layer.uv.direct) {
                    Doubles(uv.data(), 2);
                }
                layer.uv.index = Ints();
            }
            layer.hasMaterial = Flag();
            if (layer.hasMaterial) {
                layer.material.mapping = Enum<MappingMode>(0, 5);
                layer.material.reference = Enum<ReferenceMode>(0, 2);
                layer.material.directCount = Get<int32_t>();
                layer.material.index = Ints();
            }
        }
    }

    FbxMaterial Material()
    {
        FbxMaterial m;
        m.name = String();
        m.kind = Enum<MaterialClass>(0, 2);
        Doubles(m.ambient.data(), 3);
        Doubles(m.diffuse.data(), 3);
        Doubles(m.emissive.data(), 3);
        Doubles(m.specular.data(), 3);
        m.transparencyFactor = Get<double>();
        m.diffuseTextures.resize(static_cast<std::size_t>(Count(42)));
        for (FbxTexture& t : m.diffuseTextures) {
            t.fileName = String();
            t.uvSet = String();
            t.translationU = Get<double>();
            t.translationV = Get<double>();
            t.scaleU = Get<double>();
            t.scaleV = Get<double>();
            t.rotationW = Get<double>();
        }
        return m;
    }

    void Node(FbxNode& node, int32_t depth)
    {
        if (depth > FbxSceneRecord::kMaxDepth) {
            Refuse(CArchiveException::genericException);
        }
        node.SetName(String());
        node.SetAttributeType(Enum<AttributeType>(0, 10));
        const uint64_t properties = Count(2);
        for (uint64_t i = 0; i < properties; ++i) {
            const std::string name = String();
            node.SetProperty(name, String());
        }
        Doubles(node.DefaultTranslation().data(), 3);
        Doubles(node.DefaultRotation().data(), 3);
        Doubles(node.DefaultScaling().data(), 3);
        const int32_t current = Get<int32_t>();
        const uint64_t takes = Count(18);
        for (uint64_t t = 0; t < takes; ++t) {
            FbxTakeNode take;
            take.name = String();
            take.start = Get<int64_t>();
            take.stop = Get<int64_t>();
            const uint64_t curves = Count(6);
            for (uint64_t c = 0; c < curves; ++c) {
                const std::string key = String();
                take.curves[key] = Curve();
            }
            node.Takes().push_back(std::move(take));
        }
        if (current >= node.GetTakeNodeCount() || current < -1) {
            Refuse(CArchiveException::genericException);
        }
        node.SetCurrentTakeNode(current);
        Mesh(node.Mesh());
        const uint64_t materials = Count(90);
        for (uint64_t m = 0; m < materials; ++m) {
            node.Materials().push_back(Material());
        }
        Doubles(node.AttributeColor().data(), 3);
        FbxCameraData& c = node.Camera();
        c.nearPlane = Get<double>();
        c.farPlane = Get<double>();
        c.filmWidth = Get<double>();
        c.filmHeight = Get<double>();
        c.fieldOfView = Get<double>();
        c.roll = Get<double>();
        c.targetName = String();
        Doubles(node.Light().color.data(), 3);
        node.Light().intensity = Get<double>();
        const uint64_t children = Count(80);
        for (uint64_t i = 0; i < children; ++i) {
            FbxNode* child = node.AddChild(std::make_unique<FbxNode>());
            Node(*child, depth + 1);
        }
    }

    bool Flag()
    {
        const uint8_t v = Get<uint8_t>();
        if (v > 1) {
            Refuse(CArchiveException::genericException);
        }
        return v == 1;
    }

private:
    CArchive& m_ar;
    uint64_t m_size;
};

} // namespace

std::vector<uint8_t> FbxSceneRecord::Write(const FbxScene& scene)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.Write(kMagic, sizeof kMagic);
        ar << kVersion << scene.GetFrameRate();
        const AxisSystem& axes = scene.GetAxisSystem();
        ar << axes.upAxis << axes.upSign << static_cast<uint8_t>(axes.frontParityOdd ? 1 : 0)
           << static_cast<uint8_t>(axes.rightHanded ? 1 : 0) << scene.GetUnitScale();
        const auto& ambient = scene.GetAmbientColor();
        ar << static_cast<uint8_t>(ambient ? 1 : 0);
        if (ambient) {
            WriteDoubles(ar, ambient->data(), 3);
        }
        ar.WriteCount(scene.GetTakeNames().size());
        for (const std::string& take : scene.GetTakeNames()) {
            ar << take;
        }
        ar << scene.GetCurrentTake();
        WriteNode(ar, scene.Root(), 0);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::unique_ptr<FbxScene> FbxSceneRecord::Read(std::span<const uint8_t> bytes)
{
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        Refuse(CArchiveException::badSchema);
    }
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    uint8_t magic[4];
    ar.Read(magic, sizeof magic);
    Reader in(ar, bytes.size());
    if (in.Get<uint32_t>() != kVersion) {
        Refuse(CArchiveException::badSchema);
    }
    auto scene = std::make_unique<FbxScene>();
    scene->SetFrameRate(in.Get<double>());
    AxisSystem axes;
    axes.upAxis = in.Get<int32_t>();
    axes.upSign = in.Get<int32_t>();
    axes.frontParityOdd = in.Flag();
    axes.rightHanded = in.Flag();
    if (axes.upAxis < 0 || axes.upAxis > 2 || (axes.upSign != 1 && axes.upSign != -1)) {
        Refuse(CArchiveException::genericException);
    }
    scene->SetAxisSystem(axes);
    scene->SetUnitScale(in.Get<double>());
    if (in.Flag()) {
        std::array<double, 3> ambient{};
        in.Doubles(ambient.data(), 3);
        scene->SetAmbientColor(ambient);
    }
    const uint64_t takes = in.Count(1);
    for (uint64_t i = 0; i < takes; ++i) {
        scene->AddTakeName(in.String());
    }
    const std::string current = in.String();
    in.Node(scene->Root(), 0);
    scene->SetCurrentTakeName(current);
    return scene;
}

bool FbxSceneRecord::Compress(std::span<const uint8_t> bytes, std::vector<uint8_t>& out)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    out.resize(length);
    if (compress(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}

bool FbxSceneRecord::Uncompress(std::span<const uint8_t> bytes, uint64_t expected, std::vector<uint8_t>& out)
{
    out.assign(static_cast<std::size_t>(expected), 0);
    uLongf length = static_cast<uLongf>(expected);
    if (uncompress(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK
        || length != expected) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace orvia::fbx
