#include "document/export/AnimationSaver.h"

#include "document/export/EscapeKey.h"
#include "document/export/ExportFileTypes.h"
#include "document/export/ExportFrameLoop.h"
#include "document/export/ExportNames.h"
#include "document/export/ExportPixels.h"
#include "document/export/StillFiles.h"
#include "document/ports/MessageFrame.h"
#include "media/export/AviWriter.h"
#include "media/export/ExportHelpers.h"
#include "media/export/ExportReporter.h"
#include "media/ports/CompressionDialogs.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/MovieWriter.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace orvia {

namespace {

// One export in the process at a time.
std::atomic<bool> g_exportRunning{false};
// Its request (user-interface thread only).
AnimationSaveParams g_requestInProgress;

constexpr int32_t kPalWidth = 720;
constexpr int32_t kPalHeight = 576;

const QString kSavingFrame = QStringLiteral("Saving Frame %1, press Esc to Cancel");
const QString kSavingMatteFrame = QStringLiteral("Saving Matte Frame %1, press Esc to Cancel");

class ExportRunningFlag
{
public:
    explicit ExportRunningFlag(const AnimationSaveParams& request)
    {
        g_exportRunning = true;
        g_requestInProgress = request;
    }
    ~ExportRunningFlag()
    {
        g_exportRunning = false;
        g_requestInProgress = {};
    }
    ExportRunningFlag(const ExportRunningFlag&) = delete;
    ExportRunningFlag& operator=(const ExportRunningFlag&) = delete;
};

// RGBA pixels to the rows of a Windows bitmap: B, G, R (and A), each row at
// `stride`; with alpha and colour still premultiplied, colour is divided by
// alpha once.
void ToBitmapRows(const uint8_t* rgba, uint8_t* bitmap, int32_t width, int32_t height, int32_t stride, bool alpha,
                  bool unpremultiply)
{
    const ExportAlphaTables& tables = BuildAlphaTables();
    const int32_t bytes = alpha ? 4 : 3;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        uint8_t* target = bitmap + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < width; ++x, source += 4, target += bytes) {
            const uint8_t a = source[3];
            const bool divide = alpha && unpremultiply;
            target[0] = divide ? tables.unshape[source[2]][a] : source[2];
            target[1] = divide ? tables.unshape[source[1]][a] : source[1];
            target[2] = divide ? tables.unshape[source[0]][a] : source[0];
            if (alpha)
                target[3] = a;
        }
    }
}

// The share of the canvas standard the safe-title area takes while the
// operator has set none, centred (as the canvas shows it).
constexpr float kDefaultSafeTitleShare = 0.8f;

// Clip to Safe Title: the output rectangle becomes the safe-title area (in
// pixels of the canvas standard, from the top) scaled to the canvas size,
// kept inside the canvas; its corner is the lower left one, as the
// read-back counts rows from the bottom. With square pixels the area's
// edges are cut to whole pixels before scaling.
void ClipToSafeTitleArea(AnimationSaveParams& request, const CS& standard,
                         std::optional<IMessageFrame::SafeTitleRect> area)
{
    const auto standardWidth = static_cast<float>(std::max(standard.width, 1));
    const auto standardHeight = static_cast<float>(std::max(standard.height, 1));
    IMessageFrame::SafeTitleRect rect;
    if (area) {
        rect = *area;
    } else {
        rect.width = standardWidth * kDefaultSafeTitleShare;
        rect.height = standardHeight * kDefaultSafeTitleShare;
        rect.left = (standardWidth - rect.width) / 2.0f;
        rect.top = (standardHeight - rect.height) / 2.0f;
    }
    const double sx = request.canvasWidth / static_cast<double>(standardWidth);
    const double sy = request.canvasHeight / static_cast<double>(standardHeight);
    int32_t x = 0, top = 0, width = 0, height = 0;
    if (standard.GetPixelAspect() == 1.0) {
        const auto left = static_cast<int32_t>(rect.left);
        const auto upper = static_cast<int32_t>(rect.top);
        const auto right = static_cast<int32_t>(rect.left + rect.width);
        const auto lower = static_cast<int32_t>(rect.top + rect.height);
        width = static_cast<int32_t>((right - left) * sx);
        height = static_cast<int32_t>((lower - upper) * sy);
        x = static_cast<int32_t>(left * sx);
        top = static_cast<int32_t>(upper * sy);
    } else {
        width = static_cast<int32_t>(rect.width * sx);
        height = static_cast<int32_t>(rect.height * sy);
        x = static_cast<int32_t>(rect.left * sx);
        top = static_cast<int32_t>(rect.top * sy);
    }
    x = std::clamp(x, 0, request.canvasWidth - 1);
    top = std::clamp(top, 0, request.canvasHeight - 1);
    width = std::clamp(width, 1, request.canvasWidth - x);
    height = std::clamp(height, 1, request.canvasHeight - top);
    request.outputX = x;
    request.outputY = request.canvasHeight - top - height;
    request.outputWidth = width;
    request.outputHeight = height;
}

} // namespace

