#pragma once

// CMacroLibrary: the catalogue of the macros of every open macro document.
// It parses each document's text (LoadMacroElements) into procedures whose
// elements give where each part lies in the text, collects the global
// declarations and the names of procedures that are not macros, keeps in
// step with the documents as they open, change and close, and publishes
// the macros to the shot box (IMacroCatalogueOwner) that owns it. In the
// other direction it writes the shot box's edits into a document's editor
// text as undoable edits, so that text and spans always agree.
//
// The macro text: a macro is a Sub without arguments from a line
// "Sub <name>" to the next "End Sub" line; right after the Sub line come,
// each optional and in this order, any number of "'DESC:" lines, one
// "'ICON:" line and one "'HKEY:" line; the rest is its code. A line
// "Public|Private <names>" is a global declaration, never a procedure
// start.
//
// One catalogue per shot box; user-interface thread only. While the shot
// box holds updates, reloads are counted and run when it releases them.

#include "macros/library/ProcedureData.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;

namespace orvia::macros {

class CScriptEditorDoc;
class IMacroCatalogueOwner;

class CMacroLibrary
{
public:
    // The identifier the shot box's new macros count down from.
    static constexpr int32_t kFirstNewMacroId = 0xBFFF;
    // Text (or null) and percent (or -1) of a parse's progress.
    using Progress = std::function<void(const QString* text, int percent)>;

    explicit CMacroLibrary(IMacroCatalogueOwner* owner);
    ~CMacroLibrary();
    CMacroLibrary(const CMacroLibrary&) = delete;
    CMacroLibrary& operator=(const CMacroLibrary&) = delete;

    // ---- keeping in step ----
    // Lists and parses a document: 0, kMacroBadArgument (none), kMacroAborted
    // (the save prompt of a reset was cancelled), or the parse's error.
    int32_t AddDocument(CScriptEditorDoc* document);
    // Forgets a closed document, then updates.
    int32_t RemoveDocument(CScriptEditorDoc* document);
    // Every listed document re-read into a freshly reset engine.
    int32_t ReloadAll();
    // ReloadAll and publish, or a pending update counted while held.
    int32_t Update();
    // Update when some document changed since it was last in step; nothing
    // while a document is added, a macro runs, the shot box records or the
    // program closes.
    int32_t RefreshIfChanged();
    // Offers the macros to the shot box, after dropping its entries of
    // `document` (null: of none; every document's macros are new then).
    void PublishToShotBox(CScriptEditorDoc* document);
    // Forgets every procedure and reserved name; with `tellShotBox` the shot
    // box repairs its selection.
    void Clear(bool tellShotBox);
    void HoldUpdates() { ++m_holds; }
    // The last release runs the updates counted meanwhile.
    int32_t ReleaseUpdates();
    int32_t PendingUpdates() const { return m_pending; }
    void ClearPendingUpdates() { m_pending = 0; }

    // ---- parsing ----
    // Parses one document: 0 or the engine's non-negative result, else an
    // error code. A regular-expression failure ends the parse quietly,
    // with the library's message as the engine's last error text.
    int32_t LoadMacroElements(CScriptEditorDoc* document, const Progress& progress = {});

    // ---- writing ----
    // Creates (no old name), renames or rewrites one procedure in the text.
    int32_t WriteMacroElements(CScriptEditorDoc* document, const QString& oldName, const QString& newName,
                               const QString& description, const QString& icon, uint32_t hotKey,
                               const QString& code);
    // Removes a procedure's text: 0, kMacroDoesNotExist or kMacroBadArgument.
    int32_t DeleteProcedure(CScriptEditorDoc* document, const QString& name);
    // Replaces (or inserts before) one element's span by `prefix` + each
    // line of `text`; the deltas are added to `characters` and `lines`.
    int32_t UpdateElement(CScriptEditorDoc* document, CProcedureData& procedure, QPlainTextEdit* edit,
                          const QString& elementName, const QString& prefix, const QString& text,
                          int32_t* characters, int32_t* lines, int32_t expectedLines, bool replace);
    // Moves the document's elements at or after the edited one.
    void ShiftElements(CScriptEditorDoc* document, const CProcedureElement* edited, int32_t characters,
                       int32_t lines);

