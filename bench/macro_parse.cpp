// Cost of the macro catalogue: a macro file of 10,000 lines (1,000 macros
// with their header lines) parsed into its procedures (target: 100 ms or
// less), and its 1,000 macros published to the shot box (target: 200 ms or
// less).

#include "OffscreenApplication.h"

#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>

namespace {

constexpr int kBenchMacros = 1000;

class CMacroBenchRoot : public orvia::CDispatchObject
{
public:
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap m;
            orvia::DispatchMember status;
            status.name = QStringLiteral("Status");
            status.kind = orvia::DispatchMemberKind::Property;
            status.result = orvia::VT_BSTR;
            status.put = [](orvia::CDispatchObject&, orvia::DispatchCall&, const orvia::Variant&) {};
            m.Add(std::move(status));
            return m;
        }();
        return map;
    }
    const char* ClassName() const override { return "CMacroBenchRoot"; }

protected:
    void OnFinalRelease() override {}
};

// Ten lines a macro.
QString BenchMacroText()
{
    QString text;
    for (int index = 0; index < kBenchMacros; ++index) {
        text += QStringLiteral("Sub Macro%1\r\n'DESC:Macro number %1\r\n'ICON:GREEN\r\n'HKEY:Ctrl+F5\r\n").arg(index);
        for (int line = 0; line < 5; ++line)
            text += QStringLiteral("Orvia.Status = \"line %1\"\r\n").arg(line);
        text += QStringLiteral("End Sub\r\n");
    }
    return text;
}

// The engine, the document type and one document of the text.
struct MacroBenchSetup
{
    MacroBenchSetup() : app(MakeOffscreenApplication())
    {
        auto site = std::make_unique<orvia::macros::CScriptSite>(&root);
        site->Reset();
        host.SetScriptSite(std::move(site));
        orvia::InstallService<orvia::macros::CMacroHost>(&host);
        orvia::InstallService<orvia::macros::CMacroDocTemplate>(&documents);
        document = documents.NewDocument(false);
        document->SetText(BenchMacroText());
        document->Data().hasCode = true;
    }
    ~MacroBenchSetup()
    {
        documents.CloseAllDocuments(false);
        orvia::InstallService<orvia::macros::CMacroDocTemplate>(nullptr);
        orvia::InstallService<orvia::macros::CMacroHost>(nullptr);
    }
    std::unique_ptr<QApplication> app;
    CMacroBenchRoot root;
    orvia::macros::CMacroHost host;
    orvia::macros::CMacroDocTemplate documents;
    orvia::macros::CScriptEditorDoc* document = nullptr;
};

void BM_ParseTenThousandLines(benchmark::State& state)
{
    MacroBenchSetup setup;
    orvia::macros::CMacroLibrary library(nullptr);
    for (auto _ : state) {
        setup.host.ScriptSite()->Reset();
        if (library.LoadMacroElements(setup.document) != 0 || library.Procedures().size() != kBenchMacros)
            state.SkipWithError("the text did not parse");
    }
    state.SetItemsProcessed(state.iterations() * kBenchMacros * 10);
}
BENCHMARK(BM_ParseTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_PublishThousandMacros(benchmark::State& state)
{
    MacroBenchSetup setup;
    orvia::macros::CMacroShotBox shotBox;
    if (shotBox.Library().LoadMacroElements(setup.document) != 0) {
        state.SkipWithError("the text did not parse");
        return;
    }
    for (auto _ : state) {
        shotBox.Library().PublishToShotBox(setup.document);
        if (shotBox.EntryCount() != kBenchMacros)
            state.SkipWithError("not every macro was listed");
    }
    state.SetItemsProcessed(state.iterations() * kBenchMacros);
}
BENCHMARK(BM_PublishThousandMacros)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
