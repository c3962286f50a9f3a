#pragma once

// CScriptEditorFrame: the child frame of the main window around one macro
// document's editor view. Closing it only hides it while the shot box lists
// the document (the document stays open, its undo history too), after the
// document's save prompt; while the program closes, or for a document the
// catalogue does not list, the document is closed for real.

#include <QMdiSubWindow>

namespace orvia::macros {

class CScriptEditorDoc;
class CScriptEditorView;

class CScriptEditorFrame : public QMdiSubWindow
{
public:
    explicit CScriptEditorFrame(CScriptEditorDoc* document);

    CScriptEditorView* View() const { return m_view; }
    CScriptEditorDoc* Document() const { return m_document; }
    void DetachDocument();
    // The document's title in the caption, "*" while modified.
    void ShowTitle();
    // Shows the frame restored and active.
    void ShowRestored();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CScriptEditorDoc* m_document;
    CScriptEditorView* m_view;
};

} // namespace orvia::macros
