#pragma once

// CTWScriptEdit: a script text edit that colours VBScript as it is typed
// (CScriptColouring) and rewrites keywords and constants in the spelling
// their lists give ("dim" becomes "Dim"), the rewrite part of the edit that
// caused it (one undo takes both back). Each change recolours only the lines
// it touched; setting the whole text recolours everything. Tab inserts a tab.

#include "macros/editor/ScriptColouring.h"

#include <QPlainTextEdit>

namespace orvia::macros {

class CTWScriptEdit : public QPlainTextEdit
{
public:
    explicit CTWScriptEdit(QWidget* parent = nullptr);

    void SetSyntax(const ScriptSyntax& syntax);
    const ScriptSyntax& Syntax() const { return m_colouring->Syntax(); }
    // The lines holding the two positions, from the first's start to the
    // second's end, coloured again (and their words rewritten).
    void ColourLines(int first, int last);
    void ColourAll();
    CScriptColouring& Colouring() const { return *m_colouring; }

private:
    void OnContentsChange(int position, int removed, int added);
    void RewritePending();
    void RewriteLine(const QTextBlock& block);

    CScriptColouring* m_colouring;
    bool m_rewriting = false;
    int m_pendingFirst = -1;
    int m_pendingLast = -1;
};

} // namespace orvia::macros
