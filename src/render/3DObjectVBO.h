#pragma once

// C3DObjectVBO: the vertex buffer of a 3D model: one index group for each
// group of the model (a mesh with its material's texture and opacity),
// indexed triangles, optionally turned into strips. Models without texture
// coordinates get them by a planar projection of the model's box (x to s,
// y to t).

#include "render/VBO.h"

#include <cstdint>
#include <vector>

class CMeshObject;

namespace orvia {

// One group of a model as the buffer takes it.
struct ModelGroup
{
    const CMeshObject* mesh = nullptr;  // not owned; must live while the buffer loads
    std::vector<float> texCoords;       // two floats for each mesh vertex; empty: generated
    int32_t surface = 0;                // material index
    uint32_t texture = 0;               // GL texture name of the first layer; 0 untextured
    float opacity = 1.0f;
};

} // namespace orvia

class C3DObjectVBO : public CVBO
{
public:
    // A buffer for the model of `owner` (not owned); not loaded yet.
    C3DObjectVBO(void* owner, std::vector<orvia::ModelGroup> model);
    ~C3DObjectVBO() override;

    // Mode 0: builds the vertices and index groups from the model (strips when
    // they are wanted) and, with a context current, the GL buffers. kVboOk;
    // kVboPointer without a model; kVboFail when it has no triangles;
    // kVboInvalidArg for another mode.
    int32_t Load(int32_t mode) override;
    bool IsLoaded() const { return m_loaded; }
    // False once making the GL buffers failed (the owner then draws the
    // model itself).
    bool BuffersAllocated() const { return !m_allocationFailed; }

    // The owner's triangle-strip setting: Load strips the groups when set.
    void SetStripWanted(bool wanted) { m_stripWanted = wanted; }
    bool StripWanted() const { return m_stripWanted; }
    // Turns the groups' triangle lists into strips (remaking the GL buffers
    // when there are any and a context is current). False when not loaded.
    bool Stripify();
    bool IsStripped() const { return m_stripped; }

    // Changes a group's texture and opacity (a material edit).
    bool SetGroupAppearance(size_t group, uint32_t texture, float opacity);

    // Draws the opaque groups, then the translucent ones; the groups drawn,
    // negative when the buffer is not loaded.
    int32_t Draw();

    // A property of the owner changed. Nothing to do: the buffer reads the
    // properties it needs when it loads.
    void OnPropertyChanged() {}

private:
    std::vector<orvia::ModelGroup> m_model;
    bool m_loaded = false;
    bool m_stripWanted = false;
    bool m_stripped = false;
    bool m_allocationFailed = false;
};
