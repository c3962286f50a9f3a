// Reading and completing 3D models: a scripted Wavefront file of 100 000
// triangles (a 224 x 224 grid of quads with normals and texture
// coordinates, about 7 MB; the goal is a read under 0.5 s), its completion
// (validation, facet normals, smoothing), and a depth-sort tree of 10 000
// triangles (goal: under 1 s); a mesh primitive of about 1 000 000
// triangles stored with its geometry into memory and loaded back (goal:
// under 1 s).

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/collada/ColladaImporter.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/ports/ColladaCanvas.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The grids' sides: 224 (100 352 triangles), 71 (10 082) and 708 (1 002 528);
// a smoke run reads, completes, sorts and stores smaller grids.
int ReadSide()
{
    return orvia::bench::SmokeOr(224, 32);
}
int SortSide()
{
    return orvia::bench::SmokeOr(71, 16);
}
int MeshSide()
{
    return orvia::bench::SmokeOr(708, 64);
}

// A wavy grid of `side` x `side` quads (2 side^2 triangles), each corner
// with its own normal and texture coordinate.
std::string GridObj(int side)
{
    std::string text;
    text.reserve(static_cast<size_t>(side + 1) * (side + 1) * 90 + static_cast<size_t>(side) * side * 60);
    char line[160];
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            const float fx = static_cast<float>(x) / side;
            const float fy = static_cast<float>(y) / side;
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvn 0.000000 0.000000 1.000000\nvt %.6f %.6f\n",
                          fx * 2.0f - 1.0f, fy * 2.0f - 1.0f, 0.1f * std::sin(fx * 12.0f) * std::cos(fy * 9.0f), fx,
                          fy);
            text += line;
        }
    }
    text += "g grid\n";
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int a = y * (side + 1) + x + 1;
            const int b = a + 1;
            const int c = a + side + 2;
            const int d = a + side + 1;
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d,
                          d, d);
            text += line;
        }
    }
    return text;
}

// The same grid as a COLLADA file: every corner its own position and normal.
std::string GridCollada(int side)
{
    std::string positions;
    std::string normals;
    std::string indices;
    char value[96];
    const auto corner = [&](int x, int y) {
        const float fx = static_cast<float>(x) / side;
        const float fy = static_cast<float>(y) / side;
        std::snprintf(value, sizeof value, "%.6f %.6f %.6f ", fx * 2.0f - 1.0f, fy * 2.0f - 1.0f,
                      0.1f * std::sin(fx * 12.0f) * std::cos(fy * 9.0f));
        positions += value;
        normals += "0.000000 0.000000 1.000000 ";
    };
    int next = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            for (const auto& [cx, cy] : {std::pair{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y}, {x + 1, y + 1},
                                         {x, y + 1}}) {
                corner(cx, cy);
                std::snprintf(value, sizeof value, "%d %d ", next, next);
                indices += value;
                ++next;
            }
        }
    }
    return "<?xml version=\"1.0\"?><COLLADA><asset><contributor><authoring_tool>FBX COLLADA exporter"
           "</authoring_tool></contributor></asset><library_geometries><geometry id=\"g\"><mesh>"
           "<source id=\"p\"><float_array>" + positions + "</float_array></source>"
           "<source id=\"n\"><float_array>" + normals + "</float_array></source>"
           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\"" +
           std::to_string(next / 3) + "\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><input "
           "semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><p>" + indices + "</p></triangles></mesh></geometry>"
           "</library_geometries><library_visual_scenes><visual_scene><node name=\"Grid\"><translate>0 0 0"
           "</translate><instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes></COLLADA>";
}

