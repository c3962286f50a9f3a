#include "plugins/objects3d/dialogs/PluginPropertyPages.h"

#include "plugins/objects3d/dialogs/PluginPropPage.h"

namespace orvia::plugins {

ui::IPluginPropertyPage* CPluginPropertyPages::MakePluginPage()
{
    return new CPluginPropPage();
}

} // namespace orvia::plugins
