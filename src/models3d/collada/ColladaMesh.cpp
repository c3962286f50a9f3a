#include "models3d/collada/ColladaMesh.h"

#include "models3d/collada/ColladaImportSupport.h"

#include <algorithm>
#include <map>

namespace orvia::collada {

namespace {

constexpr int32_t kMaxOffset = 1024;

ColladaInput ReadInput(Element* input, Element* mesh)
{
    ColladaInput read;
    read.semantic = GetElementAttribute(input, "semantic");
    read.offset = std::clamp(ParseInt(GetElementAttribute(input, "offset")), 0, kMaxOffset);
    read.source = WithoutHash(GetElementAttribute(input, "source"));
    if (read.semantic == "VERTEX") {
        if (Element* vertices = GetChildElement(mesh, "vertices")) {
            if (Element* first = GetChildElement(vertices, "input"))
                read.source = WithoutHash(GetElementAttribute(first, "source"));
        }
    }
    return read;
}

// Material and inputs; false (with a warning) when it has no input.
bool ReadGroupHead(Element* element, Element* mesh, ColladaPrimitiveGroup& group, std::vector<std::string>& warnings)
{
    group.material = GetElementAttribute(element, "material");
    std::vector<Element*> inputs;
    GetChildElements(element, "input", inputs);
    for (Element* input : inputs)
        group.inputs.push_back(ReadInput(input, mesh));
    if (group.inputs.empty()) {
        warnings.push_back("a primitive element of material \"" + group.material + "\" has no inputs");
        return false;
    }
    return true;
}

void SetCountFromIndices(ColladaPrimitiveGroup& group)
{
    const size_t perTriangle = 3 * static_cast<size_t>(group.Stride());
    group.indices.resize(group.indices.size() - group.indices.size() % perTriangle);
    group.count = static_cast<int32_t>(group.indices.size() / perTriangle);
}

void ReadTriangles(Element* mesh, ColladaMesh& out, std::vector<std::string>& warnings)
{
    std::vector<Element*> elements;
    GetChildElements(mesh, "triangles", elements);
    for (Element* element : elements) {
        ColladaPrimitiveGroup group;
        if (!ReadGroupHead(element, mesh, group, warnings))
            continue;
        group.indices = ParseIntList(GetChildElement(element, "p"));
        const int32_t stated = ParseInt(GetElementAttribute(element, "count"));
        SetCountFromIndices(group);
        if (stated != group.count)
            warnings.push_back("triangles of material \"" + group.material + "\" count " + std::to_string(stated) +
                               " but hold " + std::to_string(group.count));
        out.groups.push_back(std::move(group));
    }
}

void ReadPolylists(Element* mesh, ColladaMesh& out, std::vector<std::string>& warnings)
{
    std::vector<Element*> elements;
    GetChildElements(mesh, "polylist", elements);
    for (Element* element : elements) {
        ColladaPrimitiveGroup group;
        if (!ReadGroupHead(element, mesh, group, warnings))
            continue;
        const std::vector<int32_t> counts = ParseIntList(GetChildElement(element, "vcount"));
        const std::vector<int32_t> p = ParseIntList(GetChildElement(element, "p"));
        if (!TriangulatePolylist(counts, p, group.Stride(), group.indices)) {
            warnings.push_back("the vertex counts of polylist \"" + group.material + "\" reach past its index list");
            continue;
        }
        SetCountFromIndices(group);
        out.groups.push_back(std::move(group));
    }
}

void ReadPolygons(Element* mesh, ColladaMesh& out, std::vector<std::string>& warnings)
{
    std::vector<Element*> elements;
    GetChildElements(mesh, "polygons", elements);
    for (Element* element : elements) {
        ColladaPrimitiveGroup group;
        if (!ReadGroupHead(element, mesh, group, warnings))
            continue;
        const int32_t stride = group.Stride();
        std::vector<Element*> polygons;
        GetChildElements(element, "p", polygons);
        std::vector<int32_t> counts;
        std::vector<int32_t> combined;
        for (Element* polygon : polygons) {
            const std::vector<int32_t> indices = ParseIntList(polygon);
            counts.push_back(static_cast<int32_t>(indices.size()) / stride);
            combined.insert(combined.end(), indices.begin(), indices.end());
        }
        TriangulatePolylist(counts, combined, stride, group.indices);
        SetCountFromIndices(group);
        out.groups.push_back(std::move(group));
    }
}

void ReadSources(Element* mesh, ColladaMesh& out)
{
    std::vector<Element*> elements;
    GetChildElements(mesh, "source", elements);
    for (Element* element : elements) {
        ColladaSource source;
        source.id = GetElementAttribute(element, "id");
        source.values = ParseFloatList(GetChildElement(element, "float_array"));
        Element* accessor = GetChildElement(GetChildElement(element, "technique_common"), "accessor");
        const std::string stride = GetElementAttribute(accessor, "stride");
        source.stride = stride.empty() ? 0 : std::max(ParseInt(stride), 0);
        out.sources.push_back(std::move(source));
    }
}

} // namespace

int32_t ColladaPrimitiveGroup::Stride() const
{
    int32_t largest = -1;
    for (const ColladaInput& input : inputs)
        largest = std::max(largest, input.offset);
    return std::max(largest + 1, 1);
}

std::vector<int32_t> ColladaPrimitiveGroup::IndicesOf(const char* semantic) const
{
    std::vector<int32_t> list;
    const auto input = std::find_if(inputs.begin(), inputs.end(),
                                    [semantic](const ColladaInput& i) { return i.semantic == semantic; });
    if (input == inputs.end())
        return list;
    const size_t stride = static_cast<size_t>(Stride());
    list.reserve(indices.size() / stride + 1);
    for (size_t at = static_cast<size_t>(input->offset); at < indices.size(); at += stride)
        list.push_back(indices[at]);
    return list;
}

std::vector<int32_t> ColladaPrimitiveGroup::GetVertexIndices() const
{
    return IndicesOf("VERTEX");
}

std::vector<int32_t> ColladaPrimitiveGroup::GetNormalIndices() const
{
    return IndicesOf("NORMAL");
}

std::vector<int32_t> ColladaPrimitiveGroup::GetTexCoordIndices() const
{
    return IndicesOf("TEXCOORD");
}

ColladaMesh ColladaMesh::Parse(Element* geometry, std::vector<std::string>& warnings)
{
    ColladaMesh out;
    Element* mesh = GetChildElement(geometry, "mesh");
    if (!mesh)
        return out;
    ReadTriangles(mesh, out, warnings);
    ReadPolylists(mesh, out, warnings);
    ReadPolygons(mesh, out, warnings);
    ReadSources(mesh, out);
    out.AssignSourceKinds();
    return out;
}

void ColladaMesh::AssignSourceKinds()
{
    std::map<std::string, std::string> semantics;
    for (const ColladaPrimitiveGroup& group : groups) {
        for (const ColladaInput& input : group.inputs)
            semantics[input.source] = input.semantic;
    }
    for (ColladaSource& source : sources) {
        const auto found = semantics.find(source.id);
        if (found == semantics.end())
            continue;
        if (found->second == "VERTEX")
            source.kind = SourceKind::Positions;
        else if (found->second == "NORMAL")
            source.kind = SourceKind::Normals;
        else if (found->second == "TEXCOORD")
            source.kind = SourceKind::TexCoords;
    }
}

std::vector<float> ColladaMesh::GetValues(SourceKind kind, int32_t width) const
{
    const auto source =
        std::find_if(sources.begin(), sources.end(), [kind](const ColladaSource& s) { return s.kind == kind; });
    if (source == sources.end())
        return {};
    const int32_t stride = source->stride > 0 ? source->stride : width;
    if (stride == width)
        return source->values;
    // Another stride: each element's first `width` floats (missing ones 0).
    std::vector<float> values;
    const size_t elements = source->values.size() / static_cast<size_t>(stride);
    values.reserve(elements * static_cast<size_t>(width));
    for (size_t e = 0; e < elements; ++e) {
        for (int32_t c = 0; c < width; ++c) {
            const size_t at = e * static_cast<size_t>(stride) + static_cast<size_t>(c);
            values.push_back(c < stride ? source->values[at] : 0.0f);
        }
    }
    return values;
}

int32_t ColladaMesh::GetTriangleCount() const
{
    int32_t total = 0;
    for (const ColladaPrimitiveGroup& group : groups)
        total += group.count;
    return total;
}

bool TriangulatePolylist(const std::vector<int32_t>& vertexCounts, const std::vector<int32_t>& indices,
                         int32_t stride, std::vector<int32_t>& result)
{
    result.clear();
    stride = std::max(stride, 1);
    size_t at = 0;
    for (const int32_t count : vertexCounts) {
        if (count < 0)
            return false;
        const size_t length = static_cast<size_t>(count) * static_cast<size_t>(stride);
        if (length > indices.size() - at)
            return false;
        TriangulatePolygon(indices.data() + at, count, stride, result);
        at += length;
    }
    return true;
}

void TriangulatePolygon(const int32_t* indices, int32_t vertexCount, int32_t stride, std::vector<int32_t>& result)
{
    const size_t s = static_cast<size_t>(stride);
    const auto appendTuple = [&](int32_t tuple) {
        const int32_t* first = indices + static_cast<size_t>(tuple) * s;
        result.insert(result.end(), first, first + s);
    };
    for (int32_t k = 0; k + 3 <= vertexCount; ++k) {
        appendTuple(0);
        appendTuple(k + 1);
        appendTuple(k + 2);
    }
}

} // namespace orvia::collada
