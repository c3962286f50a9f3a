#pragma once

// What the tests of the macro documents, the catalogue and the shot box
// share: an engine over the test root, the macro document type published
// as the program's (its editors in frames of their own), documents made
// over a text, files written into a fresh folder, and a catalogue owner
// that keeps what the catalogue tells it.

#include "macros/MacroSupport.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroCatalogueOwner.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <QString>

#include <string>
#include <vector>

namespace orvia::test {

class CRecordingCatalogueOwner : public macros::IMacroCatalogueOwner
{
public:
    struct Offer
    {
        macros::CScriptEditorDoc* document;
        QString name;
        QString description;
        QString icon;
        int32_t hotKeyId;
        uint32_t hotKey;
        QString code;
    };

    void RemoveDocumentEntries(macros::CScriptEditorDoc* document) override { removed.push_back(document); }
    int32_t AddEntry(macros::CScriptEditorDoc* document, const QString& name, const QString& description,
                     const QString& icon, int32_t hotKeyId, uint32_t hotKey, const QString& code) override
    {
        offers.push_back({document, name, description, icon, hotKeyId, hotKey, code});
        return 0;
    }
    void ShowGlobals() override { ++globalsShown; }
    void HoldEntryOrder(bool hold) override { holding = hold; }
    int32_t PromptSaveDocuments(const std::vector<macros::CScriptEditorDoc*>& documents) override
    {
        prompted = documents;
        return promptAnswer;
    }
    bool IsSavingAll() const override { return false; }
    bool IsRecordingMacro() const override { return recording; }
    void WriteBackEdits(macros::CScriptEditorDoc* document) override { writtenBack.push_back(document); }
    QWidget* ProgressParent() override { return nullptr; }

    std::vector<macros::CScriptEditorDoc*> removed;
    std::vector<Offer> offers;
    std::vector<macros::CScriptEditorDoc*> prompted;
    std::vector<macros::CScriptEditorDoc*> writtenBack;
    int32_t promptAnswer = 0;
    int globalsShown = 0;
    bool recording = false;
    bool holding = false;
};

class MacroDocumentFixture
{
public:
    MacroDocumentFixture();
    ~MacroDocumentFixture();

    // A new document holding `text` (with the has-code flag it gives).
    macros::CScriptEditorDoc* NewDocument(const QString& text);
    // A file of the folder with these bytes; its path.
    QString WriteFile(const std::string& name, const std::string& bytes) const;
    QString Path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }

    CMacroTestRoot root;
    MacroHostFixture host{root};
    macros::CMacroDocTemplate documents;
    TempDir folder;

private:
    ScopedService<macros::CMacroDocTemplate> m_documents{&documents};
};

} // namespace orvia::test
