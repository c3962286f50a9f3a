// The canvas view's checks after a message was read: each node's clip on
// its clip device, its movie file and the faces of its text windows. What
// is missing is reported in fixed wordings; missing faces are collected
// into one summary after the read, each face named once.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "media/movie/MoviePrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipDevices.h"
#include "scene/ports/ClipRole.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/safety/LivenessToken.h"
#include "text/fonts/FontLocator.h"
#include "text/fonts/FontRequest.h"
#include "text/window/Window2D.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

// A device's own error text is taken up to this length.
constexpr qsizetype kChecksDeviceErrorLength = 260;
// The status colour of a missing face: RGB(0, 192, 0).
constexpr uint32_t kChecksMissingFontColour = 0x00C000;

void ShowCheckMessage(const QString& text, orvia::PromptIcon icon)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = icon;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// Whether Fontconfig serves the family (its own configuration, one lock).
bool IsFaceInstalled(const QString& face)
{
    static std::mutex locatorLock;
    static orvia::FontLocator locator;
    const std::lock_guard<std::mutex> lock(locatorLock);
    orvia::FontRequest request;
    request.family = face.toStdString();
    return locator.Locate(request).has_value();
}

// Whether the node's missing media were reported already; notes it when
// not. Nodes that are gone leave the list.
bool AlreadyReported(std::vector<std::weak_ptr<orvia::LivenessToken>>& reported, const CNode& node)
{
    const std::shared_ptr<orvia::LivenessToken>& token = node.GetLivenessToken();
    if (!token)
        return false;
    std::erase_if(reported, [](const std::weak_ptr<orvia::LivenessToken>& at) { return at.expired(); });
    for (const std::weak_ptr<orvia::LivenessToken>& at : reported)
        if (at.lock() == token)
            return true;
    reported.push_back(token);
    return false;
}

} // namespace

// Every node of the scene is checked, then the missing faces are summed up.
void CMfcglView::VerifyLoadedScene(CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        CMfcglViewCommands::VerifyNodeMedia(*this, node);
    CMfcglViewCommands::ReportMissingFonts(*this, QString::fromLatin1(orvia::kDefaultFontFamily));
}

void CMfcglViewCommands::VerifyNodeMedia(CMfcglView& view, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return;
    const bool loading = view.m_state->document && view.m_state->document->IsLoadingFlagSet();
    switch (primitive->GetTypeId()) {
    case orvia::ptype::TextWindow:
    case orvia::ptype::ClockTimer:
    case orvia::ptype::SplineWindow:
        primitive->ResetEffects();
        if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
            for (const QString& face : window->CollectFontNames())
                if (!IsFaceInstalled(face))
                    NoteMissingFont(view, face);
        }
        break;
    case orvia::ptype::Clip:
        if (loading)
            VerifyClip(view, *node, *primitive);
        break;
    case orvia::ptype::Media:
        if (auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(primitive); movie && loading) {
            const orvia::CMovieMgr& manager = movie->GetMovieMgr();
            if (!manager.HasVideo() && !manager.HasAudio() && !AlreadyReported(view.m_state->reportedMedia, *node))
                ShowCheckMessage(QStringLiteral("Movie file \"%1\" not loaded for \"%2\"")
                                     .arg(movie->GetMovieFileName(true), node->GetNodeName()),
                                 orvia::PromptIcon::Error);
        }
        break;
    default: break;
    }
}

// The clip device is asked whether it holds the clip; a clip object that
// can cue the clip itself does so instead of a report.
void CMfcglViewCommands::VerifyClip(CMfcglView& view, CNode& node, CPrimitive& primitive)
{
    auto* clip = dynamic_cast<orvia::IClipRole*>(&primitive);
    const CClipData* data = clip ? clip->GetClipDescription() : nullptr;
    if (!data)
        return;
    orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
    if (devices && devices->IsClipPresent(*data))
        return;
    if (clip->RecueMissingClip() || AlreadyReported(view.m_state->reportedMedia, node))
        return;
    QString text = QStringLiteral("Clip was not found or not valid");
    if (devices) {
        const QString deviceError = devices->GetLastError(data->GetDeviceName());
        if (!deviceError.isEmpty())
            text = deviceError.left(kChecksDeviceErrorLength);
    }
    const QString report = QStringLiteral("Error: %1.\n\nObject: %2\nClip: %3")
                               .arg(text, node.GetNodeName(), QString::fromStdString(data->GetClipName()));
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    // A read the remote interface runs asks nobody: the status bar says it.
    if (frame && frame->IsRemoteBusy())
        frame->ShowStatusText(report);
    else
        ShowCheckMessage(report, orvia::PromptIcon::Warning);
}

void CMfcglViewCommands::NoteMissingFont(CMfcglView& view, const QString& face)
{
    const QString line = face + QLatin1Char('\n');
    if (view.m_state->missingFonts.split(QLatin1Char('\n')).contains(face))
        return;
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        frame->ShowColouredStatusText(QStringLiteral("Font \"%1\" is not available\n").arg(face),
                                      kChecksMissingFontColour);
    view.m_state->missingFonts += line;
}

void CMfcglViewCommands::ReportMissingFonts(CMfcglView& view, const QString& defaultFace)
{
    if (view.m_state->missingFonts.isEmpty())
        return;
    const auto count = static_cast<int32_t>(view.m_state->missingFonts.count(QLatin1Char('\n')));
    ShowCheckMessage(QStringLiteral("The following %1 fonts are not available:\n\n").arg(count) +
                         view.m_state->missingFonts + QStringLiteral("\nFont has been defaulted to %1.").arg(defaultFace),
                     orvia::PromptIcon::Warning);
    view.m_state->missingFonts.clear();
}
