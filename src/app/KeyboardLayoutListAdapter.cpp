#include "app/KeyboardLayoutListAdapter.h"

namespace orvia {

std::vector<ui::KeyboardLayoutEntry> CKeyboardLayoutListAdapter::KeyboardLayouts() const
{
    std::vector<ui::KeyboardLayoutEntry> entries;
    for (const automation::KeyboardLayout& layout : m_layouts.InstalledLayouts())
        entries.push_back({layout.handle, layout.abbreviation, layout.language, layout.country});
    return entries;
}

} // namespace orvia
