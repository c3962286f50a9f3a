#include "ui/controls/CustomColourSets.h"

#include "ui/controls/FillButton.h"

namespace orvia::ui {

CCustomColourSets::CCustomColourSets()
{
    m_sets.fill(CFillButton::DefaultCustomColours());
}

CCustomColourSets::ColourSet CCustomColourSets::Colours(int set) const
{
    if (set < 0 || set >= kSetCount)
        return CFillButton::DefaultCustomColours();
    return m_sets[static_cast<std::size_t>(set)];
}

void CCustomColourSets::Store(int set, const ColourSet& colours)
{
    if (set >= 0 && set < kSetCount)
        m_sets[static_cast<std::size_t>(set)] = colours;
}

} // namespace orvia::ui
