#pragma once

// CPluginContext: one menu command a plug-in registered: where its item
// goes (a popup title, "|" and the item it stands before, or a text ending
// in "|": appended to that popup), the item's text (also the argument of
// the call), the method id it calls and the command id it was given.

#include "platform/dispatch/DispatchTypes.h"

#include <QString>

#include <cstdint>

namespace orvia::plugins {

struct CPluginContext
{
    QString location;
    QString itemText;
    DISPID dispatchId = -1;
    uint32_t commandId = 0;
};

} // namespace orvia::plugins
