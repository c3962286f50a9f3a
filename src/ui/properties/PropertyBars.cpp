#include "ui/properties/PropertyBars.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "templates3d/template/Template3D.h"
#include "objects2d/2DObjectPrimitive.h"
#include "ui/dialogs/2DObjectDialog.h"
#include "ui/properties/Object3DDialog.h"
#include "ui/properties/Template3DBarDialog.h"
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
    for (auto& entry : m_bars) {
        delete entry.second.templateBar.data();
        delete entry.second.objectDialog.data();
        delete entry.second.template3DBar.data();
        delete entry.second.object2DDialog.data();
    }
}

void CPropertyBars::CreateBars(CMfcglView& view, CTimelineDoc* document)
{
    static_cast<void>(document);  // the bars reach the document through their view
    ViewBars& bars = m_bars[&view];
    if (!bars.templateBar) {
        bars.templateBar = new CTemplateBarDialog(m_mainWindow);
        bars.templateBar->SetView(&view);
        bars.templateBar->SetOnClosed([this] { m_templatePropertiesShown = false; });
        bars.templateBar->hide();
    }
    if (!bars.objectDialog) {
        bars.objectDialog = new C3DObjectDialog(m_mainWindow);
        bars.objectDialog->SetView(&view);
        bars.objectDialog->hide();
    }
    if (!bars.object2DDialog) {
        bars.object2DDialog = new C2DObjectDialog(m_mainWindow);
        bars.object2DDialog->SetView(&view);
        bars.object2DDialog->hide();
    }
    if (!bars.template3DBar) {
        bars.template3DBar = new C3DTemplateBarDialog(m_mainWindow);
        bars.template3DBar->SetView(&view);
        bars.template3DBar->hide();
    }
}

CTemplateBarDialog* CPropertyBars::TemplateBar(const CMfcglView& view) const
{
    const auto at = m_bars.find(&view);
    return at == m_bars.end() ? nullptr : at->second.templateBar.data();
}

C3DObjectDialog* CPropertyBars::ObjectDialog(const CMfcglView& view) const
{
    const auto at = m_bars.find(&view);
    return at == m_bars.end() ? nullptr : at->second.objectDialog.data();
}

C2DObjectDialog* CPropertyBars::Object2DDialog(const CMfcglView& view) const
{
    const auto at = m_bars.find(&view);
    return at == m_bars.end() ? nullptr : at->second.object2DDialog.data();
}

C3DTemplateBarDialog* CPropertyBars::Template3DBar(const CMfcglView& view) const
{
    const auto at = m_bars.find(&view);
    return at == m_bars.end() ? nullptr : at->second.template3DBar.data();
}

QWidget* CPropertyBars::Window(const CMfcglView& view, EditingBar bar) const
{
    switch (bar) {
    case EditingBar::TemplateBar:
        return TemplateBar(view);
    case EditingBar::Object3DDialog:
        return ObjectDialog(view);
    case EditingBar::Template3DBar:
        return Template3DBar(view);
    case EditingBar::Object2DDialog:
        return Object2DDialog(view);
    }
    return nullptr;
}

bool CPropertyBars::IsBarShown(const CMfcglView& view, EditingBar bar) const
{
    const QWidget* window = Window(view, bar);
    return window && window->isVisible();
}

void CPropertyBars::HideBar(CMfcglView& view, EditingBar bar)
{
    if (bar == EditingBar::Object2DDialog) {
        if (C2DObjectDialog* dialog = Object2DDialog(view))
            dialog->HideDialog();
        return;
    }
    if (bar == EditingBar::Object3DDialog) {
        if (C3DObjectDialog* dialog = ObjectDialog(view))
            dialog->HideBar();
        return;
    }
    if (bar == EditingBar::Template3DBar) {
        if (C3DTemplateBarDialog* dialog = Template3DBar(view))
            dialog->HideBar();
        return;
    }
    if (bar != EditingBar::TemplateBar)
        return;
    if (CTemplateBarDialog* dialog = TemplateBar(view)) {
        dialog->HideBar();
        m_templatePropertiesShown = false;
    }
}

