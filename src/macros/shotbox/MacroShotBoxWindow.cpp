#include "macros/shotbox/MacroShotBoxWindow.h"

#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/MacroShotBoxFrame.h"
#include "macros/shotbox/MacroShotBoxState.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/services/ServiceSlot.h"

#include <QMdiArea>

namespace orvia::macros {

CMacroShotBoxWindow::CMacroShotBoxWindow(CMacroHost& host) : m_host(host) {}

CMacroShotBoxWindow::~CMacroShotBoxWindow()
{
    DestroyShotBox();
}

void CMacroShotBoxWindow::SetFrameArea(QMdiArea* area)
{
    m_area = area;
}

CMacroShotBox* CMacroShotBoxWindow::ShotBox() const
{
    return m_frame ? dynamic_cast<CMacroShotBox*>(m_frame->widget()) : nullptr;
}

int32_t CMacroShotBoxWindow::CreateShotBox()
{
    if (ShotBox())
        return kMacroOk;
    auto* frame = new CMacroShotBoxFrame;
    auto* shotBox = new CMacroShotBox(frame);
    frame->setWidget(shotBox);
    if (m_area)
        m_area->addSubWindow(frame);
    frame->hide();
    m_frame = frame;
    if (Service<CMacroShotBox>() != shotBox) {
        // Another shot box is the program's already.
        DestroyShotBox();
        return kMacroOutOfMemory;
    }
    // Where the operator left it; the form's size the first time.
    RestoreShotBoxState();
    if (!shotBox->PlaceFrame(true))
        frame->resize(frame->sizeHint().expandedTo(QSize(CMacroShotBox::kDesignWidth, CMacroShotBox::kDesignHeight)));
    if (CMacroDocTemplate* documents = Service<CMacroDocTemplate>()) {
        for (CScriptEditorDoc* document : documents->Documents())
            shotBox->Library().AddDocument(document);
    }
    return kMacroOk;
}

void CMacroShotBoxWindow::DestroyShotBox()
{
    delete m_frame.data();
    m_frame = nullptr;
}

bool CMacroShotBoxWindow::IsMacroEngineAvailable() const
{
    return m_host.ScriptSite() != nullptr;
}

bool CMacroShotBoxWindow::IsShotBoxShown() const
{
    return m_frame && m_frame->isVisible();
}

void CMacroShotBoxWindow::ShowShotBox(bool show)
{
    if (!m_host.ScriptSite() || !m_host.AreMacrosEnabled())
        return;
    if (!ShotBox() && (!show || CreateShotBox() != kMacroOk))
        return;
    ShotBox()->ActivateShotBoxFrame(show);
}

bool CMacroShotBoxWindow::AreMacrosEnabled() const
{
    return m_host.AreMacrosEnabled();
}

bool CMacroShotBoxWindow::MayCloseProgram()
{
    if (!QueryCloseMacros())
        return false;
    if (CMacroDocTemplate* documents = Service<CMacroDocTemplate>()) {
        for (CScriptEditorDoc* document : documents->Documents()) {
            // The shot box's edits go into the text before the question.
            document->SyncIfStale();
            if (!document->SaveModified())
                return false;
        }
    }
    SaveShotBoxState(true);
    return true;
}

void CMacroShotBoxWindow::SaveShotBoxLayout()
{
    SaveShotBoxState(m_host.IsClosing());
}

void CMacroShotBoxWindow::ReloadShotBoxLayout()
{
    // As the layout restore of a profile asks: both parameters 1.
    if (CMacroShotBox* shotBox = ShotBox())
        shotBox->OnReloadLayout(1, 1);
}

void CMacroShotBoxWindow::SetMacrosEnabled(bool on)
{
    m_host.SetMacrosEnabled(on);
}

} // namespace orvia::macros
