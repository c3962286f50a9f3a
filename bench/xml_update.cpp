// XML template updates of 200 text windows: the first pass alone (parsing
// the description and reading its model) and a whole build on a canvas
// document whose scene holds the 200 windows (each found by name, its text
// replaced, a position key set). An automation system sends such updates
// while the message is on air, on the user-interface thread.

#include "OffscreenApplication.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "xmltemplates/builder/DescriptionReader.h"
#include "xmltemplates/builder/SceneBuilder.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kXmlUpdateBenchNodes = 200;
const CS kXmlUpdateBenchCanvas(720, 576, 1, 1, 0, 0, 25.0f);

std::u16string XmlUpdateBenchDescription()
{
    QString xml = QStringLiteral("<transition>");
    for (int i = 0; i < kXmlUpdateBenchNodes; ++i) {
        xml += QStringLiteral("<textwindow name=\"Field %1\" text=\"Result %1: 42 to 17\" inpoint=\"0\">"
                              "<keyframe frame=\"10\" posXr=\"%2\"/></textwindow>")
                   .arg(i + 1)
                   .arg(i * 0.01);
    }
    xml += QStringLiteral("</transition>");
    return xml.toStdU16String();
}

struct XmlUpdateBenchCanvas
{
    XmlUpdateBenchCanvas()
    {
        app = MakeOffscreenApplication();
        mainFrame = std::make_unique<orvia::CMainFrame>();
        mainFrameService = std::make_unique<orvia::ScopedService<orvia::CMainFrame>>(mainFrame.get());
        document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        document->OnNewDocument();
        document->GetFrameBufferMgr()->StartFrameBuffers();
        outputs = std::make_unique<orvia::CCanvasOutputs>(*document->GetFrameBufferMgr(), kXmlUpdateBenchCanvas);
        outputs->Bind(nullptr);
        CSceneGraph* scene = outputs->CurrentFrameBuffer()->GetScene();
        for (int i = 0; i < kXmlUpdateBenchNodes; ++i) {
            auto* node = new CNode(new CWindow2D(CWindow2D::kText), scene, true);
            node->SetName(QStringLiteral("Field %1").arg(i + 1));
            scene->AddLink(node, nullptr, -1, true);
        }
        description = XmlUpdateBenchDescription();
    }

    CTransformEventsFactory factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> factoryService{&factory};
    CCurrentTime time;
    orvia::ScopedService<CCurrentTime> timeService{&time};
    orvia::MessageFrameDefaults messageFrame;
    orvia::ScopedService<orvia::IMessageFrame> frameService{&messageFrame};
    std::unique_ptr<QApplication> app;
    // The builder works only while the program has its main frame.
    std::unique_ptr<orvia::CMainFrame> mainFrame;
    std::unique_ptr<orvia::ScopedService<orvia::CMainFrame>> mainFrameService;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    std::u16string description;
};

XmlUpdateBenchCanvas& XmlUpdateBench()
{
    static auto* bench = new XmlUpdateBenchCanvas;
    return *bench;
}

void BM_XmlUpdateFirstPassTwoHundredNodes(benchmark::State& state)
{
    const std::u16string xml = XmlUpdateBenchDescription();
    orvia::xmltemplates::CDescriptionReader::Defaults defaults;
    defaults.currentScene = [](int32_t, int32_t* id, QString* name) {
        *id = 1;
        *name = QStringLiteral("Current");
    };
    const orvia::xmltemplates::CDescriptionReader reader(defaults);
    for (auto _ : state) {
        orvia::pel::CElement* parsed = nullptr;
        orvia::pel::ParseXmlString(xml.c_str(), &parsed);
        orvia::pel::CElement* top = parsed->GetChildElement(0);
        auto description = reader.ReadFrameBuffer(*top);
        benchmark::DoNotOptimize(description.get());
        top->Release();
        parsed->Release();
    }
}
BENCHMARK(BM_XmlUpdateFirstPassTwoHundredNodes)->Unit(benchmark::kMillisecond);

void BM_XmlUpdateBuildTwoHundredTextWindows(benchmark::State& state)
{
    XmlUpdateBenchCanvas& bench = XmlUpdateBench();
    orvia::pel::CElement* parsed = nullptr;
    orvia::pel::ParseXmlString(bench.description.c_str(), &parsed);
    for (auto _ : state) {
        orvia::xmltemplates::CSceneBuilder builder(parsed, bench.document.get());
        if (!builder.BuildScene())
            state.SkipWithError("the build failed");
    }
    parsed->Release();
}
BENCHMARK(BM_XmlUpdateBuildTwoHundredTextWindows)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