void CPropertyBars::ShowBar(CMfcglView& view, EditingBar bar)
{
    const bool hidden = m_interfaceHidden && m_interfaceHidden();
    if (bar == EditingBar::Object2DDialog) {
        if (C2DObjectDialog* dialog = Object2DDialog(view))
            dialog->ShowDialog(hidden);
        return;
    }
    if (bar == EditingBar::Object3DDialog) {
        if (C3DObjectDialog* dialog = ObjectDialog(view))
            dialog->ShowBar(hidden);
        return;
    }
    if (bar == EditingBar::Template3DBar) {
        if (C3DTemplateBarDialog* dialog = Template3DBar(view))
            dialog->ShowBar(hidden);
        return;
    }
    if (bar != EditingBar::TemplateBar)
        return;
    CTemplateBarDialog* dialog = TemplateBar(view);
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
    // The template under edit, else the node's own.
    C3DTemplate* shown = active ? active : dynamic_cast<C3DTemplate*>(node.GetPrimitive());
    if (C3DTemplateBarDialog* bar = Template3DBar(view))
        bar->SetTemplate(shown);
}

void CPropertyBars::SetDialogTarget(CMfcglView& view, EditingBar dialog, CPrimitive* primitive)
{
    if (dialog == EditingBar::Object2DDialog) {
        if (C2DObjectDialog* objectDialog = Object2DDialog(view))
            objectDialog->SetObject(dynamic_cast<C2DObjectPrimitive*>(primitive));
        return;
    }
    if (dialog == EditingBar::Template3DBar) {
        if (C3DTemplateBarDialog* bar = Template3DBar(view))
            bar->SetTemplate(dynamic_cast<C3DTemplate*>(primitive));
        return;
    }
    if (dialog != EditingBar::Object3DDialog)
        return;
    if (C3DObjectDialog* objectDialog = ObjectDialog(view))
        objectDialog->SetObject(primitive);
}

bool CPropertyBars::ShowsOnClick(EditingBar dialog) const
{
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame)
        return false;
    if (dialog == EditingBar::Template3DBar)
        return frame->Preferences().IsOn(orvia::PrefInt::Show3DTemplateDialog);
    if (dialog == EditingBar::Object2DDialog)
        return frame->Preferences().IsOn(orvia::PrefInt::Show2DObjectDialog);
    return dialog == EditingBar::Object3DDialog && frame->Preferences().IsOn(orvia::PrefInt::Show3DObjectDialog);
}

void CPropertyBars::SetAnimationFrameRate(double rate)
{
    // No animation dialog here to take the rate.
    static_cast<void>(rate);
}

void CPropertyBars::ShowTemplatePage()
{
    for (auto& entry : m_bars) {
        if (entry.second.templateBar && entry.second.templateBar->isVisible())
            entry.second.templateBar->DockAboveStatusBar();
        if (entry.second.objectDialog && entry.second.objectDialog->isVisible())
            entry.second.objectDialog->DockAboveStatusBar();
        if (entry.second.object2DDialog && entry.second.object2DDialog->isVisible())
            entry.second.object2DDialog->DockAboveStatusBar();
        if (entry.second.template3DBar && entry.second.template3DBar->isVisible())
            entry.second.template3DBar->DockAboveStatusBar();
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
    const auto at = m_bars.find(&view);
    if (at == m_bars.end())
        return;
    delete at->second.templateBar.data();
    delete at->second.objectDialog.data();
    delete at->second.template3DBar.data();
    delete at->second.object2DDialog.data();
    m_bars.erase(at);
}

bool CPropertyBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        ShowTemplatePage();
    return QObject::eventFilter(watched, event);
}

} // namespace orvia::ui
