// Fuzz target: the numbered image series an automation client names to a
// flipbook (its Replace member): two names of any length and any 16-bit
// code units, with folders, numbers and extensions of the fuzzer's
// choosing. A series is taken only when it holds between two and the most
// pages a flipbook takes, its first and last names are the series' own,
// and a refused pair leaves the flipbook as it was.

#include "FuzzSupport.h"

#include "automation/elements/FlipbookProxy.h"
#include "objects2d/flipbook/FlipbookSeries.h"
#include "automation/ports/ElementCanvas.h"
#include "objects2d/background/Background.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using orvia::Variant;
using namespace orvia::automation;
using orvia::FlipbookSeries;

// Pieces the names are made of, so that the fuzzer meets real series often.
const char* const kPieces[] = {"/", "\\", ".", "png", "tga", "0", "9", "00", "logo", "/tmp/orvia-no-such-folder/"};

QString ReadName(orvia::fuzz::ByteReader& in)
{
    QString name;
    const uint8_t parts = in.Byte() % 16;
    for (uint8_t i = 0; i < parts && in.Left() > 0; ++i) {
        const uint8_t code = in.Byte();
        if (code < 64)
            name += QString::fromLatin1(kPieces[code % std::size(kPieces)]);
        else if (code < 192)
            name += QChar(static_cast<char16_t>(code - 64 + 32));
        else
            name += QChar(static_cast<char16_t>(in.Byte() | (in.Byte() << 8)));
    }
    return name;
}

class NoCanvasDrawing : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return false; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const orvia::LogFontA&, const EFFPAR&) override { return false; }
};

void CheckSeries(const QString& first, const QString& last)
{
    FlipbookSeries series;
    if (!FlipbookSeries::Parse(first, last, &series))
        return;
    if (series.last <= series.first || series.last - series.first >= FlipbookSeries::kMaxPages)
        orvia::fuzz::Fail("a series of %d..%d was taken", series.first, series.last);
    if (series.width < 1 || series.width > FlipbookSeries::kMaxDigits)
        orvia::fuzz::Fail("a number of %d digits was taken", series.width);
    const QString made =
        CFlipbookPrimitive::SequenceFileName(series.prefix, series.extension, series.first, series.width);
    if (made.compare(first, Qt::CaseInsensitive) != 0)
        orvia::fuzz::Fail("the series does not start with its first name");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    NoCanvasDrawing canvas;
    orvia::ScopedService<IElementCanvas> installed(&canvas);
    orvia::PromptCollector prompts;
    CSceneGraph scene(false);
    auto* flipbook = new CFlipbookPrimitive();
    auto* node = new CNode(flipbook, &scene, true);
    scene.AddLink(node, nullptr, -1, true);
    auto* proxy = new CFlipbookProxy(flipbook, nullptr);
    while (in.Left() > 0) {
        const QString first = ReadName(in);
        const QString last = ReadName(in);
        CheckSeries(first, last);
        flipbook->SetLoop(true);
        Variant result;
        proxy->InvokeByName(QStringLiteral("Replace"), orvia::DISPATCH_METHOD,
                            {Variant::FromString(first), Variant::FromString(last)}, &result);
        FlipbookSeries series;
        if (!FlipbookSeries::Parse(first, last, &series)) {
            if (result.Bool())
                orvia::fuzz::Fail("a refused pair was loaded");
            if (!flipbook->GetLoop())
                orvia::fuzz::Fail("a refused pair changed the flipbook");
        }
    }
    proxy->Release();
    return 0;
}
