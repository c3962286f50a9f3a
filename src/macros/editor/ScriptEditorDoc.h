#pragma once

// CScriptEditorDoc: one macro file open in the script editor. Its text
// lives in the editor view (CScriptEditorView); the catalogue of macros
// (CMacroLibrary) reads and edits it there. A document is registered with
// the catalogue when it is made or opened and unregistered when it closes.
//
// The file form follows the name (MacroFileForm.h): ".omx" is plain text,
// any other name carries the header with the auto-run (ONLOAD) macro and
// the reset option.
//
// Two stamps of the process's millisecond clock (MacroClock.h) keep the
// text and the shot box in step: the text stamp is the time of the last
// change of the text, the sync stamp the time up to which the catalogue and
// the shot box agree with it; a sync stamp ahead of the text stamp means
// the shot box has edits not yet written into the text. Neither is stored.
//
// User-interface thread only.

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <cstdint>

class QPlainTextEdit;

namespace orvia::macros {

class CMacroDocTemplate;
class CScriptEditorFrame;
class CScriptEditorView;

class CScriptEditorDoc
{
public:
    static constexpr const char* kEmptyMacroFileText = "Empty Macro File!";
    static constexpr const char* kNewDocumentName = "<New Document>";

    // The catalogue's bookkeeping of the text and the header's settings.
    struct State
    {
        int32_t lastLine = 0;
        int32_t textLength = 0;
        int32_t trailing = 0;
        QString onLoad;
        bool reset = false;
        bool hasCode = false;
        bool saveWithoutAsking = false;
        bool globals = false;
        uint64_t textStamp = 0;
        uint64_t syncStamp = 0;
    };

    explicit CScriptEditorDoc(CMacroDocTemplate* owner);
    ~CScriptEditorDoc();
    CScriptEditorDoc(const CScriptEditorDoc&) = delete;
    CScriptEditorDoc& operator=(const CScriptEditorDoc&) = delete;

    // ---- the document's life ----
    // A new empty document, registered: false (after telling) when the
    // catalogue refused it.
    bool OnNewDocument();
    // Reads the file and registers: false (after telling) when it cannot
    // be read. A macro that fails to load does not fail the opening: the
    // editor opens at the error line.
    bool OnOpenDocument(const QString& path);
    // Writes the file (`path` empty: the document's own); false after
    // telling when it cannot be written.
    bool OnSaveDocument(const QString& path = QString());
    // Unregisters from the catalogue (the template destroys the document).
    void OnCloseDocument();
    // Whether the document may be closed: saved silently while the
    // save-without-asking flag is set, else asked when modified. Posts the
    // shot box its refresh first.
    bool SaveModified();

    // ---- the header form ----
    // Reads the header form; false (after telling) for a refused file.
    bool ReadHeaderForm(const QByteArray& bytes);
    QByteArray WriteHeaderForm();

    const QString& PathName() const { return m_path; }
    void SetPathName(const QString& path) { m_path = path; }
    QString Title() const;
    bool IsModified() const { return m_modified; }
    // Sets the flag; a modification stamps the text and clears the
    // save-without-asking flag.
    void SetModifiedFlag(bool modified);
    // The form by name: `path` null means the document's own path.
    bool IsMacroFileName(const QString* path = nullptr) const;

    State& Data() { return m_state; }
    const State& Data() const { return m_state; }

    // ---- the editor ----
    CScriptEditorView* EditView() const;
    CScriptEditorFrame* Frame() const;
    QPlainTextEdit* EditControl() const;
    // The editor's text, every line break CR LF.
    QString Text() const;
    // Replaces the editor's text (not an edit: the undo history restarts).
    void SetText(const QString& text);
    // Shows the editor at the start of line n (1-based; 0 only shows it),
    // or at a character offset.
    void GoToLine(int line);
    void GoToOffset(qsizetype offset);
    void ShowEditor();
    // Nested: the first hold stops the editor's repaints, the last release
    // resumes them.
    void HoldRedraw();
    void ReleaseRedraw();
    // When the shot box holds edits newer than the text, has it write them in.
    void SyncIfStale();

    // The template gives each document its frame.
    void AttachFrame(CScriptEditorFrame* frame);
    // Lets the frame go from the event loop (the frame is closing itself).
    void ReleaseFrameLater();
    CMacroDocTemplate* Owner() const { return m_owner; }

private:
    bool ReadPlainFile(const QString& path);
    bool WriteFile(const QString& path);
    void AfterTextRead();
    void TellLoadFailure(int32_t result, const QString& name);

    CMacroDocTemplate* m_owner;
    QPointer<CScriptEditorFrame> m_frame;
    QString m_path;
    bool m_modified = false;
    // Set while the document itself fills the editor (no modification).
    bool m_filling = false;
    int32_t m_redrawHolds = 0;
    State m_state;
};

// The whole file as text (Windows-1252): 0, or the file error's code.
int32_t ReadMacroFileText(const QString& path, QString* text);
// Replaces the file with bytes, whole or not at all (a failed write leaves
// the old file): 0, or the file error's code.
int32_t WriteMacroFileBytes(const QString& path, const QByteArray& bytes);

} // namespace orvia::macros
