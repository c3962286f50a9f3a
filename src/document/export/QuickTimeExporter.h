#pragma once

// CQuickTimeExporter: renders a frame range of a message and writes it as
// a QuickTime movie with one video track, every frame compressed by itself
// (by the codec type and quality, or by the standard compression
// component's settings when there are any) and added as one sample of
// 1000000 / frame rate units at the media time scale 1000000. The movie is
// built in a temporary file of the user's own (mkstemp in the runtime
// folder) and flattened into the destination; the temporary file goes in
// every case. Escape stops the export (userCanceledErr) and no destination
// is written.
//
// The standard compression settings live in "QTExportDefault.dat" in the
// data folder (the component's own bytes, CompressionSettingsBytes.h).

#include "document/export/AnimationSaveParams.h"
#include "media/quicktime/QuickTimeMovie.h"

#include <QString>

#include <string>

class CSceneGraph;

namespace orvia {

class CFrameBuffer;
struct ExportHost;

class CQuickTimeExporter : public qt::CQuickTime
{
public:
    static constexpr qt::TimeScale kMediaTimeScale = 1000000;
    static constexpr qt::OSType kDefaultCodec = qt::FourCharCode("rle ");

    explicit CQuickTimeExporter(qt::CQuickTimeInterface& quickTime);
    ~CQuickTimeExporter() override;

    // What renders the frames ("the canvas view"); export refuses without.
    void SetFrameSource(CSceneGraph* scene, CFrameBuffer* buffer, const ExportHost* host,
                        const AnimationSaveParams* request);
    // The export's range, size and flags, as the export engine fills them.
    void SetMovieSize(int32_t width, int32_t height, int32_t depth);
    void SetCaptureOrigin(int32_t x, int32_t y)
    {
        m_captureX = x;
        m_captureY = y;
    }
    void SetFrameSize(int32_t width, int32_t height);
    void SetRange(int32_t first, int32_t last)
    {
        m_firstFrame = first;
        m_lastFrame = last;
    }
    void SetAlpha(bool alpha);
    void SetInvertAlpha(bool invert) { m_invertAlpha = invert; }
    void SetShape(bool shape) { m_shape = shape; }
    void SetFields(bool fields, bool fieldOrder)
    {
        m_fields = fields;
        m_fieldOrder = fieldOrder;
    }
    void SetForceCapture(bool force) { m_forceCapture = force; }
    void SetFollowActivation(bool follow) { m_followActivation = follow; }

    // The codec list's entry and the quality table's row, each when in range.
    void SetCompression(int32_t codecIndex, int32_t qualityIndex);
    bool LoadCompressionSettings();
    bool SaveCompressionSettings();
    // The standard compression dialog, restricted to the codec list's entry
    // `codecIndex` when it is one: 0 confirmed (and the settings saved),
    // scUserCancelled, or an error.
    qt::ComponentResult ChooseCompression(int32_t codecIndex);
    // Builds the movie and flattens it into `destination`: 0 on success.
    qt::OSErr SaveMovie(const std::u16string& destination);

    qt::OSType GetCodecType() const { return m_codecType; }
    int32_t GetQuality() const { return m_quality; }
    bool HasCompressionComponent() const { return m_component != nullptr; }
    int32_t GetRowBytes() const { return m_rowBytes; }
    int32_t GetRowPadding() const { return m_rowPadding; }
    int32_t GetWrittenFrames() const { return m_written; }
    const QString& LastError() const { return m_error; }

    // The settings file: "QTExportDefault.dat" in the data folder.
    static QString SettingsFilePath();
    // round(1000000 / rate).
    static qt::TimeValue SampleDuration(double framesPerSecond);

    // The exporter is no movie to close or reopen around a reload.
    void Close() override {}
    bool Reopen() override { return true; }

private:
    qt::OSErr BuildTemporaryMovie();
    qt::OSErr AddVideoTrack();
    qt::OSErr WriteFrames();
    qt::OSErr CompressFrame(qt::Handle description, qt::Handle* data, qt::Ptr fixedData, int32_t* size);
    void DeleteTemporaryFile();
    bool EnsureComponent();

    CSceneGraph* m_scene = nullptr;
    CFrameBuffer* m_buffer = nullptr;
    const ExportHost* m_host = nullptr;
    const AnimationSaveParams* m_request = nullptr;
    int32_t m_captureX = 0;
    int32_t m_captureY = 0;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    int32_t m_rowBytes = 0;
    int32_t m_rowPadding = 0;
    bool m_alpha = false;
    bool m_invertAlpha = true;
    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    bool m_shape = false;
    bool m_fields = false;
    bool m_fieldOrder = false;
    bool m_forceCapture = false;
    bool m_followActivation = false;
    qt::Movie m_temporaryMovie = nullptr;
    qt::Track m_track = nullptr;
    qt::Media m_media = nullptr;
    qt::OSType m_codecType = kDefaultCodec;
    int32_t m_quality = qt::codecNormalQuality;
    bool m_worldOwned = false;
    qt::GWorldPtr m_world = nullptr;
    qt::ComponentInstance m_component = nullptr;
    std::string m_temporaryPath;
    int32_t m_written = 0;
    QString m_error;
};

} // namespace orvia
