// The 3D template's text animation kinds from its object menu: "&Static",
// "&Crawl", "&Roll" and "Type On" set the active template's edit mode; the
// 3D template bar, when it shows, shows the template again so that its
// controls follow the new kind. The item of the template's kind is ticked.
// The state of the template's "&Insert Row" and "D&elete Row" items.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "views/ports/PropertyBar.h"

namespace {

// The edit mode of a text animation command; -1 for another command.
int32_t TemplateModeOfCommand(uint32_t command)
{
    switch (command) {
    case orvia::cmd::ID_TEXT_ANIMATION_STATIC:
        return C3DTemplateEditor::kStatic;
    case orvia::cmd::ID_TEXT_ANIMATION_CRAWL:
        return C3DTemplateEditor::kCrawl;
    case orvia::cmd::ID_TEXT_ANIMATION_ROLL:
        return C3DTemplateEditor::kRoll;
    case orvia::cmd::ID_TEXT_ANIMATION_TYPE_ON:
        return C3DTemplateEditor::kTypeOn;
    default:
        return -1;
    }
}

} // namespace

void CMfcglViewCommands::OnTemplateEditMode(CMfcglView& view, uint32_t command)
{
    C3DTemplate* active = view.GetActiveTemplate();
    const int32_t mode = TemplateModeOfCommand(command);
    if (!active || mode < 0)
        return;
    active->SetAnimationMode(mode);
    using orvia::views::EditingBar;
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
        bars && bars->IsBarShown(view, EditingBar::Template3DBar)) {
        bars->SetDialogTarget(view, EditingBar::Template3DBar, active);
        bars->ShowBar(view, EditingBar::Template3DBar);
    }
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUpdateTemplateEditMode(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    const C3DTemplate* active = view.GetActiveTemplate();
    state.enabled = active != nullptr;
    state.checked = active && active->GetAnimationMode() == TemplateModeOfCommand(command);
}

// Insert Row while the template's row limit (when it has one) is not
// reached; Delete Row with any template, so that a full template can still
// lose a row from its menu.
void CMfcglViewCommands::OnUpdateTemplateRow(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    const C3DTemplate* active = view.GetActiveTemplate();
    state.enabled = active != nullptr;
    if (active && command == orvia::cmd::ID_TEMPLATE_INSERT_ROW) {
        const int32_t limit = active->GetMaxRows();
        state.enabled = limit < 1 || active->GetRowCount() < limit;
    }
}
