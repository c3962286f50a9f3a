// Reading XML into an element tree: a 10 MB document of template-like
// elements with attributes and text, parsed from memory (target: 20 MB/s or
// faster, i.e. 500 ms or less per iteration), and the same tree written back
// in the escaped wide format.

#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvia::pel;

std::string MakeDocument(size_t bytes)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist name=\"bench\">\n";
    int i = 0;
    while (text.size() < bytes) {
        const std::string n = std::to_string(i++);
        text += "  <item id=\"" + n + "\" kind=\"page\" duration=\"00:00:10:00\">\n"
                "    <template>lower-third</template>\n"
                "    <field name=\"title\">Caf\xC3\xA9 news &amp; weather " + n + "</field>\n"
                "    <field name=\"subtitle\"><![CDATA[<b>live</b>]]></field>\n"
                "  </item>\n";
    }
    return text + "</playlist>\n";
}

void BM_ParseTenMegabytes(benchmark::State& state)
{
    const std::string document = MakeDocument(10u << 20);
    for (auto _ : state) {
        CElement* tree = nullptr;
        const HRESULT hr = ParseXmlBytes(document.data(), document.size(), &tree);
        if (hr != 0 || !tree) {
            state.SkipWithError("parse failed");
            break;
        }
        tree->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_ParseTenMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteEscapedWide(benchmark::State& state)
{
    const std::string document = MakeDocument(1u << 20);
    CElement* tree = nullptr;
    ParseXmlBytes(document.data(), document.size(), &tree);
    CElement* root = tree ? tree->GetChildElement(0) : nullptr;
    for (auto _ : state) {
        WString out;
        if (root)
            root->AppendXml(out, 0, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
    if (root)
        root->Release();
    if (tree)
        tree->Release();
}
BENCHMARK(BM_WriteEscapedWide)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
