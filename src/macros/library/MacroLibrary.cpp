#include "macros/library/MacroLibrary.h"

#include "core/errors/ErrorBoxes.h"
#include "core/errors/MessageTexts.h"
#include "macros/editor/MacroFileForm.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroCatalogueOwner.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/services/ServiceSlot.h"
#include "ui/dialogs/ProgressDlg.h"

#include <QApplication>

#include <algorithm>

namespace orvia::macros {

namespace {

const QString kLibraryUpdatingText = QStringLiteral("Updating Macros...");

// Counts while it lives.
class LibraryCounter
{
public:
    explicit LibraryCounter(int32_t& count) : m_count(count) { ++m_count; }
    ~LibraryCounter() { --m_count; }
    LibraryCounter(const LibraryCounter&) = delete;
    LibraryCounter& operator=(const LibraryCounter&) = delete;

private:
    int32_t& m_count;
};

} // namespace

CMacroLibrary::CMacroLibrary(IMacroCatalogueOwner* owner) : m_owner(owner) {}

CMacroLibrary::~CMacroLibrary() = default;

void CMacroLibrary::ProgressOver(const std::function<void(const Progress&)>& work)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        work({});
        return;
    }
    CProgressDlg dialog(m_owner ? m_owner->ProgressParent() : nullptr);
    dialog.SetPumpMessages(true);
    dialog.show();
    work([&dialog](const QString* text, int percent) { dialog.SetProgress(text, percent); });
    dialog.hide();
}

int32_t CMacroLibrary::AddDocument(CScriptEditorDoc* document)
{
    if (!document)
        return kMacroBadArgument;
    const bool listed = ContainsDocument(document);
    const LibraryCounter entry(m_entries);
    int32_t result = kMacroOk;
    const bool reset = document->Data().reset;
    if (reset) {
        // The other header-form documents go first, last to first.
        std::vector<CScriptEditorDoc*> others;
        for (auto at = m_documents.rbegin(); at != m_documents.rend(); ++at) {
            if (*at != document && !(*at)->IsMacroFileName())
                others.push_back(*at);
        }
        if (m_owner) {
            result = m_owner->PromptSaveDocuments(others);
        } else {
            for (CScriptEditorDoc* other : others) {
                if (other->Owner())
                    other->Owner()->CloseDocument(other, false);
            }
        }
    }
    if (!listed && !ContainsDocument(document))
        m_documents.push_back(document);
    if (result < 0 || !(document->Data().hasCode || reset))
        return result;
    if (!reset) {
        ProgressOver([&](const Progress& progress) {
            result = LoadMacroElements(document, progress);
            if (progress)
                progress(&kLibraryUpdatingText, -1);
            PublishToShotBox(document);
        });
        return result;
    }
    if (m_holds > 0) {
        ++m_pending;
        return kMacroOk;
    }
    result = ReloadAll();
    if (result >= 0)
        PublishToShotBox(nullptr);
    return result;
}

void CMacroLibrary::ForgetDocumentProcedures(const CScriptEditorDoc* document)
{
    m_procedures.erase(std::remove_if(m_procedures.begin(), m_procedures.end(),
                                      [document](const auto& procedure) { return procedure->Document() == document; }),
                       m_procedures.end());
    m_reserved.erase(std::remove_if(m_reserved.begin(), m_reserved.end(),
                                    [document](const CReserved& reserved) { return reserved.document == document; }),
                     m_reserved.end());
}

int32_t CMacroLibrary::RemoveDocument(CScriptEditorDoc* document)
{
    if (m_owner)
        m_owner->RemoveDocumentEntries(document);
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
    ForgetDocumentProcedures(document);
    return Update();
}

int32_t CMacroLibrary::Update()
{
    if (m_holds > 0) {
        ++m_pending;
        return kMacroOk;
    }
    const int32_t result = ReloadAll();
    if (result >= 0)
        PublishToShotBox(nullptr);
    return result;
}

int32_t CMacroLibrary::ReleaseUpdates()
{
    if (m_holds > 0)
        --m_holds;
    if (m_holds > 0 || m_pending == 0)
        return kMacroOk;
    m_pending = 0;
    return Update();
}

int32_t CMacroLibrary::RefreshIfChanged()
{
    const CMacroHost* host = Service<CMacroHost>();
    if (m_entries > 0 || (host && (host->IsMacroExecuting() || host->IsClosing()))
        || (m_owner && m_owner->IsRecordingMacro()))
        return kMacroOk;
    const LibraryCounter entry(m_entries);
    const bool changed = std::any_of(m_documents.begin(), m_documents.end(), [](const CScriptEditorDoc* document) {
        return document->Data().syncStamp < document->Data().textStamp;
    });
    return changed ? Update() : kMacroOk;
}

