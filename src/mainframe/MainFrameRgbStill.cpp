// The main frame's side of the legacy character generator's exchange: the
// RGB still (the canvas rendered at the still raster and written as an RGBA
// still file) and the fetch request handed to the legacy fetch service.

#include "mainframe/MainFrame.h"

#include "mainframe/RgbaStillFile.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/LegacyFetch.h"
#include "platform/messaging/MessageMap.h"
#include "platform/prompt/PromptService.h"

#include <QFileInfo>

namespace {

void ShowRgbStillError(const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.buttons = orvia::PromptButtons::OK;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

namespace orvia {

bool CMainFrame::ExportRgbStill(const QString& path, const QString& description)
{
    const CS raster = RgbaStillRaster(GetCanvasCS());
    std::vector<uint8_t> pixels;
    ICanvasView* view = Service<ICanvasView>();
    if (!view || !view->CaptureCanvas(raster.width, raster.height, &pixels)) {
        ShowRgbStillError(QStringLiteral("Error on Export - the canvas could not be drawn"));
        return false;
    }
    QString reason;
    if (!WriteRgbaStillFile(path, description, pixels, raster, &reason)) {
        ShowRgbStillError(QStringLiteral("Error writing output file\n") + reason);
        return false;
    }
    return true;
}

bool CMainFrame::ExportLegacyRgba(const QString& path)
{
    return ExportRgbStill(path, QFileInfo(path).completeBaseName());
}

intptr_t CMainFrame::ServeLegacyFetch(MessageCall& call)
{
    VnxFetchRequest* request = PayloadValue<VnxFetchRequest>(call.payload.get());
    ILegacyFetch* fetch = Service<ILegacyFetch>();
    return request && fetch ? fetch->ServeFetchRequest(*request) : 0;
}

} // namespace orvia
