#pragma once

// The clip control panel's transport icons (306 stop, 307 play, 308 rewind,
// 309 fast forward, 310 step forward, 311 step back, 312 record off, 313
// record on), drawn once each.

#include <QIcon>

#include <cstdint>

QIcon ClipPanelIcon(int32_t id);
