// CColladaImporter: geometry instances become C3DColladaPrimitive nodes.

#include "models3d/collada/ColladaImporter.h"

#include "models3d/collada/ColladaMesh.h"
#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/collada/ColladaImportSupport.h"
#include "models3d/collada/ColladaText.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/ColladaCanvas.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace orvia::collada;
namespace attr = orvia::attr;

namespace {

constexpr const char* kDefaultMaterialName = "Collada_Default_Material";

// The values and `spare` floats more, unwritten (0).
std::vector<float> WithSpare(const std::vector<float>& values, size_t spare)
{
    if (values.empty())
        return {};
    std::vector<float> out(values.size() + spare, 0.0f);
    std::copy(values.begin(), values.end(), out.begin());
    return out;
}

uint32_t Index(int32_t value)
{
    return static_cast<uint32_t>(value); // a negative index is out of range; validation neutralises it
}

void InitDefaultMaterial(orvia::MaterialLayer& layer)
{
    layer.Init(true);
    layer.name = kDefaultMaterialName;
    layer.layerOpacity = 0.0f;
}

// A diffuse colour as the packed 0x00BBGGRR key.
double PackedColour(const ColladaMaterial::Colour& colour)
{
    const auto channel = [](float value) {
        const double scaled = std::trunc(static_cast<double>(value) * 255.0);
        return static_cast<uint32_t>(std::clamp(scaled, 0.0, 255.0));
    };
    return static_cast<double>(channel(colour[0]) | (channel(colour[1]) << 8) | (channel(colour[2]) << 16));
}

} // namespace

CNode* CColladaImporter::ImportGeometryInstance(const std::string& name, Element* instance,
                                                const ColladaTransform& transform)
{
    Element* geometry = FindGeometry(GetElementAttribute(instance, "url"));
    std::vector<std::string> warnings;
    const ColladaMesh mesh = ColladaMesh::Parse(geometry, warnings);
    for (const std::string& warning : warnings)
        Warn("geometry \"" + name + "\": " + warning);
    if (m_rescaleEnabled)
        UpdateUnitScale(mesh.GetPositionValues());
    std::vector<ColladaMaterial> materials = ReadBoundMaterials(instance);
    CNode* node = CreateModelNode(name, mesh, materials);
    if (node)
        ApplyInstanceKeys(node, transform, materials);
    return node;
}

CColladaImporter::Element* CColladaImporter::FindGeometry(const std::string& url) const
{
    const std::string id = !url.empty() && url[0] == '#' ? url.substr(1) : url;
    std::vector<Element*> geometries;
    GetChildElements(GetLibrary("library_geometries"), "geometry", geometries);
    for (Element* geometry : geometries) {
        if (GetElementAttribute(geometry, "id") == id)
            return geometry;
    }
    return nullptr;
}

CNode* CColladaImporter::CreateModelNode(const std::string& name, const ColladaMesh& mesh,
                                         std::vector<ColladaMaterial>& materials)
{
    auto model = std::make_unique<orvia::MeshModel>();
    model->indexBase = 0;
    const std::vector<float> positions = mesh.GetPositionValues();
    model->vertices = WithSpare(positions, 3);
    model->vertexCount = static_cast<uint32_t>(positions.size() / 3);
    const std::vector<float> normals = mesh.GetNormalValues();
    model->normals = WithSpare(normals, 3);
    model->normalCount = static_cast<uint32_t>(normals.size() / 3);
    const std::vector<float> texCoords = mesh.GetTexCoordValues();
    model->texCoords = WithSpare(texCoords, 2);
    model->texCoordCount = static_cast<uint32_t>(texCoords.size() / 2);

    // Triangles, group by group; each group's triangle run.
    std::vector<std::pair<uint32_t, uint32_t>> runs; // first, count
    model->triangles.reserve(static_cast<size_t>(std::max(mesh.GetTriangleCount(), 0)));
    for (const ColladaPrimitiveGroup& group : mesh.groups) {
        const uint32_t first = static_cast<uint32_t>(model->triangles.size());
        const std::vector<int32_t> v = group.GetVertexIndices();
        const std::vector<int32_t> n = group.GetNormalIndices();
        const std::vector<int32_t> t = group.GetTexCoordIndices();
        const size_t built = v.size() / 3;
        for (size_t k = 0; k < built; ++k) {
            orvia::MeshTriangle triangle;
            for (size_t c = 0; c < 3; ++c) {
                triangle.vertex[c] = Index(v[3 * k + c]);
                if (3 * k + c < n.size())
                    triangle.normal[c] = Index(n[3 * k + c]);
                if (3 * k + c < t.size())
                    triangle.texCoord[c] = Index(t[3 * k + c]);
            }
            model->triangles.push_back(triangle);
        }
        runs.emplace_back(first, static_cast<uint32_t>(built));
    }

    model->SetupMaterials(static_cast<uint32_t>(materials.size() + 1));
    InitDefaultMaterial(*model->materials[0]);
    for (size_t i = 0; i < materials.size(); ++i) {
        ConvertMaterial(*model->materials[i + 1], materials[i]);
        materials[i].modelIndex = static_cast<int32_t>(i + 1);
    }

    for (size_t g = 0; g < mesh.groups.size(); ++g) {
        const ColladaPrimitiveGroup& group = mesh.groups[g];
        orvia::MeshGroup* meshGroup = model->AddGroup(group.material);
        // A symbol used by several elements collects all their triangles.
        for (uint32_t k = 0; k < runs[g].second; ++k)
            meshGroup->triangles.push_back(runs[g].first + k);
        const auto bound = std::find_if(materials.begin(), materials.end(),
                                        [&](const ColladaMaterial& m) { return m.symbol == group.material; });
        meshGroup->material = bound == materials.end() ? 0u : static_cast<uint32_t>(bound->modelIndex);
    }

    auto primitive = std::make_unique<C3DColladaPrimitive>(std::move(model), true);
    if (!primitive->IsLoaded()) {
        Warn("geometry \"" + name + "\" gives no model that can be drawn");
        return nullptr;
    }
    std::string nodeName = Trimmed(name);
    if (nodeName.empty())
        nodeName = "Model" + std::to_string(m_nodesByName.size() + 1);
    CNode* node = m_canvas->CreateNode(std::move(primitive), QString::fromStdString(nodeName));
    Remember(node, nodeName);
    return node;
}

void CColladaImporter::ApplyInstanceKeys(CNode* node, const ColladaTransform& transform,
                                         const std::vector<ColladaMaterial>& materials)
{
    Key(node, attr::XPosition, transform.translate[0]);
    Key(node, attr::YPosition, transform.translate[1]);
    Key(node, attr::ZPosition, transform.translate[2]);
    if (auto* primitive = dynamic_cast<C3DColladaPrimitive*>(node->GetPrimitive())) {
        primitive->Rotations().Clear();
        for (const Rotation& rotation : transform.rotations)
            primitive->Rotations().Append(rotation);
    }
    Key(node, attr::XScale, transform.scale[0]);
    Key(node, attr::YScale, transform.scale[1]);
    Key(node, attr::ZScale, transform.scale[2]);
    if (materials.size() != 1)
        return;
    const ColladaMaterial& material = materials.front();
    Key(node, attr::RGBADiffuse, PackedColour(material.diffuse));
    Key(node, attr::Shine, material.shininess);
    Key(node, attr::Transparency, material.transparency);
}
