#include "ui/properties/PropertyBars.h"

#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"

#include <QEvent>
#include <QWidget>

namespace orvia::ui {

using orvia::views::EditingBar;

CPropertyBars::CPropertyBars(QWidget* mainWindow, std::function<bool()> interfaceHidden)
    : m_mainWindow(mainWindow), m_interfaceHidden(std::move(interfaceHidden))
{
    // The bars follow the main window's status bar when it moves or resizes.
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);
}

CPropertyBars::~CPropertyBars()
{
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    for (auto& entry : m_templateBars)
        delete entry.second.data();
}

void CPropertyBars::CreateBars(CMfcglView& view, CTimelineDoc* document)
{
    static_cast<void>(document);  // the bar reaches the document through its view
    auto& bar = m_templateBars[&view];
    if (bar)
        return;
    bar = new CTemplateBarDialog(m_mainWindow);
    bar->SetView(&view);
    bar->SetOnClosed([this] { m_templatePropertiesShown = false; });
    bar->hide();
}

CTemplateBarDialog* CPropertyBars::TemplateBar(const CMfcglView& view) const
{
    const auto at = m_templateBars.find(&view);
    return at == m_templateBars.end() ? nullptr : at->second.data();
}

bool CPropertyBars::IsBarShown(const CMfcglView& view, EditingBar bar) const
{
    if (bar != EditingBar::TemplateBar)
        return false;
    const CTemplateBarDialog* dialog = TemplateBar(view);
    return dialog && dialog->isVisible();
}

void CPropertyBars::HideBar(CMfcglView& view, EditingBar bar)
{
    if (bar != EditingBar::TemplateBar)
        return;
    if (CTemplateBarDialog* dialog = TemplateBar(view)) {
        dialog->HideBar();
        m_templatePropertiesShown = false;
    }
}

void CPropertyBars::ShowBar(CMfcglView& view, EditingBar bar)
{
    if (bar != EditingBar::TemplateBar)
        return;
    CTemplateBarDialog* dialog = TemplateBar(view);
    const bool hidden = m_interfaceHidden && m_interfaceHidden();
    if (!dialog || hidden)
        return;
    m_templatePropertiesShown = true;
    // A bar coming up shows the field under the caret as it is now; the
    // view's refresh shows the bar again, which then only shows it.
    if (!dialog->isVisible() && !m_loadingShownBar) {
        m_loadingShownBar = true;
        view.OnRefreshTemplateBar(false);
        m_loadingShownBar = false;
    }
    dialog->ShowBar(false);
    dialog->update();
}

void CPropertyBars::RefreshTemplateBar(CMfcglView& view)
{
    if (TemplateBar(view))
        view.OnRefreshTemplateBar(false);
}

void CPropertyBars::LoadTemplateRecord(CMfcglView& view, const tagTemplate0& record, int32_t horizontal,
                                       bool pageCentre)
{
    if (CTemplateBarDialog* dialog = TemplateBar(view))
        dialog->LoadRecord(record, horizontal, pageCentre);
}

void CPropertyBars::SetTemplateBarTarget(CMfcglView& view, CNode& window)
{
    // The bar shows the field under the caret of its new window.
    auto* target = dynamic_cast<CWindow2D*>(window.GetPrimitive());
    if (target && TemplateBar(view))
        view.RefreshTemplateBar(target);
}

void CPropertyBars::Set3DTemplateBarTarget(CMfcglView& view, CNode& node, C3DTemplate* active)
{
    // No 3D template bar here: nothing shows the template.
    static_cast<void>(view);
    static_cast<void>(node);
    static_cast<void>(active);
}

void CPropertyBars::SetDialogTarget(CMfcglView& view, EditingBar dialog, CPrimitive* primitive)
{
    // Only the 2D template bar has a window here, and it follows the
    // view's text window rather than a primitive.
    static_cast<void>(view);
    static_cast<void>(dialog);
    static_cast<void>(primitive);
}

bool CPropertyBars::ShowsOnClick(EditingBar dialog) const
{
    static_cast<void>(dialog);
    return false;
}

void CPropertyBars::SetAnimationFrameRate(double rate)
{
    // No animation dialog here to take the rate.
    static_cast<void>(rate);
}

void CPropertyBars::ShowTemplatePage()
{
    for (auto& entry : m_templateBars) {
        if (entry.second && entry.second->isVisible())
            entry.second->DockAboveStatusBar();
    }
}

void CPropertyBars::ClearTemplateBarLinks(CMfcglView& view, bool updates)
{
    if (CTemplateBarDialog* dialog = TemplateBar(view))
        dialog->ClearLinks(updates);
}

void CPropertyBars::RefreshPages(CTimelineDoc* document, CSceneGraph* scene)
{
    // The bars here have no animation, message or masks pages to read.
    static_cast<void>(document);
    static_cast<void>(scene);
}

bool CPropertyBars::GetFieldDefinition(CMfcglView& view, tagTemplate0* field)
{
    CTemplateBarDialog* dialog = TemplateBar(view);
    return dialog && dialog->GetFieldSettings(field);
}

void CPropertyBars::DetachView(const CMfcglView& view)
{
    const auto at = m_templateBars.find(&view);
    if (at == m_templateBars.end())
        return;
    delete at->second.data();
    m_templateBars.erase(at);
}

bool CPropertyBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        ShowTemplatePage();
    return QObject::eventFilter(watched, event);
}

} // namespace orvia::ui
