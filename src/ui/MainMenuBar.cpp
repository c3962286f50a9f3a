#include "ui/MainMenuBar.h"

#include "document/RecentFileList.h"
#include "document/commands/CommandIds.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

using MenuItems = std::vector<std::pair<uint32_t, const char*>>;

// The number before a numbered item: "&1 " to "&9 ", "1&0 ", then "11 " on.
QString NumberPrefix(int number)
{
    if (number < 10)
        return QStringLiteral("&%1 ").arg(number);
    if (number == 10)
        return QStringLiteral("1&0 ");
    return QStringLiteral("%1 ").arg(number);
}

} // namespace

CMainMenuBar::CMainMenuBar(Hooks hooks, QMdiArea* children, QWidget* parent)
    : QMenuBar(parent), m_hooks(std::move(hooks)), m_children(children)
{
    m_file = AddMenu(QStringLiteral("&File"), {{orvia::cmd::ID_FILE_NEW, "&New"},
                                               {orvia::cmd::ID_NEW_CANVAS, "New &Canvas"},
                                               {orvia::cmd::ID_FILE_OPEN, "&Open..."},
                                               {0, nullptr},
                                               {orvia::cmd::ID_FILE_SAVE, "&Save"},
                                               {orvia::cmd::ID_FILE_SAVE_AS, "Save &As..."},
                                               {orvia::cmd::ID_RECORD_MESSAGE, "&Record Message"},
                                               {orvia::cmd::ID_DOCUMENT_INFO, "Message Info..."},
                                               {0, nullptr},
                                               {orvia::cmd::ID_EXPORT_NODES, "Export &Nodes..."},
                                               {orvia::cmd::ID_IMPORT_NODES, "Import N&odes..."},
                                               {0, nullptr},
                                               {orvia::cmd::ID_EXPORT_TO_CLIP_SERVER, "&Export to Clip Server"},
                                               {orvia::cmd::ID_IMPORT_FROM_CLIP_SERVER, "I&mport from Clip Server"},
                                               {orvia::cmd::ID_IMPORT_FROM_STILL_STORE, "Import from &Still Store"},
                                               {orvia::cmd::ID_EXPORT_TO_STILL_STORE, "Export to S&till Store"},
                                               {orvia::cmd::ID_EXPORT_TO_LEGACY_CG, "Export &To Varanox!"},
                                               {orvia::cmd::ID_IMPORT_LEGACY_MESSAGE, "Import from &Varanox!"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_APP_EXIT, "E&xit"}});
    m_exit = m_file->actions().constLast();
    for (QAction* action : m_file->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_EXPORT_NODES)
            action->setStatusTip(QStringLiteral("Export Nodes for Import in another Message"));
        else if (action->data().toUInt() == orvia::cmd::ID_IMPORT_NODES)
            action->setStatusTip(QStringLiteral("Import Node Objects into scene"));
    }
    m_edit = AddMenu(QStringLiteral("&Edit"), {{orvia::cmd::ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
                                               {orvia::cmd::ID_EDIT_REDO, "&Redo\tCtrl+Y"},
                                               {orvia::cmd::ID_UNDO_LIST, "Undo &List..."},
                                               {orvia::cmd::ID_REDO_LIST, "Redo L&ist..."},
                                               {0, nullptr},
                                               {orvia::cmd::ID_EDIT_CUT, "Cu&t"},
                                               {orvia::cmd::ID_EDIT_COPY, "&Copy"},
                                               {orvia::cmd::ID_EDIT_PASTE, "&Paste"},
                                               {orvia::cmd::ID_EDIT_PASTE_SPECIAL, "Paste &Special..."},
                                               {orvia::cmd::ID_EDIT_PASTE_IN_PLACE, "Paste in Pl&ace"},
                                               {orvia::cmd::ID_EDIT_DELETE, "&Delete"},
                                               {orvia::cmd::ID_DELETE_OBJECTS, "Delete &Objects"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_DISABLE_INTERFACE_FIELDS, "Disable VL Fields\tAlt+U"},
                                               {orvia::cmd::ID_DISABLE_DBLINK_FIELDS, "Disable DBLink Fields"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_GROUP, "&Group"},
                                               {orvia::cmd::ID_UNGROUP, "U&ngroup"},
                                               {orvia::cmd::ID_ERASE, "&Erase..."},
                                               {0, nullptr},
                                               {orvia::cmd::ID_REVERSE_KEY_FRAMES, "&Reverse Keyframes"},
                                               {orvia::cmd::ID_KEYFRAME_ALL, "Keyframe &All"},
                                               {orvia::cmd::ID_KEYFRAME_SELECTED, "Keyframe S&elected"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_ALWAYS_LOAD_CLIP, "Always Load Clip"},
                                               {orvia::cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD, "Display First Frame On Load"},
                                               {orvia::cmd::ID_DISPLAY_BLACK_ON_LOAD, "Display Black On Load"},
                                               {orvia::cmd::ID_STOP_CLIP, "Stop Clip"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_EDIT_FIND, "&Find / Replace...\tCtrl+H"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_GLOBAL_KEYFRAMES, "&Global Keyframes"},
                                               {orvia::cmd::ID_SHORTCUT_KEYS, "Setup Shortcut &Keys..."}});
    m_configuration = AddMenu(QStringLiteral("&Configuration"),
                              {{orvia::cmd::ID_CONFIGURE_HARDWARE, "Har&dware"},
                               {orvia::cmd::ID_GLOBAL_GPIS, "&Global GPIs"},
                               {orvia::cmd::ID_CLIP_SERVER_INTERFACE, "&Clip Server Interface"},
                               {orvia::cmd::ID_STILL_STORE_INTERFACE, "&Still Store Interface"},
                               {orvia::cmd::ID_SELECT_DATABASE, "Select/create data&base"},
                               {orvia::cmd::ID_NETWORK_SETTINGS, "&Network Settings"},
                               {orvia::cmd::ID_DEFAULT_EFFECT_SETUP, "Default &Effect"},
                               {orvia::cmd::ID_SAFE_TITLE_ADJUST, "&Safe Title Adjust"},
                               {0, nullptr},
                               {orvia::cmd::ID_MODIFY_PREFERENCES, "&Preferences"},
                               {orvia::cmd::ID_VL_CONFIGURATION, "&Vexlan"},
                               {orvia::cmd::ID_CANVAS_RESOLUTION, "&Canvas Resolution"},
                               {0, nullptr},
                               {orvia::cmd::ID_SAVE_USER_PROFILE, "Save User Pro&file..."},
                               {orvia::cmd::ID_LOAD_USER_PROFILE, "L&oad User Profile..."},
                               {0, nullptr},
                               {orvia::cmd::ID_TOGGLE_EVENT_LOGGING, "Toggle Event &Logging"},
                               {orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR, "Toggle &Suppression of Modal Dialogs"}});
    m_window = AddMenu(QStringLiteral("&Window"), {{orvia::cmd::ID_FULL_SCREEN, "&Full Screen"},
                                                   {orvia::cmd::ID_WINDOW_TIMELINE, "&Timeline"},
                                                   {orvia::cmd::ID_WINDOW_SCENE_GRAPH, "Scene &Graph"},
                                                   {orvia::cmd::ID_WINDOW_SCENE_TREE, "Scene T&ree"},
                                                   {orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH, "&Key Frame"},
                                                   {orvia::cmd::ID_WINDOW_BROWSERS, "&Browsers"},
                                                   {orvia::cmd::ID_NEW_BROWSER, "&New Browser"},
                                                   {orvia::cmd::ID_WINDOW_CANVASES, "&Canvases"},
                                                   {orvia::cmd::ID_WINDOW_SD_MIXER, "SD &Mixer"},
                                                   {orvia::cmd::ID_NEW_PLAYLIST, "New &Playlist"},
                                                   {orvia::cmd::ID_TEMPLATE_UPDATE, "T&emplate Update\tAlt+T"},
                                                   {orvia::cmd::ID_WINDOW_MACROS, "&Macros"},
                                                   {orvia::cmd::ID_MACRO_SECOND_DISPLAY, "Macro &Display"},
                                                   {orvia::cmd::ID_MACROS_ENABLED, "Macros &Enabled"},
                                                   {orvia::cmd::ID_HTML_BROWSER_WINDOW, "&HTML Browser"},
                                                   {orvia::cmd::ID_WINDOW_CONDITIONAL_TRANSITIONS,
                                                    "&Conditional Transitions..."},
                                                   {orvia::cmd::ID_TRANSITION_PICKER, "Transition &Picker"},
                                                   {orvia::cmd::ID_FALLBACK_TRANSITION, "Fallback Tra&nsition"},
                                                   {orvia::cmd::ID_MULTIFX_CONTROL, "MultiFX &Control"},
                                                   {0, nullptr},
                                                   {orvia::cmd::ID_RESET_WINDOW_LAYOUT, "Reset Window &Layout"}});
    m_help = AddMenu(QStringLiteral("&Help"), {{orvia::cmd::ID_HELP_FINDER, "&Help Topics"},
                                               {orvia::cmd::ID_RESET_KEYBOARD, "&Keyboard Reset"},
                                               {0, nullptr},
                                               {orvia::cmd::ID_MORE_INFO, "&Information..."},
                                               {orvia::cmd::ID_APP_ABOUT, "&About Orvia..."}});
    for (QMenu* menu : {m_edit, m_configuration, m_window}) {
        for (QAction* action : menu->actions()) {
            const uint32_t command = action->data().toUInt();
            action->setCheckable(command == orvia::cmd::ID_GLOBAL_KEYFRAMES || command == orvia::cmd::ID_FULL_SCREEN
                                 || command == orvia::cmd::ID_WINDOW_TIMELINE
                                 || command == orvia::cmd::ID_WINDOW_SCENE_GRAPH
                                 || command == orvia::cmd::ID_WINDOW_SCENE_TREE
                                 || command == orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH
                                 || command == orvia::cmd::ID_WINDOW_BROWSERS
                                 || command == orvia::cmd::ID_WINDOW_CANVASES
                                 || command == orvia::cmd::ID_TOGGLE_EVENT_LOGGING
                                 || command == orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR
                                 || command == orvia::cmd::ID_WINDOW_MACROS
                                 || command == orvia::cmd::ID_MACRO_SECOND_DISPLAY
                                 || command == orvia::cmd::ID_MACROS_ENABLED
                                 || command == orvia::cmd::ID_HTML_BROWSER_WINDOW);
        }
    }
    FillRecentFiles();
}

