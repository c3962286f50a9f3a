#pragma once

// CMainMenuBar: the main window's menu bar, built from the command ids the
// window, the canvas document and the application answer:
//
//   File:   Open (ID_FILE_OPEN), Save (ID_FILE_SAVE), Save As (ID_FILE_SAVE_AS), Record Message
//           (ID_RECORD_MESSAGE), the still store's import and export (ID_IMPORT_FROM_STILL_STORE, ID_EXPORT_TO_STILL_STORE), the recent files (ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST, newest first), Exit
//           (ID_APP_EXIT);
//   Edit:   Undo (ID_EDIT_UNDO), Redo (ID_EDIT_REDO), the undo and redo lists (ID_UNDO_LIST,
//           ID_REDO_LIST), Copy (ID_EDIT_COPY), Paste (ID_EDIT_PASTE), Paste Special (ID_EDIT_PASTE_SPECIAL),
//           Paste in Place (ID_EDIT_PASTE_IN_PLACE), the selected clip's load options and its stop
//           (ID_ALWAYS_LOAD_CLIP, ID_DISPLAY_FIRST_FRAME_ON_LOAD, ID_DISPLAY_BLACK_ON_LOAD, ID_STOP_CLIP),
//           the shortcut keys (ID_SHORTCUT_KEYS);
//   Configuration (the Config menu): the hardware configuration (ID_CONFIGURE_HARDWARE), the global
//           GPIs (ID_GLOBAL_GPIS), the network transitions' settings (ID_NETWORK_SETTINGS), the outputs' default cut effects (ID_DEFAULT_EFFECT_SETUP), the
//           preferences (ID_MODIFY_PREFERENCES), the remote interface (ID_VL_CONFIGURATION), the
//           logging switch (ID_TOGGLE_EVENT_LOGGING, checked while logging) and the modal-dialog
//           suppressor (ID_TOGGLE_MODAL_SUPPRESSOR, checked while on);
//   Window: Full Screen (ID_FULL_SCREEN, checked while on), Timeline (ID_WINDOW_TIMELINE, checked
//           while shown), the macro shot box and the macro engine's second display
//           (ID_WINDOW_MACROS, ID_MACRO_SECOND_DISPLAY, checked while on, gone without the engine),
//           the HTML browser (ID_HTML_BROWSER_WINDOW, checked while it shows) and the open child
//           windows, numbered, the active one checked; choosing one activates it;
//   Help:   the information dialog (ID_MORE_INFO).
//
// Each menu is offered to the window as it opens, under its title (the
// plug-ins add their items then); an item whose command the window removes
// leaves its menu.
//
// A chosen item runs its command through the window's command handler, as
// a button or a key does, and only while the command is enabled; each menu
// brings its items' enabled states up to date as it opens, through the same
// check. The recent files are opened by their command (the application
// opens the file through its one open-by-name path).
//
// The recent-file items: "&1 " to "&9 " before the names of positions 1 to
// 9, "1&0 " before the tenth and "11 " on; a file in the current folder is
// shown by its name alone, any other by its path shortened to 30
// characters (CRecentFileList::DisplayName), its "&" doubled so that it
// shows. With no recent file a greyed "Recent File" item stands in the
// list's place.
//
// User-interface thread only.

#include <QMenuBar>
#include <QStringList>

#include <cstdint>
#include <functional>

class QMdiArea;
class QMenu;

class CMainMenuBar : public QMenuBar
{
public:
    struct Hooks
    {
        // Runs a command; true when handled.
        std::function<bool(uint32_t)> run;
        // Whether a command may run now (the buttons' and keys' check).
        std::function<bool(uint32_t)> enabled;
        // The recent files, newest first.
        std::function<QStringList()> recentFiles;
        // The check mark of a checkable item (global keyframes, full screen,
        // the logging switch, the suppressor).
        std::function<bool(uint32_t)> checked;
        // The tool tip of an item whose command is not built yet (the item's
        // text given); empty for a built one.
        std::function<QString(uint32_t, const QString&)> notBuiltTip;
        // Whether a command's item leaves its menu as the menu opens.
        std::function<bool(uint32_t)> removed;
        // A menu opens: it is offered under its title (the plug-ins' items).
        std::function<void(QMenu&, const QString&)> opening;
    };

    // The longest name a recent-file item shows.
    static constexpr int kMaxDisplayLength = 30;

    // `children`: the child-window area the Window menu lists (may be null).
    CMainMenuBar(Hooks hooks, QMdiArea* children, QWidget* parent);

    QMenu* FileMenu() const { return m_file; }
    QMenu* EditMenu() const { return m_edit; }
    QMenu* ConfigurationMenu() const { return m_configuration; }
    QMenu* WindowMenu() const { return m_window; }
    QMenu* HelpMenu() const { return m_help; }

    // The item text of recent file `position` (0 first) for `path`, shown
    // relative to `folder` (empty: as it stands).
    static QString RecentFileText(int position, const QString& path, const QString& folder);
    // Brings the menu's items up to date (as it does when it opens).
    void UpdateMenu(QMenu* menu);
    // Chooses the item of `command` in `menu` as the operator does: runs it
    // when it is enabled; false when it is not there or greyed.
    bool Choose(QMenu* menu, uint32_t command);

private:
    QMenu* AddMenu(const QString& title, const std::vector<std::pair<uint32_t, const char*>>& items);
    void FillRecentFiles();
    void FillWindows();
    void Run(uint32_t command);

    Hooks m_hooks;
    QMdiArea* m_children;
    QMenu* m_file = nullptr;
    QMenu* m_edit = nullptr;
    QMenu* m_configuration = nullptr;
    QMenu* m_window = nullptr;
    QMenu* m_help = nullptr;
    // The File menu's exit item: the recent files go before it.
    QAction* m_exit = nullptr;
    QList<QAction*> m_recentItems;
    QList<QAction*> m_windowItems;
};
