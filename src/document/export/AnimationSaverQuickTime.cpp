// The export engine's QuickTime path: the movie through the QuickTime movie
// exporter, its compression chosen in the standard compression dialog (the
// setting "Use QuickTime Codec Dialogs", on by default, which also loads
// the stored settings) or in "QuickTime Compress", or taken from the
// request when no one is asked. The movie goes to a temporary name first
// and is moved over the target with its field order written.

#include "document/export/AnimationSaver.h"

#include "document/export/ExportNames.h"
#include "document/export/QuickTimeExporter.h"
#include "media/export/ExportHelpers.h"
#include "media/ports/CompressionDialogs.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeCodecList.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QFile>

#include <atomic>
#include <memory>

namespace orvia {

namespace {

constexpr int kUseCodecDialogsDefault = 1;
// The last choice of "QuickTime Compress", kept for the process.
std::atomic<int32_t> g_lastQuickTimeCodec{-1};
std::atomic<int32_t> g_lastQuickTimeQuality{-1};

int32_t RequestQualityIndex(const AnimationSaveParams& request)
{
    return request.quality == -1 ? qt::CQuickTimeCodecList::kNormalQualityIndex : request.quality;
}

// "QuickTime Compress": false when cancelled; without the dialogs'
// service the request's codec and quality stand.
bool AskQuickTimeCodec(const AnimationSaveParams& request, int32_t* codec, int32_t* quality)
{
    ICompressionDialogs* dialogs = Service<ICompressionDialogs>();
    if (!dialogs) {
        *codec = request.codec;
        *quality = RequestQualityIndex(request);
        return true;
    }
    const qt::CQuickTimeCodecList& list = orvia::ServiceOrDefault<qt::CQuickTimeCodecList>();
    std::vector<QuickTimeCodecName> codecs;
    for (int32_t i = 0; i < list.Count(); ++i)
        codecs.push_back({list.Type(i), list.Name(i)});
    std::vector<std::string> qualities;
    for (int32_t i = 0; i < qt::CQuickTimeCodecList::kQualityCount; ++i)
        qualities.emplace_back(qt::CQuickTimeCodecList::Quality(i).name);
    const int32_t lastQuality = g_lastQuickTimeQuality;
    const QuickTimeCodecChoice choice = dialogs->ChooseQuickTimeCodec(
        codecs, qualities, g_lastQuickTimeCodec, lastQuality < 0 ? qt::CQuickTimeCodecList::kNormalQualityIndex
                                                                 : lastQuality);
    if (!choice.accepted)
        return false;
    *codec = choice.codec;
    *quality = choice.quality;
    g_lastQuickTimeCodec = choice.codec;
    g_lastQuickTimeQuality = choice.quality;
    return true;
}

} // namespace

bool CAnimationSaver::SaveQuickTimeMovie(const AnimationSaveParams& request)
{
    // The process's QuickTime; without one (a tool) an interface of the
    // export's own over this system's layer.
    std::unique_ptr<qt::CFfQuickTimeLayer> ownLayer;
    std::unique_ptr<qt::CQuickTimeInterface> ownQuickTime;
    qt::CQuickTimeInterface* quickTime = Service<qt::CQuickTimeInterface>();
    if (!quickTime) {
        ownLayer = std::make_unique<qt::CFfQuickTimeLayer>();
        ownQuickTime = std::make_unique<qt::CQuickTimeInterface>(*ownLayer);
        quickTime = ownQuickTime.get();
    }
    const bool alpha = request.Has(AnimationSaveParams::kSaveAlpha);
    CQuickTimeExporter exporter(*quickTime);
    exporter.SetFrameSource(&m_scene, &m_buffer, &m_host, &request);
    exporter.SetMovieSize(request.canvasWidth, request.canvasHeight, alpha ? 32 : 24);
    exporter.SetRange(request.startFrame, request.endFrame);
    exporter.SetCaptureOrigin(request.outputX, request.outputY);
    exporter.SetFrameSize(request.outputWidth, request.outputHeight);
    exporter.SetAlpha(alpha);
    exporter.SetInvertAlpha(request.Has(AnimationSaveParams::kInvertAlpha));
    exporter.SetShape(request.Has(AnimationSaveParams::kShapeVideo));
    exporter.SetFields(request.Has(AnimationSaveParams::kFieldRender),
                       request.Has(AnimationSaveParams::kInvertFields));
    exporter.SetForceCapture(request.Controls(AnimationSaveParams::kForceFbo));
    exporter.SetFollowActivation(request.Controls(AnimationSaveParams::kFollowActivation));
    orvia::ServiceOrDefault<qt::CQuickTimeCodecList>().Fill(*quickTime);

    const int useDialogs = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(
        QStringLiteral("Settings"), QStringLiteral("Use QuickTime Codec Dialogs"), kUseCodecDialogsDefault);
    if (useDialogs > 0)
        exporter.LoadCompressionSettings();
    int32_t codec = -1;
    int32_t quality = -1;
    if (!m_interactive) {
        codec = request.codec;
        quality = RequestQualityIndex(request);
    } else {
        bool askOwn = useDialogs <= 0;
        if (!askOwn) {
            const qt::ComponentResult chosen = exporter.ChooseCompression(-1);
            if (chosen == qt::scUserCancelled)
                return false;
            // Confirmed: the exporter compresses as the dialog set it.
            askOwn = chosen != qt::noErr;
        }
        if (askOwn && !AskQuickTimeCodec(request, &codec, &quality))
            return false;
    }
    exporter.SetCompression(codec, quality);

    const QString target = request.Target();
    const QString temporary = MakeTempExportName(target);
    qt::OSErr error = qt::noErr;
    try {
        error = exporter.SaveMovie(temporary.toStdU16String());
    } catch (...) {
        QFile::remove(temporary);
        return ReportExportError(request, QStringLiteral("Could not save %1\nUnknown error").arg(temporary));
    }
    m_written = exporter.GetWrittenFrames();
    if (error != qt::noErr) {
        QFile::remove(temporary);
        // Escape is the operator's own choice, not a failure to report.
        if (error == qt::userCanceledErr && exporter.LastError().isEmpty())
            return false;
        if (!exporter.LastError().isEmpty())
            return ReportExportError(request, exporter.LastError());
        return ReportExportError(request, QStringLiteral("Could not save %1\nQuickTime error %2").arg(temporary).arg(error));
    }
    WriteFieldOrder(temporary, request.Has(AnimationSaveParams::kFieldRender),
                    request.Has(AnimationSaveParams::kInvertFields));
    QString message;
    if (RenameTempFile(temporary, target, &message) != 0)
        return ReportExportError(request, message);
    return true;
}

} // namespace orvia
