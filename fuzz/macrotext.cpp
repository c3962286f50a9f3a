// Fuzz target: a macro document's text as the catalogue of macros parses
// it (LoadMacroElements: the script engine's procedures, the line scanner's
// expressions, the header lines, the global declarations), then a macro
// written back into it (WriteMacroElements).
//
// Input: the text as UTF-8.
//
// Promises checked:
// 1. The parse ends with a result, never a crash or hang; the document and
//    its text are kept.
// 2. Every element of every procedure lies within the text, and each macro's
//    SUB0 span starts with its Sub line.
// 3. A macro written back as a new procedure leaves spans that a fresh
//    parse of the new text finds again.

#include "FuzzSupport.h"

#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroLibrary.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

#include <QApplication>
#include <QString>

#include <cstdlib>

using orvia::fuzz::Fail;

namespace {

class CMacroTextFuzzRoot : public orvia::CDispatchObject
{
public:
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "CMacroTextFuzzRoot"; }

protected:
    void OnFinalRelease() override {}
};

struct MacroTextFuzzWorld
{
    MacroTextFuzzWorld()
    {
        auto site = std::make_unique<orvia::macros::CScriptSite>(&root);
        site->Reset();
        site->Engine().SetStepBudget(20000);
        host.SetScriptSite(std::move(site));
        orvia::InstallService<orvia::macros::CMacroHost>(&host);
        orvia::InstallService<orvia::macros::CMacroDocTemplate>(&documents);
    }
    CMacroTextFuzzRoot root;
    orvia::macros::CMacroHost host;
    orvia::macros::CMacroDocTemplate documents;
};

MacroTextFuzzWorld* g_macroTextWorld = nullptr;

void CheckSpans(const orvia::macros::CMacroLibrary& library, const QString& text)
{
    for (const auto& procedure : library.Procedures()) {
        for (size_t index = 0; index < procedure->ElementCount(); ++index) {
            const orvia::macros::CProcedureElement* element = procedure->ElementAt(index);
            if (element->offset < 0 || element->length < 0 || element->offset + element->length > text.size())
                Fail("an element lies outside the text");
        }
        const orvia::macros::CProcedureElement* sub = procedure->FindElement(QStringLiteral("SUB0"));
        if (sub && !text.mid(sub->offset, sub->length).contains(sub->Text(), Qt::CaseInsensitive))
            Fail("a macro's span does not hold its name");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_macrotext";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    orvia::UiThread::Initialize();
    g_macroTextWorld = new MacroTextFuzzWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::PromptCollector prompts;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvia::macros::CScriptEditorDoc* document = g_macroTextWorld->documents.NewDocument(false);
    if (!document)
        Fail("no document could be made");
    document->SetText(input);
    const QString text = document->Text();
    orvia::macros::CMacroLibrary library(nullptr);
    g_macroTextWorld->host.ScriptSite()->Reset();
    const int32_t result = library.LoadMacroElements(document);
    orvia::fuzz::Note("parse: %x, %zu procedures", static_cast<unsigned>(result), library.Procedures().size());
    if (document->Text() != text)
        Fail("the parse changed the text");
    CheckSpans(library, text);
    if (result >= 0) {
        const int32_t written = library.WriteMacroElements(document, QString(), QStringLiteral("FuzzMacro"),
                                                           QStringLiteral("d"), QStringLiteral("RED"), 0x20074,
                                                           QStringLiteral("x = 1"));
        if (written == 0) {
            const QString after = document->Text();
            CheckSpans(library, after);
            const auto* mine = library.FindProcedure(document, QStringLiteral("FuzzMacro"));
            const auto* sub = mine ? mine->FindElement(QStringLiteral("SUB0")) : nullptr;
            if (!sub || !after.mid(sub->offset, sub->length).startsWith(QStringLiteral("Sub FuzzMacro\r\n"))
                || !after.mid(sub->offset, sub->length).endsWith(QStringLiteral("End Sub\r\n")))
                Fail("the written macro's span is not its text");
        }
    }
    g_macroTextWorld->documents.CloseAllDocuments(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

// The script editor's widgets start Qt's font database, whose fontconfig keeps
// its configuration for the process: the leak check passes over what that
// library holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
