#pragma once

// CAnimationSaver: the export engine. It draws a frame range of a message
// off screen through a frame buffer's pass set-up (as an output draws it),
// reads each frame back and hands it to one writer by the row of the export
// file-type table: numbered stills (PNG through FreeImage, every other
// format through ImageMagick), an AVI movie with an optional matte movie
// (CAviWriter), a QuickTime or other movie, the frames of a file type a
// plug-in registered (handed to that plug-in through the frame buffer's
// shared frames and its export events, AnimationSaverPlugin.cpp), or
// Quantel ".vpb" stills (AnimationSaverQuantel.cpp). Each file the engine
// writes itself is written to a temporary name first and moved over its
// target at the end. The canvas is drawn at the frame buffer's size (a
// request of another size is refused), Quantel stills at the nearest
// multiple of 8 by 4 pixels of it.
//
// One export at a time in the process: a second SaveAnimation while one runs
// answers false at once. Frames before the start are drawn first without
// being kept, so that the animation's state builds up; a transform that the
// animation activates is followed from its frame 0 while the file numbers go
// on. Escape, read once a frame from the keyboard's state when the request
// is interactive, cancels. Runs on the user-interface thread: it makes its
// own off-screen context current and releases it at the end.

#include "document/export/AnimationSaveParams.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CSceneGraph;

namespace orvia {

class CExportReporter;
class CFrameBuffer;
struct ExportFileType;

// What an export tells the program around it; each member may be empty.
struct ExportHost
{
    // "Saving Frame %d, press Esc to Cancel" and the like.
    std::function<void(const QString&)> status;
    // The result line ("Animation written to ...", "Animation cancelled").
    std::function<void(const QString&)> announce;
    // A failure of an interactive export, shown to the operator.
    std::function<void(const QString&)> messageBox;
    // Whether Escape is held now (default: the keyboard's state, never on a
    // machine without a display).
    std::function<bool()> escapeDown;
};

class CAnimationSaver
{
public:
    static constexpr int32_t kFullRetryBudget = 5;
    // The most frames one export writes (ten minutes at 60 frames a second).
    static constexpr int32_t kMaxFrames = 36000;
    // The largest canvas side an export draws.
    static constexpr int32_t kMaxCanvasSide = 8192;
    // Quantel stills are a multiple of 8 pixels wide and 4 high.
    static constexpr int32_t kQuantelWidthStep = 8;
    static constexpr int32_t kQuantelHeightStep = 4;

    CAnimationSaver(CSceneGraph& scene, CFrameBuffer& buffer, ExportHost host = {});
    ~CAnimationSaver();
    CAnimationSaver(const CAnimationSaver&) = delete;
    CAnimationSaver& operator=(const CAnimationSaver&) = delete;

    // The whole export of one request with the writer of `row`.
    bool SaveAnimation(const ExportFileType& row, AnimationSaveParams request);
    // Whether an export runs in the process now.
    static bool IsExportRunning();
    // The request of the export that runs now, as its writer last changed
    // it (a plug-in's matte pass ends its path in ".matte"); empty when
    // none runs. A plug-in reads it during its export events.
    static AnimationSaveParams ExportRequestInProgress();
    const QString& LastError() const { return m_error; }
    int32_t GetWrittenCount() const { return m_written; }

    struct Run;

private:
    bool SaveStillSequence(const AnimationSaveParams& request);
    bool SaveAviMovie(const AnimationSaveParams& request);
    // Through the QuickTime movie exporter (AnimationSaverQuickTime.cpp).
    bool SaveQuickTimeMovie(const AnimationSaveParams& request);
    bool SaveMovie(const AnimationSaveParams& request, bool quickTime);
    // A plug-in's file type: the frames to `plugin` (the row's owner).
    bool SaveThroughPlugin(AnimationSaveParams request, const void* plugin);
    bool SaveQuantelStills(AnimationSaveParams request);
    bool ReportExportError(const AnimationSaveParams& request, const QString& text);
    // The same for a text in the program's 8-bit code page (a library's).
    bool ReportExportError(const AnimationSaveParams& request, const char* text);
    // Logs; shows through the host's box when the request is interactive.
    CExportReporter Reporter(const AnimationSaveParams& request) const;
    // What ExportRequestInProgress answers from now on.
    static void SetRequestInProgress(const AnimationSaveParams& request);

    CSceneGraph& m_scene;
    CFrameBuffer& m_buffer;
    ExportHost m_host;
    int32_t m_retryBudget = 1;
    bool m_interactive = false;
    int32_t m_written = 0;
    QString m_error;
    std::unique_ptr<Run> m_run;
};

} // namespace orvia
