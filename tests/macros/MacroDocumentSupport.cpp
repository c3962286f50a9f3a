#include "macros/MacroDocumentSupport.h"

#include "macros/editor/MacroFileForm.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvia::test {

MacroDocumentFixture::MacroDocumentFixture()
{
    EnsureMacroTestApplication();
}

MacroDocumentFixture::~MacroDocumentFixture()
{
    documents.CloseAllDocuments(false);
    // The closed documents' frames go from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

macros::CScriptEditorDoc* MacroDocumentFixture::NewDocument(const QString& text)
{
    macros::CScriptEditorDoc* document = documents.NewDocument(false);
    if (!document)
        return nullptr;
    document->SetText(text);
    document->Data().hasCode = macros::HasMacroCode(text);
    return document;
}

QString MacroDocumentFixture::WriteFile(const std::string& name, const std::string& bytes) const
{
    writeFile(folder.file(name), bytes);
    return QString::fromStdString(folder.file(name));
}

} // namespace orvia::test
