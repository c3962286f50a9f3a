#pragma once

// CMaskingStructures: the off-screen resources of one frame buffer on one
// thread: the mask target and the five mask programs (CMaskProgram), the
// filter pass's target and programs (CFilterResources) and the
// object-texture targets (CObjectTexturePool), each made on first request
// with the thread's current context and deleted with the structure. The
// scene's mask passes reach the mask resources through IMaskResources;
// CFrameBufferMasks decides the mask target's size and format and keeps one
// structure per thread.

#include "output/masks/MaskProgram.h"
#include "output/masks/MaskTarget.h"
#include "output/compositor/FilterResources.h"
#include "output/compositor/ObjectTexturePool.h"
#include "scene/ports/MaskResources.h"

#include <array>
#include <memory>

namespace orvia {

class CFrameBufferMasks;

class CMaskingStructures : public IMaskResources
{
public:
    explicit CMaskingStructures(CFrameBufferMasks& owner);
    ~CMaskingStructures() override;
    CMaskingStructures(const CMaskingStructures&) = delete;
    CMaskingStructures& operator=(const CMaskingStructures&) = delete;

    IOutputTarget* GetMaskTarget() override;
    IOutputProgram* GetProgram(const char* name) override;

    // The program of `kind`, built on first request.
    CMaskProgram* Program(CMaskProgram::Kind kind);
    // The target as it is (null before the first request or after a failure).
    CMaskTarget* CurrentTarget() const { return m_target.get(); }
    // Replaces the target with one of the size and format, keeping one that
    // has them; null (and no target) when it cannot be made.
    CMaskTarget* EnsureTarget(const QString& name, int32_t width, int32_t height, uint32_t flags);
    // The filter pass's and the object textures' resources of this thread.
    CFilterResources& Filter() { return m_filter; }
    CObjectTexturePool& ObjectTextures() { return m_objectTextures; }

private:
    CFrameBufferMasks& m_owner;
    std::unique_ptr<CMaskTarget> m_target;
    std::array<std::unique_ptr<CMaskProgram>, CMaskProgram::kKindCount> m_programs;
    CFilterResources m_filter;
    CObjectTexturePool m_objectTextures;
};

} // namespace orvia
