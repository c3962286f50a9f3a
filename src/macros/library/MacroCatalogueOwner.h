#pragma once

// IMacroCatalogueOwner: what the catalogue of macros (CMacroLibrary) asks of
// the shot box that owns it: its entries of a document dropped, a macro
// offered as an entry, the global declarations shown, the save prompt
// before a reset, whether it saves or records right now, its pending edits
// of a document written into the text, and the window progress is shown
// over. The macro shot box (CMacroShotBox) implements it.

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace orvia::macros {

class CScriptEditorDoc;

class IMacroCatalogueOwner
{
public:
    virtual ~IMacroCatalogueOwner() = default;
    // Null: nothing is removed (the selection is only kept in order).
    virtual void RemoveDocumentEntries(CScriptEditorDoc* document) = 0;
    // 0; kMacroDuplicate for a name the document has already; kMacroAborted
    // to stop the offering.
    virtual int32_t AddEntry(CScriptEditorDoc* document, const QString& name, const QString& description,
                             const QString& icon, int32_t hotKeyId, uint32_t hotKey, const QString& code) = 0;
    virtual void ShowGlobals() = 0;
    // Around a run of offers: the list is put in order once, at the end.
    virtual void HoldEntryOrder(bool hold) = 0;
    // Asks to save the documents (and the macros without one) and closes
    // the documents: 0, or kMacroAborted when the operator cancelled.
    virtual int32_t PromptSaveDocuments(const std::vector<CScriptEditorDoc*>& documents) = 0;
    virtual bool IsSavingAll() const = 0;
    virtual bool IsRecordingMacro() const = 0;
    virtual void WriteBackEdits(CScriptEditorDoc* document) = 0;
    virtual QWidget* ProgressParent() = 0;
};

} // namespace orvia::macros
