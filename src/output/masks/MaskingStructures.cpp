#include "output/masks/MaskingStructures.h"

#include "output/masks/FrameBufferMasks.h"

namespace orvia {

CMaskingStructures::CMaskingStructures(CFrameBufferMasks& owner)
    : m_owner(owner), m_filter(owner.Buffer()), m_objectTextures(owner.Buffer())
{
}

CMaskingStructures::~CMaskingStructures() = default;

IOutputTarget* CMaskingStructures::GetMaskTarget()
{
    return m_owner.GetMaskTarget();
}

IOutputProgram* CMaskingStructures::GetProgram(const char* name)
{
    CMaskProgram::Kind kind = CMaskProgram::Kind::Source;
    if (!CMaskProgram::KindOf(name, &kind))
        return nullptr;
    CMaskProgram* program = Program(kind);
    if (program && kind == CMaskProgram::Kind::TargetMultisample && program->Use())
        program->SetUniform("samples", m_owner.GetSampleCount());
    return program;
}

CMaskProgram* CMaskingStructures::Program(CMaskProgram::Kind kind)
{
    std::unique_ptr<CMaskProgram>& slot = m_programs[static_cast<size_t>(kind)];
    if (!slot)
        slot = std::make_unique<CMaskProgram>(kind);
    return slot.get();
}

CMaskTarget* CMaskingStructures::EnsureTarget(const QString& name, int32_t width, int32_t height, uint32_t flags)
{
    if (m_target && m_target->Matches(width, height, flags) && m_target->Object().GetName() == name)
        return m_target.get();
    m_target.reset();
    auto target = std::make_unique<CMaskTarget>(name);
    if (!target->Create(width, height, flags))
        return nullptr;
    m_target = std::move(target);
    return m_target.get();
}

} // namespace orvia
