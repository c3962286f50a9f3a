#pragma once

// CPluginPropPageMaker: makes the properties window's "3D Primitive" page.

#include "ui/ports/PluginPropertyPages.h"

namespace orvia::plugins {

class CPluginPropPageMaker : public ui::IPluginPropertyPages
{
public:
    ui::IPluginPropertyPage* MakePluginPage() override;
};

} // namespace orvia::plugins
