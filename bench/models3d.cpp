// Reading and completing 3D models: a scripted Wavefront file of 100 000
// triangles (a 224 x 224 grid of quads with normals and texture
// coordinates, about 7 MB; the goal is a read under 0.5 s), its completion
// (validation, facet normals, smoothing), and a depth-sort tree of 10 000
// triangles (goal: under 1 s); a mesh primitive of about 1 000 000
// triangles stored with its geometry into memory and loaded back (goal:
// under 1 s).

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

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