struct CAnimationSaver::Run
{
    bool borrowed = false;
};

CAnimationSaver::CAnimationSaver(CSceneGraph& scene, CFrameBuffer& buffer, ExportHost host)
    : m_scene(scene), m_buffer(buffer), m_host(std::move(host))
{
    if (!m_host.escapeDown)
        m_host.escapeDown = [] { return IsEscapeKeyDown(); };
}

CAnimationSaver::~CAnimationSaver() = default;

bool CAnimationSaver::IsExportRunning()
{
    return g_exportRunning;
}

AnimationSaveParams CAnimationSaver::ExportRequestInProgress()
{
    return g_exportRunning ? g_requestInProgress : AnimationSaveParams{};
}

void CAnimationSaver::SetRequestInProgress(const AnimationSaveParams& request)
{
    if (g_exportRunning)
        g_requestInProgress = request;
}

CExportReporter CAnimationSaver::Reporter(const AnimationSaveParams& request) const
{
    // The program around the export shows the box (none: only logged).
    const std::function<void(const QString&)>& shown = m_host.messageBox;
    return CExportReporter(request.Controls(AnimationSaveParams::kInteractive), [&shown](const QString& message) {
        if (shown)
            shown(message);
        return IDOK;
    });
}

bool CAnimationSaver::ReportExportError(const AnimationSaveParams& request, const QString& text)
{
    m_error = text;
    Reporter(request).ReportExportMessageW(text);
    return false;
}

bool CAnimationSaver::ReportExportError(const AnimationSaveParams& request, const char* text)
{
    m_error = QString::fromLocal8Bit(text ? text : "");
    Reporter(request).ReportExportMessage(text);
    return false;
}

