#include "automation/textproxies/FontRecords.h"

#include "automation/elements/ElementTarget.h"
#include "automation/textproxies/Font3DEffects.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstring>

namespace orvia::automation {

std::shared_ptr<CFontRecords> CFontRecords::Copy(const LogFontA& font, const EFFPAR& effects)
{
    std::shared_ptr<CFontRecords> records(new CFontRecords);
    records->m_ownedFont = std::make_unique<LogFontA>(font);
    records->m_ownedEffects = std::make_unique<EFFPAR>(effects);
    records->m_font = records->m_ownedFont.get();
    records->m_effects = records->m_ownedEffects.get();
    return records;
}

std::shared_ptr<CFontRecords> CFontRecords::Copy3D(const LogFontA& font, const C3DFontEffects& effects)
{
    std::shared_ptr<CFontRecords> records(new CFontRecords);
    records->m_ownedFont = std::make_unique<LogFontA>(font);
    records->m_owned3D = std::make_unique<C3DFontEffects>(effects);
    records->m_font = records->m_ownedFont.get();
    records->m_effects3D = records->m_owned3D.get();
    // The 2D members of a 3D font work on the 3D record's own effect record.
    records->m_effects = &records->m_owned3D->effects;
    return records;
}

std::shared_ptr<CFontRecords> CFontRecords::Refer(LogFontA* font, EFFPAR* effects, std::shared_ptr<LivenessToken> alive,
                                                  std::function<bool()> stillThere, std::function<void()> written)
{
    std::shared_ptr<CFontRecords> records(new CFontRecords);
    records->m_stillThere = std::move(stillThere);
    records->m_written = std::move(written);
    records->m_font = font;
    records->m_effects = effects;
    // Without a source token, or without records, the object reaches nothing.
    records->m_alive = alive && font && effects ? std::move(alive) : std::make_shared<LivenessToken>();
    if (!font || !effects)
        records->m_alive->Detach();
    return records;
}

CFontRecords::~CFontRecords() = default;

void CFontRecords::RememberBeforeUse()
{
    m_fontBefore = std::make_unique<LogFontA>(*m_font);
    m_effectsBefore = std::make_unique<EFFPAR>(*m_effects);
}

bool CFontRecords::ChangedByUse() const
{
    return std::memcmp(m_fontBefore.get(), m_font, sizeof(LogFontA)) != 0 || !(*m_effectsBefore == *m_effects);
}

void CFontRecords::RaiseGone()
{
    CElementTarget::ThrowGone();
}

} // namespace orvia::automation
