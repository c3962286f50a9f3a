// C3DTemplate: quality mode, the switch and the count it keeps on the
// process's quality programs (TemplateQualityShare).

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "templates3d/quality/TemplateQualityShare.h"

#include <string>

namespace {

constexpr uint32_t kLevelBits = C3DTemplate::kFourSampleQuality | C3DTemplate::kEightSampleQuality;

std::string NodeNameOf(const CPrimitive& primitive)
{
    const CNode* node = primitive.GetOwnerNode();
    return node ? node->GetName() : std::string();
}

} // namespace

bool C3DTemplate::SetQualityMode(bool on, int32_t sampleCode)
{
    if (!on) {
        m_nFlags &= ~(kQualityShader | kLevelBits);
        return UpdateQualityShaders(false, 0);
    }
    if (IsAnimateElements())
        return IsAnimateElements();
    m_nFlags &= ~kLevelBits;
    m_nFlags |= kQualityShader;
    // Counted by the flag of its own, not by bit 0x10: a template whose
    // programs failed to link (and so was never counted) becomes a user
    // when it is switched on again.
    return UpdateQualityShaders(!m_bQualityCounted, sampleCode);
}

bool C3DTemplate::UpdateQualityShaders(bool first, int32_t sampleCode)
{
    return UpdateQualityShaders(first, sampleCode, QualityFailure::kTurnOff);
}

bool C3DTemplate::UpdateQualityShaders(bool first, int32_t sampleCode, QualityFailure failure)
{
    orvia::TemplateQualityShare& share = orvia::ServiceOrDefault<orvia::TemplateQualityShare>();
    const bool known = sampleCode == kQualityFourSamples || sampleCode == kQualityEightSamples;
    if (!known && first)
        sampleCode = kQualityEightSamples;
    if (first) {
        if (!share.AddUser(sampleCode)) {
            if (failure == QualityFailure::kKeep) {
                // A loaded template keeps its setting (its record does not
                // change) and counts as a user once it is switched on again.
                CLogger::Instance().Log(3, "Shader", "3D template %s: the quality shaders do not build here; quality waits",
                                        NodeNameOf(*this).c_str());
                return true;
            }
            CLogger::Instance().Log(7, "Shader", "3D template %s: the quality shaders do not build; quality is off",
                                    NodeNameOf(*this).c_str());
            m_nFlags &= ~(kQualityShader | kLevelBits);
            return true;
        }
        m_bQualityCounted = true;
    } else if (!known) {
        if (m_bQualityCounted)
            share.RemoveUser();
        m_bQualityCounted = false;
        return true;
    } else if (m_bQualityCounted && share.SampleCode() != sampleCode && !share.SetSampleCode(sampleCode)) {
        CLogger::Instance().Log(7, "Shader", "3D template %s: the quality shader for %d samples does not build",
                                NodeNameOf(*this).c_str(), sampleCode == kQualityFourSamples ? 4 : 8);
    }
    if (m_bQualityCounted)
        m_nFlags = (m_nFlags & ~kLevelBits) | static_cast<uint32_t>(sampleCode);
    return true;
}

int32_t C3DTemplate::GetQualityLevel() const
{
    if (!IsQualityMode())
        return 0;
    return TestFlag(kFourSampleQuality) ? 1 : 2;
}
