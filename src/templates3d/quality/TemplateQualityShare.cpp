#include "templates3d/quality/TemplateQualityShare.h"

#include "platform/log/Logger.h"

namespace orvia {

namespace {

std::unique_ptr<IOutputProgram> MakeLinked(CFilterProgram::Kind kind)
{
    auto program = std::make_unique<CFilterProgram>(kind);
    if (!program->IsLinked()) {
        CLogger::Instance().Log(7, "Shader", "3D template quality: %s does not link; quality is off",
                                CFilterProgram::FileOf(kind));
        return nullptr;
    }
    return program;
}

} // namespace

std::unique_ptr<TemplateQualityShare> TemplateQualityShare::MakeProcessDefault()
{
    return std::unique_ptr<TemplateQualityShare>(new TemplateQualityShare());
}

TemplateQualityShare::TemplateQualityShare() : m_maker(&MakeLinked) {}

TemplateQualityShare::TemplateQualityShare(Maker maker) : m_maker(std::move(maker)) {}

TemplateQualityShare::Maker TemplateQualityShare::ReplaceMaker(Maker maker)
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    std::swap(m_maker, maker);
    return maker;
}

CFilterProgram::Kind TemplateQualityShare::KindOf(int32_t sampleCode)
{
    return sampleCode == kFourSamples ? CFilterProgram::Kind::Quality4x : CFilterProgram::Kind::Quality8x;
}

void TemplateQualityShare::DropPrograms()
{
    m_quality.reset();
    m_alphaMap.reset();
    m_sampleCode = 0;
}

bool TemplateQualityShare::AddUser(int32_t sampleCode)
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    if (!m_quality) {
        m_quality = m_maker(KindOf(sampleCode));
        if (m_quality && !m_alphaMap)
            m_alphaMap = m_maker(CFilterProgram::Kind::AlphaMap);
        if (!m_quality || !m_alphaMap) {
            // Nothing half built stays for the users there may be.
            if (m_users == 0)
                DropPrograms();
            else
                m_quality.reset();
            return false;
        }
        m_sampleCode = sampleCode == kFourSamples ? kFourSamples : kEightSamples;
    }
    ++m_users;
    return true;
}

void TemplateQualityShare::RemoveUser()
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    if (m_users <= 0)
        return;
    if (--m_users == 0)
        DropPrograms();
}

bool TemplateQualityShare::SetSampleCode(int32_t sampleCode)
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    if (m_users == 0)
        return false;
    const int32_t code = sampleCode == kFourSamples ? kFourSamples : kEightSamples;
    if (code == m_sampleCode && m_quality)
        return true;
    m_quality.reset();
    m_quality = m_maker(KindOf(code));
    m_sampleCode = code;
    return m_quality != nullptr;
}

int32_t TemplateQualityShare::UserCount() const
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    return m_users;
}

int32_t TemplateQualityShare::SampleCode() const
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    return m_sampleCode;
}

IOutputProgram* TemplateQualityShare::QualityProgram() const
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    return m_quality.get();
}

IOutputProgram* TemplateQualityShare::AlphaMapProgram() const
{
    std::lock_guard<std::mutex> guard(m_shareLock);
    return m_alphaMap.get();
}

} // namespace orvia
