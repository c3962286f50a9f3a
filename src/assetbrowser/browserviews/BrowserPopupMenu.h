#pragma once

// CBrowserPopupMenu: the "Update Record Popup" of a browser view: "&Edit...",
// "&Delete" and "Update", to which each kind adds its own entries. Every
// entry carries its command id; the view runs the command picked.

#include <QMenu>

#include <cstdint>

namespace orvia::assetbrowser {

class CBrowserPopupMenu : public QMenu
{
public:
    explicit CBrowserPopupMenu(QWidget* parent = nullptr);
    // A menu of `title` without the record entries (the kinds' own menus).
    CBrowserPopupMenu(const QString& title, QWidget* parent);

    QAction* AddCommand(uint32_t id, const QString& text);
    // The entry of a command; null when the menu has none.
    QAction* Command(uint32_t id) const;
    // Several records selected: the commands that act on one record
    // (Edit, Update, Update Thumbnail) and the entries at positions 3 to 7
    // are greyed.
    void SetSeveralSelected(bool several);
    // The command of an entry (0 for none).
    static uint32_t CommandOf(const QAction* action);

private:
    static constexpr int kFirstKindEntry = 3;
    static constexpr int kLastGreyedEntry = 7;
};

} // namespace orvia::assetbrowser
