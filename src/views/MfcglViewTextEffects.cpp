// CMfcglView: "Advanced Text Effects...": the effect dialog on the edited
// text window, else on the 3D template under edit, and the command's state:
// ticked while the window's characters animate and effects apply at its
// caret.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textfx/TextFXParams.h"
#include "text/window/Window2D.h"
#include "views/ports/TextEffectsDialog.h"

#include <cstring>

namespace {

constexpr const char* kEffectsAssetKind = "EFFECTS";
constexpr float kDefaultFramesPerSecond = 29.97f;

// The window kinds whose characters animate one by one: text, crawl, roll
// and type-on.
bool AnimatesCharacters(const CWindow2D& window)
{
    switch (window.GetWindowKind()) {
    case CWindow2D::kText:
    case CWindow2D::kCrawl:
    case CWindow2D::kRoll:
    case CWindow2D::kTypeOn:
        return true;
    default:
        return false;
    }
}

CWindow2D::TextFXBlock FreshBlock()
{
    TextFXParams fresh;
    fresh.Reset();
    CWindow2D::TextFXBlock block{};
    static_assert(sizeof fresh == block.size());
    std::memcpy(block.data(), &fresh, sizeof fresh);
    return block;
}

} // namespace

// "Advanced Text Effects...": the effect dialog for the edited text
// window, else the 3D template under edit (nothing without either),
// given the "EFFECTS" asset folder and the frame rate; after OK the
// transport state is refreshed and the view redrawn. Enabled while
// either is under edit outside restricted editing; ticked while the
// window's elements are animated and effects apply to its caret.
void CMfcglViewCommands::OnAdvancedTextEffects(CMfcglView& view)
{
    CPrimitive* target = view.GetActiveTextWindow(true);
    if (!target)
        target = view.GetActiveTemplate();
    orvia::views::ITextEffectsDialog* dialog = orvia::Service<orvia::views::ITextEffectsDialog>();
    if (!target || !dialog)
        return;
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const QString folder = frame ? frame->GetAssetDirectory(QString::fromLatin1(kEffectsAssetKind)) : QString();
    const float framesPerSecond = frame ? frame->GetFramesPerSecond() : kDefaultFramesPerSecond;
    // The dialog's template stepper walks the scene's text regions.
    view.CountTextRegions();
    if (!dialog->Run(*target, folder, framesPerSecond, view.GetCanvasCS().width, &view))
        return;
    // The effects may have lengthened the message: play buttons follow.
    view.UpdateTransportState();
    view.update();
}

void CMfcglViewCommands::OnUpdateAdvancedTextEffects(CMfcglView& view, orvia::cmd::CommandState& state)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(true));
    state.enabled = (window || view.GetActiveTemplate()) && !CNode::IsRestrictedEditing();
    state.checked = false;
    if (!window || !AnimatesCharacters(*window) || !window->UsesAdvancedEffects())
        return;
    CWindow2D::TextFXBlock first = FreshBlock();
    CWindow2D::TextFXBlock second = FreshBlock();
    state.checked = window->GetTextFXFor(&first, &second, window->GetEffectElement(), nullptr);
}