bool CAnimationSaver::SaveAnimation(const ExportFileType& row, AnimationSaveParams request)
{
    m_error.clear();
    m_written = 0;
    if (IsExportRunning()) {
        m_error = QStringLiteral("Another export is running");
        return false;
    }
    const int32_t width = m_buffer.GetWidth();
    const int32_t height = m_buffer.GetHeight();
    if (request.canvasWidth == 0 && request.canvasHeight == 0) {
        request.canvasWidth = width;
        request.canvasHeight = height;
    }
    if (row.kind == CExportFileTypes::kQuantelKind) {
        // Quantel stills are multiples of 8 by 4 pixels: the nearest size.
        request.canvasWidth = SnapToMultiple(request.canvasWidth, kQuantelWidthStep);
        request.canvasHeight = SnapToMultiple(request.canvasHeight, kQuantelHeightStep);
        if (request.canvasWidth < kQuantelWidthStep || request.canvasHeight < kQuantelHeightStep
            || request.canvasWidth > kMaxCanvasSide || request.canvasHeight > kMaxCanvasSide) {
            m_error = QStringLiteral("Canvas cannot be sized to a %1 x %2 image")
                          .arg(request.canvasWidth)
                          .arg(request.canvasHeight);
            CLogger::Instance().Log(7, "Main", "%s", m_error.toUtf8().constData());
            if (m_host.messageBox)
                m_host.messageBox(m_error);
            return false;
        }
    }
    // The canvas is drawn off-screen at the size asked for (Quantel stills
    // at the nearest size they take). A plug-in reads the output's own
    // shared frames and the legacy still has the legacy raster, so those two
    // take the output's size only.
    const bool outputSize = request.canvasWidth == width && request.canvasHeight == height;
    const bool fixedSize = (row.kind == CExportFileTypes::kPluginKind && row.owner)
                           || row.kind == CExportFileTypes::kLegacyRgbaKind;
    const bool drawable = request.canvasWidth >= 1 && request.canvasHeight >= 1
                          && request.canvasWidth <= kMaxCanvasSide && request.canvasHeight <= kMaxCanvasSide;
    if ((!outputSize && (fixedSize || !drawable)) || width < 1 || height < 1) {
        CLogger::Instance().Log(15, "Main", "SetCanvas %d x %d failed!", request.canvasWidth, request.canvasHeight);
        return ReportExportError(request, QStringLiteral("Cannot save at this image size"));
    }
    if (request.endFrame < request.startFrame || request.startFrame < 0)
        return ReportExportError(request, QStringLiteral("The frame range %1 to %2 is empty")
                                              .arg(request.startFrame)
                                              .arg(request.endFrame));
    if (request.endFrame - request.startFrame + 1 > kMaxFrames)
        return ReportExportError(request, QStringLiteral("%1 frames are more than one export writes")
                                              .arg(request.endFrame - request.startFrame + 1));
    // A scene not yet on any output borrows the buffer while it is drawn,
    // when the text windows' host holds the buffer's text view.
    m_run = std::make_unique<Run>();
    if (!m_scene.GetDefaultFrameBuffer()) {
        if (!m_buffer.HasTextWindowView())
            return ReportExportError(request, QStringLiteral("The message has no output to be drawn on"));
        m_scene.SetDefaultFrameBuffer(&m_buffer);
        m_run->borrowed = true;
    }
    ExportRunningFlag running(request);
    // A key pressed before the export does not cancel it.
    if (request.Controls(AnimationSaveParams::kInteractive))
        m_host.escapeDown();
    BuildAlphaTables();
    if (width == kPalWidth && height == kPalHeight)
        request.options |= AnimationSaveParams::kStandard625;
    request.outputWidth = request.canvasWidth;
    request.outputHeight = request.canvasHeight;
    request.outputX = 0;
    request.outputY = 0;
    // Quantel stills keep their whole raster.
    if (request.Has(AnimationSaveParams::kClipToSafeTitle) && row.kind != CExportFileTypes::kQuantelKind) {
        const IMessageFrame* frame = Service<IMessageFrame>();
        CS standard;
        if (frame)
            standard = frame->GetCanvasCS();
        else
            m_buffer.GetCS(&standard);
        ClipToSafeTitleArea(request, standard, frame ? frame->GetSafeTitleRect() : std::nullopt);
    }
    m_retryBudget = request.Controls(AnimationSaveParams::kRetry) ? kFullRetryBudget : 0;
    m_interactive = request.Controls(AnimationSaveParams::kInteractive);

    SetRequestInProgress(request);

    bool ok = false;
    bool announce = true;
    QString written = QStringLiteral("Animation written to %1").arg(request.Target());
    if (row.kind == CExportFileTypes::kQuickTimeKind) {
        ok = SaveQuickTimeMovie(request);
    } else if (row.kind == CExportFileTypes::kAviKind) {
        ok = SaveAviMovie(request);
    } else if (row.kind == CExportFileTypes::kPluginKind && row.owner) {
        // The plug-in writes the file on its own, from the frames it is handed.
        ok = SaveThroughPlugin(request, row.owner);
        written += QStringLiteral(" - Conversion may still be in process.");
    } else if (row.kind == CExportFileTypes::kPluginKind) {
        // A movie row of this program's own, written through FFmpeg.
        ok = SaveMovie(request, false);
    } else if (row.kind == CExportFileTypes::kQuantelKind) {
        ok = SaveQuantelStills(request);
        written = QStringLiteral("Animation written to %1").arg(request.path);
    } else if (row.kind == CExportFileTypes::kLegacyRgbaKind) {
        // The main frame writes the legacy CG's RGBA still itself and says
        // why when it cannot.
        if (IMessageFrame* frame = Service<IMessageFrame>()) {
            ok = frame->ExportLegacyRgba(request.Target());
            announce = ok;
        } else {
            ok = ReportExportError(request, QStringLiteral("No exporter writes %1").arg(request.Target()));
            announce = false;
        }
    } else if (row.kind == CExportFileTypes::kAllFilesKind || row.kind == CExportFileTypes::kMessageKind
               || row.kind == CExportFileTypes::kEffectsKind) {
        ok = ReportExportError(request, QStringLiteral("No exporter writes %1").arg(request.Target()));
        announce = false;
    } else {
        ok = SaveStillSequence(request);
    }
    if (m_run->borrowed)
        m_scene.SetDefaultFrameBuffer(nullptr);
    m_run.reset();
    if (announce && m_host.announce)
        m_host.announce(ok ? written : QStringLiteral("Animation cancelled"));
    if (ok)
        CLogger::Instance().Log(3, "Main", "Exported frames %d to %d to %s", request.startFrame, request.endFrame,
                                request.Target().toUtf8().constData());
    return ok;
}

