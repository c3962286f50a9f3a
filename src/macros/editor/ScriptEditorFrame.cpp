#include "macros/editor/ScriptEditorFrame.h"

#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/library/MacroCatalogueCalls.h"
#include "macros/state/MacroHost.h"
#include "platform/services/ServiceSlot.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace orvia::macros {

CScriptEditorFrame::CScriptEditorFrame(CScriptEditorDoc* document)
    : m_document(document), m_view(new CScriptEditorView(this))
{
    setWidget(m_view);
    setObjectName(QStringLiteral("ScriptEditorFrame"));
    ShowTitle();
}

void CScriptEditorFrame::DetachDocument()
{
    m_document = nullptr;
    m_view->AttachDocument(nullptr);
}

void CScriptEditorFrame::ShowTitle()
{
    if (!m_document)
        return;
    setWindowTitle(m_document->Title() + (m_document->IsModified() ? QStringLiteral("*") : QString()));
}

void CScriptEditorFrame::ShowRestored()
{
    if (isMinimized() || isMaximized())
        showNormal();
    show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    m_view->setFocus();
}

void CScriptEditorFrame::closeEvent(QCloseEvent* event)
{
    const CMacroHost* host = Service<CMacroHost>();
    const bool closing = host && host->IsClosing();
    if (!m_document) {
        event->accept();
        return;
    }
    if (!closing && IsMacroDocumentListed(m_document)) {
        // Hidden, the document kept for the shot box.
        event->ignore();
        if (m_document->SaveModified())
            hide();
        return;
    }
    event->ignore();
    if (CMacroDocTemplate* owner = m_document->Owner())
        owner->CloseDocument(m_document, true);
}

} // namespace orvia::macros
