#pragma once

// UnitBackgrounds: the coloured boxes behind a render unit's text. Each run
// of consecutive characters whose background records (the fourth surface
// record of a character) hold the same material shares one box, grown to
// take in every character of the run; a character whose background colour
// has an alpha of 0 starts no box. The boxes are grown by the unit's
// margins and written as two triangles each (texture s, t, normal, position:
// 8 floats a vertex, 48 a box) with one batch per box.
//
// One box is open at a time; whatever reads the boxes first closes it.

#include <array>
#include <cstdint>
#include <vector>

class CCharacterPrimitive;

namespace orvia {
struct SurfaceLayer;
}

class UnitBackgrounds
{
public:
    static constexpr int32_t kFloatsPerVertex = 8;
    static constexpr int32_t kVerticesPerBox = 6;
    static constexpr int32_t kFloatsPerBox = kFloatsPerVertex * kVerticesPerBox;
    // The character's surface record that colours its background.
    static constexpr int32_t kBackgroundSurface = 3;

    struct Box
    {
        const orvia::SurfaceLayer* material = nullptr;   // not owned
        // left, right, bottom, top, near, far
        std::array<float, 6> bounds{};
    };
    // One box's vertices in the written floats.
    struct Batch
    {
        int32_t firstVertex = 0;
        int32_t vertexCount = 0;
        const orvia::SurfaceLayer* material = nullptr;
        float factor = 1.0f;
    };

    // The character's box at the node's state: a static unit's character at
    // its own frame, another's at its node's start.
    bool AddCharacter(CCharacterPrimitive* character, bool isStatic, int32_t frame, int32_t field);
    // Merges a character's box into the open one or opens a new one; false
    // for a null character.
    bool AddBox(CCharacterPrimitive* character, const std::array<float, 6>& bounds);
    // Grows every box by the margins on each side.
    void Inflate(double mx, double my, double mz);
    int32_t GetFloatCount();
    // Writes every box's vertices at the cursor (advanced); one batch a box.
    std::vector<Batch> BuildBatches(float*& cursor);
    const std::vector<Box>& Boxes();
    void Clear();

    // Whether two background records draw the same.
    static bool IdenticalMaterials(const orvia::SurfaceLayer& a, const orvia::SurfaceLayer& b);

private:
    void CloseOpenBox();

    std::vector<Box> m_boxes;
    Box m_open;
    bool m_hasOpen = false;
};