bool CAnimationSaver::SaveStillSequence(const AnimationSaveParams& request)
{
    if (request.Controls(AnimationSaveParams::kRetry) && m_retryBudget <= 0)
        return false;
    CExportFrameLoop loop(m_scene, m_buffer, m_host, request);
    QString error;
    if (!loop.Begin(&error))
        return ReportExportError(request, error);
    const bool png = request.extension == QLatin1String("png");
    const bool alpha = request.Has(AnimationSaveParams::kSaveAlpha);
    const int32_t width = loop.Width();
    const int32_t height = loop.Height();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const QString compression = CompressionName(request.compression);
    bool failed = false;
    const bool completed = loop.Run(kSavingFrame, CExportFrameLoop::FieldFrames::All, [&](int32_t f, uint8_t* rgba) {
        ApplyMatteAndShape(rgba, pixels, request.Has(AnimationSaveParams::kShapeVideo), false, false);
        const QString target = StillFileName(request.path, request.extension, f, request.startFrame,
                                             request.endFrame, m_retryBudget);
        bool written = false;
        do {
            const QString temporary = MakeTempExportName(target);
            try {
                if (png) {
                    written = WritePngStill(temporary, rgba, width, height, alpha,
                                            PngCompressionLevel(request.quality));
                } else {
                    MagickStillOptions options;
                    options.extension = request.extension;
                    options.compression = compression;
                    options.alpha = alpha && request.Has(AnimationSaveParams::kFormatHasAlpha);
                    options.quality = request.quality;
                    WriteMagickStill(temporary, rgba, width, height, options);
                    written = true;
                }
            } catch (const MagickStillError& magick) {
                ReportExportError(request, magick.what());
                QFile::remove(temporary);
                break;
            } catch (const std::exception& other) {
                // Another try of the same frame while the budget lasts.
                CLogger::Instance().Log(7, "Main", "Writing %s failed: %s", target.toUtf8().constData(), other.what());
                QFile::remove(temporary);
                --m_retryBudget;
                continue;
            }
            if (!written) {
                QFile::remove(temporary);
                ReportExportError(request, QStringLiteral("%1 could not be written").arg(target));
                break;
            }
            QString message;
            if (RenameTempFile(temporary, target, &message) != 0) {
                written = false;
                ReportExportError(request, message);
            }
            break;
        } while (m_retryBudget > 0);
        if (request.Controls(AnimationSaveParams::kRetry))
            m_retryBudget = kFullRetryBudget;
        if (written)
            ++m_written;
        else
            failed = true;
        return true; // a still that failed is skipped; the export's result is false
    });
    if (!completed && loop.ReadFailed())
        ReportExportError(request, QStringLiteral("A frame could not be read back"));
    return completed && !failed;
}

