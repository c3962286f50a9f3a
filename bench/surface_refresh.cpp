// The "Surface" page over a model of 200 surfaces: a selection refresh of
// the properties view (the 201 records read from the model, then the page
// showing the current surface with its Surface and Texture lists), and the
// page's own refresh of the current surface. Budget: one frame (16 ms).

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"

#include "support/document/OneSceneFrameBuffers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kSurfaceRefreshBenchGroups = 200;
constexpr int32_t kSurfaceRefreshBenchLength = 100;

// A strip of 200 triangles, each its own group with its own material.
QString SurfaceRefreshBenchModel(const QTemporaryDir& folder)
{
    std::string obj = "mtllib strip.mtl\n";
    std::string mtl;
    for (int i = 0; i <= kSurfaceRefreshBenchGroups; ++i)
        obj += "v " + std::to_string(i) + " 0 0\nv " + std::to_string(i) + " 1 0\n";
    for (int i = 0; i < kSurfaceRefreshBenchGroups; ++i) {
        const std::string n = std::to_string(i);
        mtl += "newmtl m" + n + "\nKd 0.5 0.5 0.5\n";
        obj += "g part" + n + "\nusemtl m" + n + "\nf " + std::to_string(2 * i + 1) + " " + std::to_string(2 * i + 3) +
               " " + std::to_string(2 * i + 2) + "\n";
    }
    QFile material(folder.filePath(QStringLiteral("strip.mtl")));
    if (material.open(QIODevice::WriteOnly))
        material.write(mtl.data(), static_cast<qint64>(mtl.size()));
    const QString path = folder.filePath(QStringLiteral("strip.obj"));
    QFile model(path);
    if (model.open(QIODevice::WriteOnly))
        model.write(obj.data(), static_cast<qint64>(obj.size()));
    return path;
}

struct SurfaceRefreshBenchCanvas
{
    SurfaceRefreshBenchCanvas()
    {
        app = MakeOffscreenApplication();
        std::unique_ptr<C3DObjectPrimitive> model =
            orvia::LoadModelFile(SurfaceRefreshBenchModel(folder), false, false);
        if (!model || model->GetSurfaceCount() != kSurfaceRefreshBenchGroups)
            return;
        node = new CNode(model.release(), &scene, true);
        scene.AddLink(node, nullptr, -1, true);
        node->SetEndFrame(kSurfaceRefreshBenchLength, false, false);
        node->FindTransformation(QStringLiteral("Default"))->Resize(kSurfaceRefreshBenchLength, false, true);
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
        canvas->SelectNode(node, true, false, false, &scene);
        scene.AddTimelineNode(node);
        view->UpdatePages(false, nullptr);
        page = view->Pages()->SurfacePage();
    }

    std::unique_ptr<QApplication> app;
    QTemporaryDir folder;
    CSceneGraph scene{false};
    CNode* node = nullptr;
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
    CSurfacePropPage* page = nullptr;
};

SurfaceRefreshBenchCanvas& SurfaceRefreshBench()
{
    static auto* canvas = new SurfaceRefreshBenchCanvas;
    return *canvas;
}

void BM_SelectionRefreshOfTwoHundredSurfaces(benchmark::State& state)
{
    SurfaceRefreshBenchCanvas& canvas = SurfaceRefreshBench();
    if (!canvas.page || canvas.page->Records().size() != kSurfaceRefreshBenchGroups + 1) {
        state.SkipWithError("the model of 200 surfaces did not reach the surface page");
        return;
    }
    for (auto _ : state)
        canvas.view->UpdatePages(false, nullptr);
    state.SetItemsProcessed(state.iterations() * (kSurfaceRefreshBenchGroups + 1));
}
BENCHMARK(BM_SelectionRefreshOfTwoHundredSurfaces)->Unit(benchmark::kMicrosecond);

void BM_PageRefreshOfOneOfTwoHundredSurfaces(benchmark::State& state)
{
    SurfaceRefreshBenchCanvas& canvas = SurfaceRefreshBench();
    if (!canvas.page) {
        state.SkipWithError("the model of 200 surfaces did not reach the surface page");
        return;
    }
    if (auto* lock = dynamic_cast<QCheckBox*>(canvas.page->Control(CSurfacePropPage::kLock)))
        lock->setChecked(false);
    canvas.page->SetCurrentSurface(kSurfaceRefreshBenchGroups / 2);
    if (canvas.page->GetSurfaceIndex() != kSurfaceRefreshBenchGroups / 2) {
        state.SkipWithError("the page did not take surface 100");
        return;
    }
    for (auto _ : state)
        canvas.page->Refresh();
}
BENCHMARK(BM_PageRefreshOfOneOfTwoHundredSurfaces)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
