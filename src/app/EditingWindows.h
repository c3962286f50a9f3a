#pragma once

// CEditingWindows: the scene graph and timeline windows around a read into
// a named frame buffer (mainframe/ports/EditingViews.h). Before a read that
// starts no automatic play, each of the two the operator keeps switched on
// is opened (made when it does not exist yet) and the child window active
// before stays active; after the read each goes back to what it was before:
// a window the operator had open stays open, one that was hidden hides
// again. An after-the-read call without a matching before changes nothing,
// so a read never closes a window the operator has open.
//
// User-interface thread only.

#include "app/WindowCommands.h"
#include "mainframe/ports/EditingViews.h"

#include <QPointer>

#include <array>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace orvia {

class CEditingWindows final : public IEditingViews
{
public:
    struct Host
    {
        // The operator's switches of the two windows (Window menu).
        const bool* sceneGraphShown = nullptr;
        const bool* timelineShown = nullptr;
        // The window's frame; null when it does not exist.
        std::function<QMdiSubWindow*(WindowKind)> frame;
        // Makes the window; false when it cannot be made.
        std::function<bool(WindowKind)> create;
        // The main window's child-window area (null: none).
        std::function<QMdiArea*()> area;
    };

    explicit CEditingWindows(Host host);

    // ---- IEditingViews ----
    void ShowEditingViews(bool show) override;

    // Reads in progress that opened the windows.
    int OpenDepth() const { return m_depth; }

private:
    struct Kept
    {
        WindowKind kind;
        const bool* switchedOn;
        bool existed = false;
        bool wasVisible = false;
    };

    void Open();
    void PutBack();

    Host m_host;
    std::array<Kept, 2> m_kept;
    int m_depth = 0;
};

} // namespace orvia