bool CAnimationSaver::SaveAviMovie(const AnimationSaveParams& request)
{
    const bool alpha = request.Has(AnimationSaveParams::kSaveAlpha);
    const int32_t bits = alpha ? 32 : 24;
    const int32_t passes = alpha && request.Has(AnimationSaveParams::kMatte) ? 2 : 1;
    const std::vector<AviCompressorEntry>& compressors = CAviWriter::CompressorList();
    int32_t codec = request.codec;
    if (request.Controls(AnimationSaveParams::kInteractive)) {
        if (ICompressionDialogs* dialogs = Service<ICompressionDialogs>()) {
            std::vector<std::string> names;
            for (const AviCompressorEntry& entry : compressors)
                names.push_back(entry.description);
            const CompressorChoice choice = dialogs->ChooseAviCompressor(names, std::max(codec, 0));
            if (!choice.accepted)
                return false;
            codec = choice.codec;
        }
    }
    const uint32_t fourCC =
        codec >= 0 && static_cast<size_t>(codec) < compressors.size() ? compressors[static_cast<size_t>(codec)].fourCC : 0;
    const int32_t width = request.outputWidth;
    const int32_t height = request.outputHeight;
    if (const std::string refused = CAviWriter::FixedSizeError(fourCC, width, height); !refused.empty())
        return ReportExportError(request, QString::fromStdString(refused));
    const int32_t stride = CAviWriter::RowStride(width, bits);
    std::vector<uint8_t> bitmap(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool ok = true;
    for (int32_t pass = 0; ok && pass < passes; ++pass) {
        const bool matte = pass == 1;
        const QString target = matte ? request.path + QStringLiteral(".matte.") + request.extension : request.Target();
        const QString temporary = MakeTempExportName(target);
        CAviWriter writer;
        if (!writer.Open(QFile::encodeName(temporary).toStdString(), width, height, m_buffer.GetFrameRate(), bits,
                         fourCC)) {
            QFile::remove(temporary);
            return ReportExportError(request, QString::fromStdString(writer.LastError()));
        }
        CExportFrameLoop loop(m_scene, m_buffer, m_host, request);
        QString error;
        if (!loop.Begin(&error)) {
            writer.Finish();
            QFile::remove(temporary);
            return ReportExportError(request, error);
        }
        const bool shape = request.Has(AnimationSaveParams::kShapeVideo);
        const bool invert = request.Has(AnimationSaveParams::kInvertAlpha);
        ok = loop.Run(matte ? kSavingMatteFrame : kSavingFrame, CExportFrameLoop::FieldFrames::InsideRange,
                      [&](int32_t f, uint8_t* rgba) {
                          if (alpha)
                              ApplyMatteAndShape(rgba, pixels, shape, invert, matte);
                          ToBitmapRows(rgba, bitmap.data(), width, height, stride, alpha, !matte && !shape);
                          if (!writer.WriteFrame(bitmap.data())) {
                              ReportExportError(request, QString::asprintf("AVI write to %s failed on frame %d (err = 0x%x)\n",
                                                                           temporary.toUtf8().constData(), f, 1));
                              return false;
                          }
                          ++m_written;
                          return true;
                      });
        const bool finished = writer.Finish();
        if (ok && !finished)
            ok = ReportExportError(request, QString::fromStdString(writer.LastError()));
        if (!ok) {
            QFile::remove(temporary);
            break;
        }
        QString message;
        ok = RenameTempFile(temporary, target, &message) == 0;
        if (!ok) {
            ReportExportError(request, message);
            break;
        }
        WriteFieldOrder(target, request.Has(AnimationSaveParams::kFieldRender),
                    request.Has(AnimationSaveParams::kInvertFields));
    }
    return ok;
}

// A movie through FFmpeg's writer (the QuickTime movie with the Animation
// codec and its key, or the container of the extension).
bool CAnimationSaver::SaveMovie(const AnimationSaveParams& request, bool quickTime)
{
    const QString target = request.Target();
    // The writer picks its container by the name's extension.
    const QString temporary = MakeTempExportName(target) + QLatin1Char('.') + request.extension;
    CMovieWriter writer;
    if (!writer.Open(QFile::encodeName(temporary).toStdString(), request.outputWidth, request.outputHeight,
                     m_buffer.GetFrameRate(), GL_RGBA))
        return ReportExportError(request, quickTime ? QStringLiteral("Could not save %1\nQuickTime error %2")
                                                          .arg(temporary, writer.LastError())
                                                    : writer.LastError());
    CExportFrameLoop loop(m_scene, m_buffer, m_host, request);
    QString error;
    if (!loop.Begin(&error)) {
        writer.Finish();
        QFile::remove(temporary);
        return ReportExportError(request, error);
    }
    bool ok = loop.Run(kSavingFrame, CExportFrameLoop::FieldFrames::All, [&](int32_t f, uint8_t* rgba) {
        OutputFrame frame;
        frame.frame = f;
        frame.pixels = rgba;
        frame.width = loop.Width();
        frame.height = loop.Height();
        frame.stride = loop.Width() * 4;
        frame.format = GL_RGBA;
        if (!writer.WriteFrame(frame))
            return false;
        ++m_written;
        return true;
    });
    const bool finished = writer.Finish();
    if (ok && !finished)
        ok = ReportExportError(request, writer.LastError());
    if (!ok) {
        QFile::remove(temporary);
        return false;
    }
    QString message;
    if (RenameTempFile(temporary, target, &message) != 0)
        return ReportExportError(request, message);
    WriteFieldOrder(target, request.Has(AnimationSaveParams::kFieldRender),
                    request.Has(AnimationSaveParams::kInvertFields));
    return true;
}

} // namespace orvia