QMenu* CMainMenuBar::AddMenu(const QString& title, const MenuItems& items)
{
    QMenu* menu = addMenu(title);
    for (const auto& [command, text] : items) {
        if (command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        const uint32_t id = command;
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    return menu;
}

QString CMainMenuBar::RecentFileText(int position, const QString& path, const QString& folder)
{
    QString name = CRecentFileList::DisplayName(path, folder, kMaxDisplayLength);
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return NumberPrefix(position + 1) + name;
}

void CMainMenuBar::FillRecentFiles()
{
    for (QAction* item : std::as_const(m_recentItems)) {
        m_file->removeAction(item);
        delete item;
    }
    m_recentItems.clear();
    const QStringList files = m_hooks.recentFiles ? m_hooks.recentFiles() : QStringList();
    const QString folder = QDir::currentPath();
    const int count = static_cast<int>(
        std::min<qsizetype>(files.size(), orvia::cmd::ID_FILE_MRU_LAST - orvia::cmd::ID_FILE_MRU_FIRST + 1));
    // The recent files go between the separator above them and Exit.
    QList<QAction*> made;
    for (int position = 0; position < count; ++position) {
        auto* item = new QAction(RecentFileText(position, files.at(position), folder), m_file);
        const uint32_t command = orvia::cmd::ID_FILE_MRU_FIRST + static_cast<uint32_t>(position);
        item->setData(command);
        connect(item, &QAction::triggered, this, [this, command] { Run(command); });
        made.push_back(item);
    }
    if (made.isEmpty()) {
        auto* none = new QAction(QStringLiteral("Recent File"), m_file);
        none->setEnabled(false);
        made.push_back(none);
    }
    made.push_back(new QAction(m_file));
    made.back()->setSeparator(true);
    m_file->insertActions(m_exit, made);
    m_recentItems = made;
}

void CMainMenuBar::FillWindows()
{
    for (QAction* item : std::as_const(m_windowItems)) {
        m_window->removeAction(item);
        delete item;
    }
    m_windowItems.clear();
    if (!m_children)
        return;
    QList<QAction*> made;
    QMdiSubWindow* active = m_children->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* child : m_children->subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isVisible())
            continue;
        if (made.isEmpty()) {
            made.push_back(new QAction(m_window));
            made.back()->setSeparator(true);
        }
        QString title = child->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(NumberPrefix(++number) + title, m_window);
        item->setCheckable(true);
        item->setChecked(child == active);
        QMdiArea* area = m_children;
        QPointer<QMdiSubWindow> target(child);
        connect(item, &QAction::triggered, this, [area, target] {
            if (target)
                area->setActiveSubWindow(target);
        });
        made.push_back(item);
    }
    m_window->addActions(made);
    m_windowItems = made;
}

