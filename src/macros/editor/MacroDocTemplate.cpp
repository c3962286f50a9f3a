#include "macros/editor/MacroDocTemplate.h"

#include "macros/editor/MacroFileForm.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/editor/ScriptEditorFrame.h"
#include "macros/ports/ShotBoxRecording.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

namespace orvia::macros {

CMacroDocTemplate::CMacroDocTemplate() = default;

CMacroDocTemplate::~CMacroDocTemplate()
{
    // Each document takes its frame with it.
    m_documents.clear();
}

void CMacroDocTemplate::SetFrameArea(QMdiArea* area)
{
    m_area = area;
}

std::unique_ptr<CScriptEditorDoc> CMacroDocTemplate::MakeDocument()
{
    auto document = std::make_unique<CScriptEditorDoc>(this);
    auto* frame = new CScriptEditorFrame(document.get());
    if (m_area)
        m_area->addSubWindow(frame);
    frame->hide();
    document->AttachFrame(frame);
    return document;
}

CScriptEditorDoc* CMacroDocTemplate::Keep(std::unique_ptr<CScriptEditorDoc> document, bool visible)
{
    CScriptEditorDoc* kept = document.get();
    m_documents.push_back(std::move(document));
    if (visible)
        kept->ShowEditor();
    return kept;
}

CScriptEditorDoc* CMacroDocTemplate::FindOpen(const QString& path) const
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& document : m_documents) {
        if (!document->PathName().isEmpty()
            && QFileInfo(document->PathName()).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0)
            return document.get();
    }
    return nullptr;
}

CScriptEditorDoc* CMacroDocTemplate::OpenDocumentFile(const QString& path, bool visible)
{
    std::unique_ptr<CScriptEditorDoc> document = MakeDocument();
    // Listed first: the catalogue may look the open documents up.
    CScriptEditorDoc* opened = Keep(std::move(document), false);
    if (!opened->OnOpenDocument(path)) {
        m_documents.pop_back();
        return nullptr;
    }
    if (visible)
        opened->ShowEditor();
    return opened;
}

CScriptEditorDoc* CMacroDocTemplate::NewDocument(bool visible)
{
    CScriptEditorDoc* made = Keep(MakeDocument(), false);
    if (!made->OnNewDocument()) {
        m_documents.pop_back();
        return nullptr;
    }
    if (visible)
        made->ShowEditor();
    return made;
}

bool CMacroDocTemplate::CloseDocument(CScriptEditorDoc* document, bool ask)
{
    if (!document || document == m_closing)
        return false;
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& open) { return open.get() == document; });
    if (found == m_documents.end())
        return false;
    if (ask && !document->SaveModified())
        return false;
    m_closing = document;
    std::unique_ptr<CScriptEditorDoc> closed = std::move(*found);
    m_documents.erase(found);
    closed->OnCloseDocument();
    // The frame may be the one closing now: it goes from the event loop.
    closed->ReleaseFrameLater();
    m_closing = nullptr;
    return true;
}

bool CMacroDocTemplate::CloseAllDocuments(bool ask)
{
    bool all = true;
    for (CScriptEditorDoc* document : Documents())
        all = CloseDocument(document, ask) && all;
    return all;
}

std::vector<CScriptEditorDoc*> CMacroDocTemplate::Documents() const
{
    std::vector<CScriptEditorDoc*> documents;
    documents.reserve(m_documents.size());
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

void CMacroDocTemplate::AddToRecentFiles(const QString& path) const
{
    if (m_recentFile)
        m_recentFile(path);
}

QString GetDefaultMacroFilePath()
{
    const std::string folder = orvia::ServiceOrDefault<PathService>().DataFolder();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString name = (program.isEmpty() ? QStringLiteral("orvia") : program) + QStringLiteral(".omx");
    return QString::fromStdString(folder) + QLatin1Char('/') + name;
}

CScriptEditorDoc* OpenMacroDocument(const QString& path, bool open, bool reload)
{
    CMacroDocTemplate* documents = Service<CMacroDocTemplate>();
    if (!documents)
        return nullptr;
    const QString given = path.isEmpty() ? GetDefaultMacroFilePath() : path;
    if (given.size() > kMacroPathLimit)
        return nullptr;
    const QString absolute = QFileInfo(given).absoluteFilePath();
    if (CScriptEditorDoc* already = documents->FindOpen(absolute)) {
        if (!(open && reload))
            return already;
        documents->CloseDocument(already, false);
        return OpenMacroDocument(absolute, true, false);
    }
    if (!open)
        return nullptr;
    if (QFileInfo::exists(absolute))
        return documents->OpenDocumentFile(absolute, false);
    CScriptEditorDoc* made = documents->NewDocument(false);
    if (!made)
        return nullptr;
    made->SetPathName(absolute);
    if (!path.isEmpty() && !reload)
        documents->AddToRecentFiles(absolute);
    return made;
}

int32_t RunMacroDocument(const QString& path, bool show)
{
    CMacroHost* host = Service<CMacroHost>();
    const IMacroShotBox* shotBox = Service<IMacroShotBox>();
    if (host && host->ScriptSite() && host->AreMacrosEnabled() && shotBox && shotBox->IsRecording())
        return kMacroRecording;
    if (host && host->IsMacroExecuting())
        return kMacroExecuting;
    CScriptEditorDoc* document = OpenMacroDocument(path, true, true);
    if (!document || !document->EditView() || !document->Frame())
        return kMacroNotFound;
    if (show)
        document->ShowEditor();
    const QString onLoad = document->Data().onLoad;
    if (!HasMacroCode(onLoad))
        return kMacroOk;
    return host ? host->ExecuteMacroStatement(onLoad) : kMacroNoEngine;
}

} // namespace orvia::macros
