#pragma once

// CKeyboardLayoutListAdapter: the installed keyboard layouts
// (automation::IKeyboardLayouts, CInstalledKeyboardLayouts) as the
// preference pages list them (ui::IKeyboardLayoutList).

#include "automation/ports/KeyboardLayouts.h"
#include "ui/ports/KeyboardLayoutList.h"

namespace orvia {

class CKeyboardLayoutListAdapter : public ui::IKeyboardLayoutList
{
public:
    explicit CKeyboardLayoutListAdapter(const automation::IKeyboardLayouts& layouts) : m_layouts(layouts) {}

    std::vector<ui::KeyboardLayoutEntry> KeyboardLayouts() const override;

private:
    const automation::IKeyboardLayouts& m_layouts;
};

} // namespace orvia