int32_t CMacroLibrary::ResetEngine()
{
    CMacroHost* host = Service<CMacroHost>();
    CScriptSite* site = host ? host->ScriptSite() : nullptr;
    if (!site)
        return kMacroNoEngine;
    if (!host->AreMacrosEnabled())
        return kMacroDisabled;
    int32_t result = site->Reset();
    if (result == kMacroEngineException)
        result = site->Reset();
    return result;
}

int32_t CMacroLibrary::ReloadAll()
{
    const CMacroHost* host = Service<CMacroHost>();
    if ((host && host->IsClosing()) || m_loading)
        return kMacroOk;
    m_loading = true;
    Clear(false);
    const int32_t reset = m_globals.isEmpty() ? ResetEngine() : kMacroOk;
    if (m_documents.empty() || reset < 0) {
        m_loading = false;
        return reset;
    }
    int32_t result = kMacroOk;
    ProgressOver([&](const Progress& progress) {
        // A copy: a failing document's prompt may let documents close.
        const std::vector<CScriptEditorDoc*> documents = m_documents;
        for (CScriptEditorDoc* document : documents) {
            if (!ContainsDocument(document))
                continue;
            const QString path = document->PathName();
            if (progress)
                progress(&path, -1);
            const int32_t loaded = LoadMacroElements(document, progress);
            if (loaded >= 0 || !ContainsDocument(document))
                continue;
            document->Data().syncStamp = document->Data().textStamp;
            if (m_owner && m_owner->IsSavingAll()) {
                result = loaded;
                return;
            }
            const CMacroHost* site = Service<CMacroHost>();
            const QString detail = QStringLiteral("%1\n%2").arg(path, site ? site->ErrorText() : QString());
            ResErrorBox(kMsgMacroLoadFailed, static_cast<unsigned>(loaded), detail.toUtf8().constData());
            document->GoToLine(site ? site->ErrorLine() : 0);
        }
    });
    m_loading = false;
    return result;
}

void CMacroLibrary::PublishToShotBox(CScriptEditorDoc* document)
{
    if (!m_owner)
        return;
    if (document)
        m_owner->RemoveDocumentEntries(document);
    else
        m_newMacroId = kFirstNewMacroId;
    std::vector<CScriptEditorDoc*> noted;
    m_owner->HoldEntryOrder(true);
    for (const auto& procedure : m_procedures) {
        const CProcedureElement* sub = procedure->FindElement(QStringLiteral("SUB0"));
        if (!sub)
            continue;
        auto text = [&procedure](const char* name) {
            const CProcedureElement* element = procedure->FindElement(QString::fromLatin1(name));
            return element ? element->Text() : QString();
        };
        const int32_t answer = m_owner->AddEntry(procedure->Document(), sub->Text(), text("DESC"), text("ICON"),
                                                 procedure->Ordinal(), procedure->HotKey(), text("CODE"));
        if (answer == kMacroAborted)
            break;
        if (std::find(noted.begin(), noted.end(), procedure->Document()) == noted.end())
            noted.push_back(procedure->Document());
    }
    m_owner->HoldEntryOrder(false);
    for (CScriptEditorDoc* held : noted) {
        if (held && held->Data().syncStamp < held->Data().textStamp)
            held->Data().syncStamp = held->Data().textStamp;
    }
    m_owner->ShowGlobals();
}

void CMacroLibrary::Clear(bool tellShotBox)
{
    m_procedures.clear();
    m_reserved.clear();
    if (tellShotBox && m_owner)
        m_owner->RemoveDocumentEntries(nullptr);
}

CProcedureData* CMacroLibrary::FindProcedure(const CScriptEditorDoc* document, const QString& name) const
{
    for (const auto& procedure : m_procedures) {
        if (procedure->Document() != document)
            continue;
        const CProcedureElement* sub = procedure->FindElement(QStringLiteral("SUB0"));
        if (sub && sub->Text() == name)
            return procedure.get();
    }
    return nullptr;
}

const CReserved* CMacroLibrary::FindReserved(const CScriptEditorDoc* document, const QString& name) const
{
    for (const CReserved& reserved : m_reserved) {
        if (reserved.document == document && reserved.name == name)
            return &reserved;
    }
    return nullptr;
}

bool CMacroLibrary::ContainsDocument(const CScriptEditorDoc* document) const
{
    return std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end();
}

CScriptEditorDoc* CMacroLibrary::GetDocument(int index) const
{
    return index >= 0 && index < DocumentCount() ? m_documents[static_cast<size_t>(index)] : nullptr;
}

int32_t CMacroLibrary::ProcedureOffset(const CScriptEditorDoc* document, const QString& name) const
{
    const CProcedureData* procedure = FindProcedure(document, name);
    const CProcedureElement* sub = procedure ? procedure->FindElement(QStringLiteral("SUB0")) : nullptr;
    return sub ? sub->offset : -1;
}

} // namespace orvia::macros
