// FBX files and the FBX scene of a message: a 100,000-triangle text FBX
// read through assimp into the FBX scene layer (beside assimp's read alone),
// and a 10 MB stored scene written and read back with its compression. A
// smoke run (scripts/bench-smoke) reads a twentieth of each, once.

#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/fbx/FbxSceneRecord.h"

#include "SmokeSize.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvia::fbx;

// The sizes measured, and a twentieth of them in a smoke run.
const int kSphereTriangles = orvia::bench::SmokeOr(100000, 5000);
const int kLargeScenePoints = orvia::bench::SmokeOr(190000, 9500);
// Each benchmark's fixed iteration count.
const int kIterations = orvia::bench::SmokeOr(3, 1);

// A UV sphere of about `triangles` triangles as Wavefront text.
std::string SphereObj(int triangles)
{
    const int rings = static_cast<int>(std::sqrt(triangles / 2.0));
    const int segments = rings;
    std::ostringstream out;
    for (int r = 0; r <= rings; ++r) {
        const double phi = std::numbers::pi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const double theta = 2.0 * std::numbers::pi * s / segments;
            out << "v " << std::sin(phi) * std::cos(theta) << ' ' << std::cos(phi) << ' '
                << std::sin(phi) * std::sin(theta) << '\n';
        }
    }
    const auto index = [segments](int r, int s) { return r * (segments + 1) + s + 1; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            out << "f " << index(r, s) << ' ' << index(r + 1, s) << ' ' << index(r + 1, s + 1) << '\n';
            out << "f " << index(r, s) << ' ' << index(r + 1, s + 1) << ' ' << index(r, s + 1) << '\n';
        }
    }
    return out.str();
}

// The sphere exported as a text FBX (assimp's "fbxa"), made once.
const std::vector<uint8_t>& SphereFbx()
{
    static const std::vector<uint8_t> bytes = [] {
        const std::string obj = SphereObj(kSphereTriangles);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFileFromMemory(obj.data(), obj.size(), 0, "obj");
        Assimp::Exporter exporter;
        const aiExportDataBlob* blob = scene ? exporter.ExportToBlob(scene, "fbxa") : nullptr;
        const auto* data = blob ? static_cast<const uint8_t*>(blob->data) : nullptr;
        return data ? std::vector<uint8_t>(data, data + blob->size) : std::vector<uint8_t>();
    }();
    return bytes;
}

void BM_ReadTextFbx100kTriangles(benchmark::State& state)
{
    const std::vector<uint8_t>& file = SphereFbx();
    for (auto _ : state) {
        FbxScene scene;
        std::string error;
        if (!FbxAssimpReader::Read(file, scene, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        scene.ConvertAxisSystem(kSystemAxes);
        scene.ConvertUnit();
        benchmark::DoNotOptimize(scene.Root().GetChildCount());
    }
    state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ReadTextFbx100kTriangles)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// Assimp's own read of the same file, for comparison.
void BM_AssimpAloneTextFbx100kTriangles(benchmark::State& state)
{
    const std::vector<uint8_t>& file = SphereFbx();
    for (auto _ : state) {
        Assimp::Importer importer;
        benchmark::DoNotOptimize(importer.ReadFileFromMemory(file.data(), file.size(), 0, "fbx"));
    }
}
BENCHMARK(BM_AssimpAloneTextFbx100kTriangles)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// A scene whose record is about 10 MB: one mesh of many corners.
FbxScene& LargeScene()
{
    static FbxScene scene;
    static const bool built = [] {
        FbxNode* node = scene.Root().AddChild(std::make_unique<FbxNode>("Large"));
        node->SetAttributeType(AttributeType::Mesh);
        FbxMeshData& mesh = node->Mesh();
        const int points = kLargeScenePoints;
        for (int i = 0; i < points; ++i) {
            mesh.controlPoints.push_back({i * 0.001, std::sin(i * 0.01), std::cos(i * 0.01)});
        }
        for (int i = 0; i + 2 < points; i += 3) {
            mesh.polygons.push_back({i, i + 1, i + 2});
            for (int c = 0; c < 3; ++c) {
                mesh.normals.push_back({0.0, 0.0, 1.0});
            }
        }
        return true;
    }();
    (void)built;
    return scene;
}

void BM_StoredScene10MBWriteAndRead(benchmark::State& state)
{
    FbxScene& scene = LargeScene();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = FbxSceneRecord::Write(scene);
        std::vector<uint8_t> compressed;
        std::vector<uint8_t> back;
        FbxSceneRecord::Compress(bytes, compressed);
        FbxSceneRecord::Uncompress(compressed, bytes.size(), back);
        benchmark::DoNotOptimize(FbxSceneRecord::Read(back));
        size = bytes.size();
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_StoredScene10MBWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

} // namespace

BENCHMARK_MAIN();
