#pragma once

// CScriptEditorView: the script editor's text of one macro document: a
// plain text editor in a monospace face 14 pixels high, with its own undo.
// Ctrl+A selects all, Ctrl+F finds, Ctrl+P prints; cut, copy, paste and
// undo are the editor's own. The views share a text limit (65536
// characters at first): text that would pass it is not inserted, the
// operator is told once to repeat the paste, and the limit is lifted for
// every view from then on. When it gets the focus the view lets its
// document catch up with edits the shot box made.

#include <QPlainTextEdit>

#include <cstdint>

namespace orvia::macros {

class CScriptEditorDoc;

class CScriptEditorView : public QPlainTextEdit
{
public:
    static constexpr int kFontPixelHeight = 14;
    static constexpr int64_t kInitialTextLimit = 65536;
    static constexpr const char* kLimitText =
        "Increasing character limit in Script view\n\n Please redo the paste if one is in progress";

    explicit CScriptEditorView(QWidget* parent = nullptr);

    void AttachDocument(CScriptEditorDoc* document) { m_document = document; }
    CScriptEditorDoc* Document() const { return m_document; }

    // The shared limit; -1 once it was lifted.
    static int64_t SharedTextLimit();
    static void LiftSharedTextLimit();
    // Whether `added` more characters may go in: false (after telling and
    // lifting the limit) when they would pass it.
    bool MayInsert(int64_t added);

    void FindText();
    void PrintText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void CatchUp();

    CScriptEditorDoc* m_document = nullptr;
    QString m_lastFind;
};

} // namespace orvia::macros
