#pragma once

// The 3D Studio file reader: the meshes and materials of a ".3ds" (or
// ".prj") file, read from its chunks. A chunk is a 16-bit id, a 32-bit
// length counting its own 6 header bytes, then its data and sub-chunks.
// The reader walks them without recursion, each chunk bounded by its
// parent's end and by the file's, so a damaged file is refused (or read up
// to the damage), never read past its bytes. Unknown chunks are skipped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

struct StudioTextureMap
{
    std::string name;      // empty: no map
    float percent = 1.0f;  // 0..1
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    float rotation = 0.0f;
};

struct StudioMaterial
{
    std::string name;
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    float diffuse[3] = {0.0f, 0.0f, 0.0f};
    float specular[3] = {0.0f, 0.0f, 0.0f};
    float transparency = 0.0f;  // 0..1
    StudioTextureMap texture1;
};

struct StudioFace
{
    std::array<uint16_t, 3> points = {0, 0, 0};
    int32_t material = -1;  // index into the file's materials; below 0: none
};

struct StudioMesh
{
    std::string name;
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 2>> texels;
    std::vector<StudioFace> faces;
    // Material names of face groups that name no material of the file.
    std::vector<std::string> missingMaterials;
};

struct StudioFile
{
    std::vector<StudioMesh> meshes;
    std::vector<StudioMaterial> materials;
};

// Reads the file's bytes; false for what is not a 3D Studio file (no main
// chunk) or a chunk that overruns its parent.
bool ReadStudioFile(std::string_view bytes, StudioFile* file);

} // namespace orvia