// The import's canvas: nodes added at the scene's top level.
class BenchCanvas : public orvia::IColladaCanvas
{
public:
    explicit BenchCanvas(CSceneGraph& scene) : m_scene(scene) {}
    CSceneGraph* GetCurrentScene() override { return &m_scene; }
    CNode* CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name) override
    {
        auto* node = new CNode(primitive.release(), nullptr, true);
        node->SetName(name);
        node->AddRef();
        const bool added = m_scene.AddLink(node, nullptr, -1, true) >= 0;
        node->Release();
        return added ? node : nullptr;
    }
    void RecordNodeAdded(CNode*) override {}
    void CameraReplaced(CNode*) override {}

private:
    CSceneGraph& m_scene;
};

void ImportCollada100kTriangles(benchmark::State& state)
{
    orvia::RegisterCameraAndLightPrimitives();
    orvia::RegisterMeshPrimitives();
    const std::string path = "/tmp/orvia-bench-grid-" + std::to_string(::getpid()) + ".dae";
    const std::string text = GridCollada(ReadSide());
    std::ofstream(path, std::ios::binary) << text;
    orvia::PromptCollector prompts;
    size_t nodes = 0;
    for (auto _ : state) {
        CSceneGraph scene(false);
        BenchCanvas canvas(scene);
        const CColladaImporter importer(QString::fromStdString(path), &canvas);
        nodes = importer.CreatedNodes().size();
    }
    std::remove(path.c_str());
    if (nodes != 1)
        state.SkipWithError("the grid was not imported");
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(ImportCollada100kTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadObj100kTriangles(benchmark::State& state)
{
    const std::string text = GridObj(ReadSide());
    orvia::PromptCollector prompts;
    for (auto _ : state) {
        auto model = orvia::ReadObjModelText(QStringLiteral("/bench/grid.obj"), text, 0, nullptr);
        benchmark::DoNotOptimize(model.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(ReadObj100kTriangles)->Unit(benchmark::kMillisecond);

void CompleteModel100kTriangles(benchmark::State& state)
{
    const std::string text = GridObj(ReadSide());
    orvia::PromptCollector prompts;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = orvia::ReadObjModelText(QStringLiteral("/bench/grid.obj"), text, 0, nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(orvia::CompleteModel(*model, orvia::kDefaultSmoothingAngle, true));
    }
}
BENCHMARK(CompleteModel100kTriangles)->Unit(benchmark::kMillisecond);

void SortTree10kTriangles(benchmark::State& state)
{
    orvia::PromptCollector prompts;
    auto model = orvia::ReadObjModelText(QStringLiteral("/bench/grid.obj"), GridObj(SortSide()), 0, nullptr);
    orvia::CompleteModel(*model, orvia::kDefaultSmoothingAngle, false);
    const std::vector<orvia::SortPolygon> polygons = orvia::DepthSortTree::ModelToPolygons(*model);
    uint32_t seed = 1;
    for (auto _ : state) {
        orvia::DepthSortTree tree;
        benchmark::DoNotOptimize(tree.Build(polygons, seed++));
    }
    state.counters["triangles"] = static_cast<double>(polygons.size());
}
BENCHMARK(SortTree10kTriangles)->Unit(benchmark::kMillisecond);

void StoreAndLoadMesh1MTriangles(benchmark::State& state)
{
    orvia::PromptCollector prompts;
    CWavefrontPrimitive mesh;
    mesh.AttachModel(orvia::ReadObjModelText(QStringLiteral("/bench/grid.obj"), GridObj(MeshSide()), 0, &mesh));
    if (!mesh.FinishLoad()) {
        state.SkipWithError("the grid did not load");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            mesh.Serialize(ar);
            ar.Close();
        }
        bytes = file.GetData().size();
        CMemFile stored(file.GetData());
        CArchive ar(&stored, CArchive::load);
        CWavefrontPrimitive loaded;
        loaded.Serialize(ar);
        benchmark::DoNotOptimize(loaded.GetTriangleCount());
    }
    state.counters["triangles"] = static_cast<double>(mesh.GetTriangleCount());
    state.counters["stored MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(StoreAndLoadMesh1MTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
