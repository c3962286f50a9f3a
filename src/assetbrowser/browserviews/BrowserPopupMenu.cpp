#include "assetbrowser/browserviews/BrowserPopupMenu.h"

#include "document/commands/CommandIds.h"

namespace orvia::assetbrowser {

CBrowserPopupMenu::CBrowserPopupMenu(QWidget* parent)
    : QMenu(QStringLiteral("Update Record Popup"), parent)
{
    AddCommand(cmd::ID_BROWSER_EDIT_RECORD, QStringLiteral("&Edit..."));
    AddCommand(cmd::ID_BROWSER_DELETE_RECORD, QStringLiteral("&Delete"));
    AddCommand(cmd::ID_BROWSER_UPDATE_RECORD, QStringLiteral("Update"));
}

CBrowserPopupMenu::CBrowserPopupMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
}

QAction* CBrowserPopupMenu::AddCommand(uint32_t id, const QString& text)
{
    QAction* action = addAction(text);
    action->setData(id);
    return action;
}

QAction* CBrowserPopupMenu::Command(uint32_t id) const
{
    for (QAction* action : actions()) {
        if (CommandOf(action) == id)
            return action;
    }
    return nullptr;
}

uint32_t CBrowserPopupMenu::CommandOf(const QAction* action)
{
    return action ? action->data().toUInt() : 0;
}

void CBrowserPopupMenu::SetSeveralSelected(bool several)
{
    for (uint32_t id : {cmd::ID_BROWSER_EDIT_RECORD, cmd::ID_BROWSER_UPDATE_RECORD, cmd::ID_BROWSER_UPDATE_THUMBNAIL}) {
        if (QAction* action = Command(id))
            action->setEnabled(!several);
    }
    const QList<QAction*> entries = actions();
    for (int position = kFirstKindEntry; position <= kLastGreyedEntry && position < entries.size(); ++position)
        entries[position]->setEnabled(!several);
}

} // namespace orvia::assetbrowser
