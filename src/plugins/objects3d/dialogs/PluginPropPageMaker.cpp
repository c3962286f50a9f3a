#include "plugins/objects3d/dialogs/PluginPropPageMaker.h"

#include "plugins/objects3d/dialogs/PluginPropPage.h"

namespace orvia::plugins {

ui::IPluginPropertyPage* CPluginPropPageMaker::MakePluginPage()
{
    return new CPluginPropPage();
}

} // namespace orvia::plugins
