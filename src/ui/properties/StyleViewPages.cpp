// The properties view's page steps: the text edit page, the style pages'
// key, the playout mode's greying, the playout page as the current style, and
// the edit commands of the window.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/ports/AutomationClients.h"
#include "ui/ports/PluginPropertyPages.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/PlayoutPageStyle.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/TextEditPageHost.h"

#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"

#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>

namespace {

// The key that steps through the style pages (Ctrl+F6 steps windows).
constexpr Qt::Key kStyleViewStylePagesKey = Qt::Key_F6;

} // namespace

void CStyleView::InstallPageKeys()
{
    auto* step = new QShortcut(QKeySequence(kStyleViewStylePagesKey), this);
    step->setContext(Qt::WidgetWithChildrenShortcut);
    connect(step, &QShortcut::activated, this, [this] { ToggleStylePages(); });
}

void CStyleView::ActivateTextEditPage(bool returnToBevel)
{
    CTextEditPageHost* page = m_pages->TextEditPage();
    if (!page)
        return;
    ActivatePage(CPropertiesWindow::kTextEditPageId);
    if (IsPageActive(CPropertiesWindow::kTextEditPageId))
        page->SetReturnFlag(returnToBevel);
}

void CStyleView::ToggleStylePages()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    QWidget* active = Sheet()->currentWidget();
    CTextEditPageHost* textEdit = m_pages->TextEditPage();
    if (active && active == m_pages->FontStylePage()) {
        Sheet()->SetActivePage(m_pages->FontEffectsPage());
    } else if (active && active != textEdit) {
        if (active == m_pages->BevelPage())
            Sheet()->SetActivePage(textEdit);
    } else if (textEdit && active == textEdit) {
        if (textEdit->GetReturnFlag())
            Sheet()->SetActivePage(m_pages->BevelPage());
        textEdit->SetReturnFlag(false);
    }
    SizeToActivePage();
}

bool CStyleView::HasAutomationClient()
{
    auto* clients = orvia::Service<orvia::ui::IAutomationClients>();
    return clients && !clients->ClientSinks().empty();
}

bool CStyleView::SetPlayoutMode(bool on)
{
    CPlayoutPropPg* playout = m_pages->PlayoutPage();
    if (!playout)
        return false;
    m_playoutMode = on;
    if (on && !HasAutomationClient())
        Sheet()->SetActivePage(playout);
    QWidget* plugin = m_pages->PluginPage() ? m_pages->PluginPage()->GetPageWidget() : nullptr;
    for (int index = 0; index < Sheet()->count(); ++index) {
        QWidget* page = Sheet()->widget(index);
        if (page != playout && page != plugin)
            Sheet()->EnablePage(page, !on);
    }
    if (!on)
        UpdatePages(false, nullptr);
    return true;
}

orvia::ICurrentStyle* CStyleView::GetCurrentStyle()
{
    return m_currentStyle.get();
}

bool CStyleView::OnEditCommand(uint32_t command)
{
    bool enabled = false;
    if (!EditCommandState(command, enabled))
        return false;
    CEffectsStylePage* page = m_pages->FontEffectsPage();
    if (!page || !enabled)
        return true;
    if (command == orvia::cmd::ID_EDIT_CUT)
        page->CutButton()->click();
    else if (command == orvia::cmd::ID_EDIT_COPY)
        page->CopyButton()->click();
    else
        page->PasteButton()->click();
    return true;
}

bool CStyleView::EditCommandState(uint32_t command, bool& enabled) const
{
    if (command != orvia::cmd::ID_EDIT_CUT && command != orvia::cmd::ID_EDIT_COPY &&
        command != orvia::cmd::ID_EDIT_PASTE)
        return false;
    const CEffectsStylePage* page = m_pages->FontEffectsPage();
    const QPushButton* button = !page ? nullptr
                                : command == orvia::cmd::ID_EDIT_CUT  ? page->CutButton()
                                : command == orvia::cmd::ID_EDIT_COPY ? page->CopyButton()
                                                                      : page->PasteButton();
    enabled = button && button->isEnabled();
    return true;
}