void CMainMenuBar::UpdateMenu(QMenu* menu)
{
    if (menu == m_file)
        FillRecentFiles();
    if (menu == m_window)
        FillWindows();
    if (m_hooks.opening)
        m_hooks.opening(*menu, menu->title());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->data().isValid())
            continue;
        const uint32_t command = action->data().toUInt();
        if (m_hooks.removed && m_hooks.removed(command)) {
            menu->removeAction(action);
            continue;
        }
        action->setEnabled(!m_hooks.enabled || m_hooks.enabled(command));
        if (m_hooks.notBuiltTip) {
            const QString tip = m_hooks.notBuiltTip(command, action->text());
            action->setToolTip(tip);
            if (!tip.isEmpty())
                menu->setToolTipsVisible(true);
        }
        if (action->isCheckable())
            action->setChecked(m_hooks.checked && m_hooks.checked(command));
    }
}

bool CMainMenuBar::Choose(QMenu* menu, uint32_t command)
{
    UpdateMenu(menu);
    for (QAction* action : menu->actions()) {
        if (action->data().isValid() && action->data().toUInt() == command && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void CMainMenuBar::Run(uint32_t command)
{
    // A command greyed since its menu opened runs nothing.
    if (m_hooks.enabled && !m_hooks.enabled(command))
        return;
    if (m_hooks.run)
        m_hooks.run(command);
}
