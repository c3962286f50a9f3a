// Cost of the script interpreter that runs every macro: 10,000 turns of
// "a = a + 1" in one statement (target: 20 ms or less), the same 10,000
// lines as one text parsed and run, and one call of a host object's member
// through the named item "Orvia" (target: 20 us or less).

#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/DispatchObject.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

class CBenchHost : public orvia::CDispatchObject
{
public:
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap m;
            orvia::DispatchMember status;
            status.name = QStringLiteral("Status");
            status.parameters = {orvia::VT_BSTR};
            status.get = [](orvia::CDispatchObject& o, orvia::DispatchCall& c) {
                static_cast<CBenchHost&>(o).last = c.Text(0);
                return orvia::Variant();
            };
            m.Add(std::move(status));
            return m;
        }();
        return map;
    }
    const char* ClassName() const override { return "CBenchHost"; }
    QString last;

protected:
    void OnFinalRelease() override {}
};

void BM_AssignmentLoop(benchmark::State& state)
{
    orvia::vbscript::ScriptEngine engine;
    const QString loop = QStringLiteral("a = 0\nFor i = 1 To 10000\na = a + 1\nNext");
    for (auto _ : state) {
        if (orvia::Failed(engine.ExecuteStatement(loop)))
            state.SkipWithError("the loop failed");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_AssignmentLoop)->Unit(benchmark::kMillisecond);

void BM_AssignmentLines(benchmark::State& state)
{
    orvia::vbscript::ScriptEngine engine;
    QString lines = QStringLiteral("a = 0\n");
    for (int i = 0; i < 10000; ++i)
        lines += QStringLiteral("a = a + 1\n");
    for (auto _ : state) {
        if (orvia::Failed(engine.ExecuteStatement(lines)))
            state.SkipWithError("the lines failed");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_AssignmentLines)->Unit(benchmark::kMillisecond);

void BM_MemberCall(benchmark::State& state)
{
    CBenchHost host;
    orvia::vbscript::ScriptEngine engine;
    engine.AddNamedItem(QStringLiteral("Orvia"), &host, true);
    const QString call = QStringLiteral("Orvia.Status \"On air\"");
    for (auto _ : state) {
        if (orvia::Failed(engine.ExecuteStatement(call)))
            state.SkipWithError("the call failed");
    }
}
BENCHMARK(BM_MemberCall)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
