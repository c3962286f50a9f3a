#pragma once

// The main window's menu items as the operator picks them: each menu is
// opened first (which sets its items' states), then the item of the command
// is triggered.

#include <QString>

#include <cstdint>

class CMainFrameWnd;

namespace orvia::test {

// Runs the item of `command` in the first menu that holds one (only in the
// menu titled `menuTitle` when one is given); false when it is missing or
// greyed.
bool PickMenuItem(CMainFrameWnd& window, uint32_t command, const QString& menuTitle = {});

} // namespace orvia::test
