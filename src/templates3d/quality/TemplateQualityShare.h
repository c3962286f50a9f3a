#pragma once

// TemplateQualityShare: the two programs every 3D template of the process
// draws its quality mode with, and the count of the templates that use
// them: the quality filter, built for 4 samples ("Shaders\3DTQ4x.frag",
// sample code 256) or 8 ("Shaders\3DTQ8x.frag", 512), and the alpha map
// ("Shaders\GenAlphaMap.frag"). The first template that turns quality on
// builds both; the last that turns it off deletes them. Each template keeps
// a flag of its own that says it was counted, so only a counted template
// takes itself off the count.
//
// A program that does not build or link is deleted at once and its slot
// left empty: a failed first build counts no user, so the next template
// tries again. The programs are built with the calling thread's context
// current (the template's canvas view); the count and the slots change
// under the share's lock.

#include "output/compositor/FilterProgram.h"
#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace orvia {

class IOutputProgram;

class TemplateQualityShare
{
public:
    static constexpr int32_t kFourSamples = 256;
    static constexpr int32_t kEightSamples = 512;
    // Makes a linked program of a kind, or null when it does not link.
    using Maker = std::function<std::unique_ptr<IOutputProgram>(CFilterProgram::Kind)>;

    // The process's share when none is installed (ServiceOrDefault<TemplateQualityShare>()).
    static std::unique_ptr<TemplateQualityShare> MakeProcessDefault();
    TemplateQualityShare();
    explicit TemplateQualityShare(Maker maker);
    TemplateQualityShare(const TemplateQualityShare&) = delete;
    TemplateQualityShare& operator=(const TemplateQualityShare&) = delete;

    // Puts another program maker in place (tests' fakes); the one it
    // replaces is returned.
    Maker ReplaceMaker(Maker maker);

    // One user more; the programs are built first when there are none
    // (the quality filter for `sampleCode`, 256 or 512). False, with no
    // user counted and no program left, when either does not link.
    bool AddUser(int32_t sampleCode);
    // One user less; the last takes the programs with it.
    void RemoveUser();
    // The quality filter built again for another sample code while there
    // are users; false, with its slot empty, when it does not link.
    bool SetSampleCode(int32_t sampleCode);

    int32_t UserCount() const;
    int32_t SampleCode() const;
    IOutputProgram* QualityProgram() const;
    IOutputProgram* AlphaMapProgram() const;

private:
    static CFilterProgram::Kind KindOf(int32_t sampleCode);
    void DropPrograms();

    Maker m_maker;
    mutable std::mutex m_shareLock; // guards the slots, the code and the count
    std::unique_ptr<IOutputProgram> m_quality;
    std::unique_ptr<IOutputProgram> m_alphaMap;
    int32_t m_sampleCode = 0;
    int32_t m_users = 0;
};

} // namespace orvia
