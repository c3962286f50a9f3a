// 3D text templates: 1,000 characters of RTF read into one character node
// per glyph, the glyphs already cached (target: under 50 ms), a relayout
// after a one-letter edit of that text, which keeps every other node
// (target: under 1 ms for the node work; the counter "released" says how
// many nodes the edit let go of), and a rewrap with size to fit of 500
// characters into about ten lines of their frame (target: under 30 ms; the
// counter "lines" says how many lines it made), and a key typed into 300
// characters wrapped in their frame, to the text laid out, wrapped and its
// glyph nodes placed again (target: under 16 ms; each iteration one key, a
// letter and a Backspace in turn), and a key typed into one line of a text
// of many lines without word wrap, which lays out that line alone (target:
// under 1 ms; the counter "lines" says how many lines the text has).
//
// A key in one line of ten (BM_OneLineEdit/10), release build on one core:
// before the relayout copied the edited text without its layout, handed
// kept nodes to their new glyphs in one step and measured the box once,
// 1.46 ms on a quiet machine and 6.76 million instructions a key (valgrind
// callgrind, TypeKey); after, 3.06 million (0.42 million for one line, from
// 0.80), about 0.66 ms at the same rate. On a machine under load (about 25
// runnable jobs on 15 cores) the CPU time went from 2.4-3.5 ms to 1.0-1.4 ms,
// and the wrapped keystroke from 4.7-5.0 ms to 2.4-2.5 ms. What is left is
// about a third the paragraph's layout (it is shaped whole) and a quarter
// the box measure, which evaluates every glyph node's keys at the template's
// frame.

#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

std::string Headline(int characters)
{
    const std::string words = "Orvia news at ten tonight ";
    std::string body;
    while (static_cast<int>(body.size()) < characters)
        body += words;
    body.resize(static_cast<size_t>(characters));
    return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
}

struct TemplateScene
{
    TemplateScene()
    {
        made = new C3DTemplate;
        owner = new CNode(made, &scene, true);
        scene.AddLink(owner, nullptr, -1, true);
    }
    ~TemplateScene()
    {
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
    }
    CSceneGraph scene{false};
    C3DTemplate* made = nullptr;
    CNode* owner = nullptr;
};

void BM_RtfIntoGlyphNodes(benchmark::State& state)
{
    const std::string rtf = Headline(static_cast<int>(state.range(0)));
    TemplateScene warm;
    warm.made->ParseRtf(rtf.c_str());   // the glyphs' buffers are cached from here on
    for (auto _ : state) {
        TemplateScene fresh;
        fresh.made->ParseRtf(rtf.c_str());
        benchmark::DoNotOptimize(fresh.owner->GetChildCount());
    }
}
BENCHMARK(BM_RtfIntoGlyphNodes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_OneLetterEditRelayout(benchmark::State& state)
{
    TemplateScene one;
    one.made->ParseRtf(Headline(static_cast<int>(state.range(0))).c_str());
    size_t released = 0;
    bool toggle = false;
    for (auto _ : state) {
        auto edited = std::make_unique<CRichTextPara>(*one.made->GetPara());
        edited->DeleteChars(3, 1);
        edited->InsertText(3, toggle ? QStringLiteral("x") : QStringLiteral("a"));
        toggle = !toggle;
        one.made->RelayoutText(std::move(edited));
        released += one.made->RemovedNodes().Nodes().size();
        one.made->CommitNodeChanges();
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    }
    state.counters["released"] = benchmark::Counter(static_cast<double>(released), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneLetterEditRelayout)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RewrapWithFit(benchmark::State& state)
{
    TemplateScene one;
    one.made->ParseRtf(Headline(static_cast<int>(state.range(0))).c_str());
    const std::array<float, 6> box = one.made->GetExtents();
    // A frame a tenth of the text's width, and as high as a few lines.
    const double width = (box[1] - box[0]) / 10.0;
    one.made->Editor().SetBox(0.0, width, 1.0, 1.0 - width / 2.0);
    one.made->SetSizeToFitWidth(true);
    one.made->SetWordWrap(true);
    for (auto _ : state) {
        one.made->Rewrap(false);
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    }
    state.counters["lines"] = one.made->GetPara()->GetLineCount();
}
BENCHMARK(BM_RewrapWithFit)->Arg(500)->Unit(benchmark::kMillisecond);

// Types a letter and takes it back by turns at the caret, one key an
// iteration, with the posted work of each key run before the next.
void TypeAndTakeBack(benchmark::State& state, TemplateScene& one)
{
    bool letter = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(one.made->TypeKey(letter ? u'x' : C3DTemplate::kKeyBackspace));
        letter = !letter;
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    }
    state.counters["lines"] = one.made->GetPara()->GetLineCount();
}

void BM_KeystrokeIntoWrappedText(benchmark::State& state)
{
    TemplateScene one;
    one.made->ParseRtf(Headline(static_cast<int>(state.range(0))).c_str());
    const std::array<float, 6> box = one.made->GetExtents();
    const double width = (box[1] - box[0]) / 6.0;
    one.made->Editor().SetBox(0.0, width, 1.0, 1.0 - width / 2.0);
    one.made->SetWordWrap(true);
    one.made->SetSelection(150, 150);
    TypeAndTakeBack(state, one);
}
BENCHMARK(BM_KeystrokeIntoWrappedText)->Arg(300)->Unit(benchmark::kMillisecond);

// Lines of `perLine` characters, one paragraph each.
std::string Lines(int lines, int perLine)
{
    const std::string words = "Orvia news at ten tonight ";
    std::string body;
    for (int line = 0; line < lines; ++line) {
        std::string text;
        while (static_cast<int>(text.size()) < perLine)
            text += words;
        text.resize(static_cast<size_t>(perLine));
        body += (line == 0 ? "" : "\\par ") + text;
    }
    return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
}

void BM_OneLineEdit(benchmark::State& state)
{
    constexpr int kPerLine = 40;
    const int lines = static_cast<int>(state.range(0));
    TemplateScene one;
    one.made->ParseRtf(Lines(lines, kPerLine).c_str());
    // In the middle of the middle line (each line its characters and its paragraph end).
    const int32_t caret = (lines / 2) * (kPerLine + 1) + kPerLine / 2;
    one.made->SetSelection(caret, caret);
    TypeAndTakeBack(state, one);
}
BENCHMARK(BM_OneLineEdit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
