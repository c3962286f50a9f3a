#pragma once

// CEffectProgramShare: the GL objects one effect kind shares among all its
// instances in the process (its GLSL programs and shared textures), with the
// count of instances that hold them. The first instance that acquires the
// share builds them; the last that releases it deletes them, and the next
// acquire builds them again.
//
// A build that fails leaves nothing behind: each try builds anew, so a
// broken shader keeps failing instead of handing out a half-built program.
//
// The count and the objects change under one lock (the share's), since
// effects come and go on the user-interface thread while playout threads
// make and drop their own instances. Building and deleting need the share
// group's GL context current on the calling thread.

#include "platform/egl/GLHeaders.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CGLSLProgram;

class CEffectProgramShare
{
public:
    // The built objects, filled by a kind's builder.
    struct Objects
    {
        std::vector<CGLSLProgram*> programs; // one reference each
        std::vector<GLuint> textures;
    };
    using Builder = std::function<bool(Objects&)>;

    CEffectProgramShare() = default;
    CEffectProgramShare(const CEffectProgramShare&) = delete;
    CEffectProgramShare& operator=(const CEffectProgramShare&) = delete;

    // Counts one instance more, building the objects with `build` first when
    // there are none. A failed build deletes what it made and counts nothing.
    bool Acquire(const Builder& build);
    // Counts one instance less; at none the objects are deleted.
    void Release();

    // The program at `index` of the build (null when none is built).
    CGLSLProgram* Program(size_t index) const;
    GLuint Texture(size_t index) const;
    // Replaces the shared texture at `index` (the earlier one is deleted).
    void SetTexture(size_t index, GLuint texture);
    int32_t InstanceCount() const;
    bool IsBuilt() const;

private:
    static void Destroy(Objects& objects);

    mutable std::mutex m_shareLock; // guards m_objects, m_built and m_instances
    Objects m_objects;
    bool m_built = false;
    int32_t m_instances = 0;
};
