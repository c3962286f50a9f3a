#pragma once

// The switch that lets tool bars dock unless docking is locked.
//
// CInterfaceLock: the application's interface-lock word (one for the
// process, installed by the application at start-up as a service); bit
// 0x8 forbids docking of tool bars. The application sets it while an
// automation client drives the program, so that a client's layout stays
// as the client left it.
//
// EnableBarDocking: without a bar false; while docking is not locked the
// bar docks (and moves, and floats) at the edges given, true; while it is
// locked the bar stays where it is placed (no edge, not movable), false.

#include <QToolBar>

#include <cstdint>

namespace orvia::ui {

class CInterfaceLock
{
public:
    static constexpr uint32_t kDockingLocked = 0x8;

    explicit CInterfaceLock(uint32_t word = 0) : m_word(word) {}
    bool IsDockingLocked() const { return (m_word & kDockingLocked) != 0; }

private:
    uint32_t m_word;
};

// Reads the installed lock word (none installed: nothing is locked).
bool EnableBarDocking(QToolBar* bar, Qt::ToolBarAreas areas);

} // namespace orvia::ui
