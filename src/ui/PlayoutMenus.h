#pragma once

// CPlayoutMenus: the main window's menu bar in play-out mode. Entering, the
// pop-ups after File that an operator on air does not need leave the bar
// (Edit, and View and Tools where the bar has them), and Configuration is
// reduced to "&Preferences", "Save User Pro&file..." and "L&oad User
// Profile...". Leaving puts every pop-up back at its place and refills
// Configuration with its own items in their order (separators included).
// The pop-ups and items are kept alive while they are off the bar.
//
// User-interface thread only.

#include <QPointer>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace orvia::ui {

class CPlayoutMenus
{
public:
    CPlayoutMenus() = default;
    ~CPlayoutMenus();
    CPlayoutMenus(const CPlayoutMenus&) = delete;
    CPlayoutMenus& operator=(const CPlayoutMenus&) = delete;

    // `edit` and `configuration` are pop-ups of `bar`; `view` and `tools`
    // may be null. Entering twice, or leaving without entering, changes
    // nothing.
    void Enter(QMenuBar& bar, QMenu* edit, QMenu* view, QMenu& configuration, QMenu* tools);
    void Leave(QMenuBar& bar, QMenu& configuration);
    bool IsEntered() const { return m_entered; }

private:
    struct RemovedPopup
    {
        QPointer<QAction> action;
        int position = 0;
    };
    std::vector<RemovedPopup> m_removed;
    std::vector<QPointer<QAction>> m_configurationItems;
    std::vector<QAction*> m_playoutItems;
    bool m_entered = false;
};

} // namespace orvia::ui
