#include "ui/PlayoutMenus.h"

#include "document/commands/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace orvia::ui {

namespace {

struct PlayoutMenuItem
{
    uint32_t command;
    const char* text;
};

constexpr PlayoutMenuItem kPlayoutConfigurationItems[] = {
    {orvia::cmd::ID_MODIFY_PREFERENCES, "&Preferences"},
    {orvia::cmd::ID_SAVE_USER_PROFILE, "Save User Pro&file..."},
    {orvia::cmd::ID_LOAD_USER_PROFILE, "L&oad User Profile..."},
};

} // namespace

// A pop-up off the bar stays owned by its menu, the items by theirs.
CPlayoutMenus::~CPlayoutMenus() = default;

void CPlayoutMenus::Enter(QMenuBar& bar, QMenu* edit, QMenu* view, QMenu& configuration, QMenu* tools)
{
    if (m_entered)
        return;
    m_entered = true;
    m_configurationItems.clear();
    for (QAction* item : configuration.actions()) {
        m_configurationItems.emplace_back(item);
        configuration.removeAction(item);
    }
    if (m_playoutItems.empty()) {
        for (const PlayoutMenuItem& item : kPlayoutConfigurationItems) {
            QAction* action = new QAction(QString::fromLatin1(item.text), &configuration);
            action->setData(item.command);
            m_playoutItems.push_back(action);
        }
    }
    for (QAction* action : m_playoutItems)
        configuration.addAction(action);
    // Removed last first, so that each remembered position is the one the
    // pop-up goes back to once those before it are back.
    m_removed.clear();
    const QList<QAction*> top = bar.actions();
    for (QMenu* popup : {edit, view, tools}) {
        if (!popup)
            continue;
        const int position = static_cast<int>(top.indexOf(popup->menuAction()));
        if (position >= 0)
            m_removed.push_back({popup->menuAction(), position});
    }
    std::sort(m_removed.begin(), m_removed.end(),
              [](const RemovedPopup& a, const RemovedPopup& b) { return a.position < b.position; });
    for (const RemovedPopup& removed : m_removed)
        bar.removeAction(removed.action);
}

void CPlayoutMenus::Leave(QMenuBar& bar, QMenu& configuration)
{
    if (!m_entered)
        return;
    m_entered = false;
    for (QAction* action : m_playoutItems)
        configuration.removeAction(action);
    for (const QPointer<QAction>& item : m_configurationItems) {
        if (item)
            configuration.addAction(item);
    }
    m_configurationItems.clear();
    for (const RemovedPopup& removed : m_removed) {
        if (!removed.action)
            continue;
        const QList<QAction*> top = bar.actions();
        QAction* before = removed.position < top.size() ? top.at(removed.position) : nullptr;
        bar.insertAction(before, removed.action);
    }
    m_removed.clear();
}

} // namespace orvia::ui