    // ---- global declarations ----
    // A declaration line ("Public a\r\n") listed once; false when listed already.
    bool AddGlobalDeclaration(const QString& line);
    // Every name of a "Public|Private a, b" line listed; false for another line.
    bool ParseGlobalDeclaration(const QString& line);
    bool AddGlobal(CScriptEditorDoc* document, const QString& declaration);
    void ClearGlobalDeclarations() { m_globals.clear(); }
    int GlobalDeclarationCount() const { return static_cast<int>(m_globals.size()); }
    // Empties the text; false out of range.
    bool GetGlobalDeclaration(int index, QString* text) const;
    // Takes the document's global declaration lines (outside procedures)
    // out of its text and, with `write`, puts the listed ones at its start.
    void ReplaceGlobals(CScriptEditorDoc* document, bool write);
    // Resets the engine unless a declaration is listed (or with `force`).
    int32_t ResetEngineUnlessGlobals(bool force);

    // ---- lookups ----
    CProcedureData* FindProcedure(const CScriptEditorDoc* document, const QString& name) const;
    const CReserved* FindReserved(const CScriptEditorDoc* document, const QString& name) const;
    bool ContainsDocument(const CScriptEditorDoc* document) const;
    CScriptEditorDoc* GetDocument(int index) const;
    int DocumentCount() const { return static_cast<int>(m_documents.size()); }
    // The offset of a procedure's span (-1 when not found).
    int32_t ProcedureOffset(const CScriptEditorDoc* document, const QString& name) const;
    const std::vector<std::unique_ptr<CProcedureData>>& Procedures() const { return m_procedures; }
    const std::vector<CReserved>& Reserved() const { return m_reserved; }
    IMacroCatalogueOwner* Owner() const { return m_owner; }
    // Takes the identifier of a new macro (counting down).
    int32_t TakeNewMacroId() { return m_newMacroId--; }

private:
public:
    struct ParsedProcedure;

private:
    void ForgetDocumentProcedures(const CScriptEditorDoc* document);
    void AddParsedProcedure(CScriptEditorDoc* document, const ParsedProcedure& parsed, const QString& code);
    void AddDeclarationsOfLine(CScriptEditorDoc* document, const QString& scope, const QString& names);
    CProcedureData* GlobalProcedure(const CScriptEditorDoc* document) const;
    int32_t ResetEngine();
    int32_t ParseText(CScriptEditorDoc* document, const QString& text, const QStringList& discoveredNames,
                      const Progress& progress, int32_t result);
    int32_t WriteProcedureParts(CScriptEditorDoc* document, QPlainTextEdit* edit, CProcedureData* procedure,
                                std::unique_ptr<CProcedureData>& made, const QString& newName, bool renamed,
                                const QString& description, const QString& icon, uint32_t hotKey, const QString& code);
    int32_t StartNewProcedure(CScriptEditorDoc* document, QPlainTextEdit* edit, std::unique_ptr<CProcedureData>& made);
    // Runs `work` with a progress window over the shot box (none without widgets).
    void ProgressOver(const std::function<void(const Progress&)>& work);

    IMacroCatalogueOwner* m_owner;
    int32_t m_entries = 0;
    int32_t m_holds = 0;
    int32_t m_pending = 0;
    std::vector<std::unique_ptr<CProcedureData>> m_procedures;
    std::vector<CScriptEditorDoc*> m_documents;
    QStringList m_globals;
    std::vector<CReserved> m_reserved;
    bool m_loading = false;
    int32_t m_newMacroId = kFirstNewMacroId;
};

// The text without its global declaration lines ("Public a", "Private b"
// outside Sub and Function blocks), `declarations` (each ending CR LF)
// before it.
QString ReplaceGlobalDeclarationLines(const QString& text, const QStringList& declarations);

// Each line of `text` (line breaks kept; an empty text is one empty line)
// with `prefix` before it, ending in CR LF; the number of lines.
int32_t FormatPrefixedLines(const QString& prefix, const QString& text, QString* output);

} // namespace orvia::macros
