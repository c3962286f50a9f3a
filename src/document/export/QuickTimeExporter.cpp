#include "document/export/QuickTimeExporter.h"

#include "document/export/AnimationSaver.h"
#include "document/export/ExportFrameLoop.h"
#include "document/export/ExportPixels.h"
#include "media/quicktime/QuickTimeCodecList.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/registry/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace orvia {

namespace {

constexpr qt::OSType kMovieCreator = qt::FourCharCode("TVOD");
constexpr int32_t kDescriptionStartBytes = 4;
constexpr int32_t kRowQuad = 4;
const char* const kQtExportSettingsFileName = "QTExportDefault.dat";
const QString kQuickTimeSavingFrame = QStringLiteral("Saving Frame %1");

void LogExport(int level, const char* format, const char* text, int value = 0)
{
    CLogger::Instance().Log(level, "Main", format, text, value);
}

// A temporary movie file of this user's own: mkstemp in the runtime folder
// (mode 0700, owned by the user), else in the temporary-files folder.
std::string MakeTemporaryMoviePath()
{
    const PathService& paths = orvia::ServiceOrDefault<PathService>();
    std::string folder = paths.RuntimeFolder();
    if (folder.empty())
        folder = paths.TempFolder();
    std::string pattern = folder + "/tmp-movie-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return {};
    ::close(file);
    return std::string(name.data());
}

} // namespace

CQuickTimeExporter::CQuickTimeExporter(qt::CQuickTimeInterface& quickTime) : CQuickTime(quickTime)
{
    SetMovieSize(0, 0, 24);
}

CQuickTimeExporter::~CQuickTimeExporter()
{
    if (m_component)
        Interface().CloseComponent(m_component);
    if (m_world && m_worldOwned)
        Interface().DisposeGWorld(m_world);
    if (m_temporaryMovie)
        Interface().DisposeMovie(m_temporaryMovie);
    DeleteTemporaryFile();
}

void CQuickTimeExporter::SetFrameSource(CSceneGraph* scene, CFrameBuffer* buffer, const ExportHost* host,
                                        const AnimationSaveParams* request)
{
    m_scene = scene;
    m_buffer = buffer;
    m_host = host;
    m_request = request;
}

void CQuickTimeExporter::SetMovieSize(int32_t width, int32_t height, int32_t depth)
{
    SetMovieShape(width, height, depth);
    if (m_frameWidth == 0 && m_frameHeight == 0)
        SetFrameSize(width, height);
}

void CQuickTimeExporter::SetFrameSize(int32_t width, int32_t height)
{
    m_frameWidth = width;
    m_frameHeight = height;
    SetAlpha(m_alpha);
}

void CQuickTimeExporter::SetAlpha(bool alpha)
{
    m_alpha = alpha;
    const int32_t bytes = alpha ? 4 : 3;
    m_rowBytes = m_frameWidth * bytes;
    m_rowPadding = alpha ? 0 : (kRowQuad - m_rowBytes % kRowQuad) % kRowQuad;
}

void CQuickTimeExporter::SetCompression(int32_t codecIndex, int32_t qualityIndex)
{
    const qt::CQuickTimeCodecList& codecs = orvia::ServiceOrDefault<qt::CQuickTimeCodecList>();
    if (codecIndex >= 0 && codecIndex < codecs.Count())
        m_codecType = codecs.Type(codecIndex);
    if (qualityIndex >= 0 && qualityIndex < qt::CQuickTimeCodecList::kQualityCount)
        m_quality = qt::CQuickTimeCodecList::Quality(qualityIndex).value;
}

QString CQuickTimeExporter::SettingsFilePath()
{
    return QString::fromStdString(orvia::ServiceOrDefault<PathService>().DataFolder()) + QLatin1Char('/') +
           QLatin1String(kQtExportSettingsFileName);
}

qt::TimeValue CQuickTimeExporter::SampleDuration(double framesPerSecond)
{
    if (framesPerSecond <= 0.0)
        return 0;
    return static_cast<qt::TimeValue>(std::lround(kMediaTimeScale / framesPerSecond));
}

bool CQuickTimeExporter::EnsureComponent()
{
    if (m_component)
        return true;
    return Interface().OpenADefaultComponent(qt::StandardCompressionType, qt::StandardCompressionSubType,
                                             &m_component) == qt::noErr &&
           m_component;
}

bool CQuickTimeExporter::SaveCompressionSettings()
{
    if (!m_component)
        return false;
    qt::QTAtomContainer settings = nullptr;
    if (Interface().SCGetSettingsAsAtomContainer(m_component, &settings) != qt::noErr || !settings)
        return false;
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes(reinterpret_cast<const char*>(settings->bytes), Interface().GetHandleSize(settings));
    Interface().DisposeHandle(settings);
    // Written whole or not at all: a failed write keeps the settings saved before.
    QString error;
    if (SaveWhole(path, bytes, &error))
        return true;
    CLogger::Instance().Log(7, "Main", "The compression settings cannot be saved to %s: %s", path.toUtf8().constData(),
                            error.toUtf8().constData());
    return false;
}

bool CQuickTimeExporter::LoadCompressionSettings()
{
    const QString path = SettingsFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    qt::Handle settings = size >= 0 && size <= qt::kMaxHandleSize ? Interface().NewHandle(static_cast<int32_t>(size))
                                                                       : nullptr;
    if (!settings) {
        CLogger::Instance().Log(7, "Main", "Could not retrieve codec settings from \"%s\", no handle",
                                path.toUtf8().constData());
        return false;
    }
    bool loaded = false;
    const qint64 read = size > 0 ? file.read(reinterpret_cast<char*>(settings->bytes), size) : 0;
    if (read > 0) {
        const bool hadComponent = m_component != nullptr;
        if (EnsureComponent()) {
            loaded = Interface().SCSetSettingsFromAtomContainer(m_component, settings) == qt::noErr;
            if (!loaded && !hadComponent) {
                // Damaged settings leave the exporter as it was: no component.
                Interface().CloseComponent(m_component);
                m_component = nullptr;
            }
        }
    }
    if (!loaded)
        CLogger::Instance().Log(7, "Main", "Could not retrieve codec settings from \"%s\"", path.toUtf8().constData());
    Interface().DisposeHandle(settings);
    return loaded;
}

qt::ComponentResult CQuickTimeExporter::ChooseCompression(int32_t codecIndex)
{
    Interface().InitializeInterface(0);
    if (!m_component &&
        Interface().OpenADefaultComponent(qt::StandardCompressionType, qt::StandardCompressionSubType, &m_component) !=
            qt::noErr)
        return Interface().GetMoviesError();
    qt::ComponentResult result = qt::unimpErr;
    if (Interface().ComponentFunctionImplemented(m_component, qt::kSCCompressImageSelect)) {
        const qt::CQuickTimeCodecList& codecs = orvia::ServiceOrDefault<qt::CQuickTimeCodecList>();
        if (codecIndex >= 0 && codecIndex < codecs.Count()) {
            qt::Handle only = Interface().NewHandle(kDescriptionStartBytes);
            if (only) {
                const qt::OSType type = codecs.Type(codecIndex);
                std::memcpy(only->bytes, &type, sizeof type);
                Interface().SCSetInfo(m_component, qt::scCompressionListType, &only);
                Interface().DisposeHandle(only);
            }
        }
        if (m_buffer) {
            qt::SCTemporalSettings temporal;
            if (Interface().SCGetInfo(m_component, qt::scTemporalSettingsType, &temporal) == qt::noErr) {
                temporal.frameRate = static_cast<qt::Fixed>(m_buffer->GetFrameRate() * qt::kFixedOne);
                Interface().SCSetInfo(m_component, qt::scTemporalSettingsType, &temporal);
            }
        }
        result = Interface().SCRequestSequenceSettings(m_component);
        if (result == qt::noErr) {
            qt::SCSpatialSettings spatial;
            if (Interface().SCGetInfo(m_component, qt::scSpatialSettingsType, &spatial) == qt::noErr) {
                m_codecType = spatial.codecType;
                m_quality = spatial.spatialQuality;
            }
            qt::SCTemporalSettings temporal;
            Interface().SCGetInfo(m_component, qt::scTemporalSettingsType, &temporal);
            SaveCompressionSettings();
            return qt::noErr;
        }
    }
    Interface().CloseComponent(m_component);
    m_component = nullptr;
    return result;
}

void CQuickTimeExporter::DeleteTemporaryFile()
{
    if (m_temporaryPath.empty())
        return;
    if (std::remove(m_temporaryPath.c_str()) != 0 && errno != ENOENT)
        CLogger::Instance().Log(7, "Main", "Could not delete %s: errno %d\n", m_temporaryPath.c_str(), errno);
    m_temporaryPath.clear();
    SetPath({});
}

qt::OSErr CQuickTimeExporter::BuildTemporaryMovie()
{
    qt::CQuickTimeInterface& quickTime = Interface();
    m_temporaryPath = MakeTemporaryMoviePath();
    if (m_temporaryPath.empty())
        return qt::cantCreateSingleForkFile;
    SetPath(m_temporaryPath);
    LogExport(1, "QuickTime export using temporary file %s", m_temporaryPath.c_str());
    qt::FSSpec spec;
    quickTime.FSMakeFSSpec(0, 0, m_temporaryPath.c_str(), &spec);
    quickTime.ClearMoviesStickyError();
    const qt::Rect bounds{0, 0, static_cast<int16_t>(m_frameHeight), static_cast<int16_t>(m_frameWidth)};
    if (!m_world) {
        const qt::OSErr made = quickTime.NewGWorld(&m_world, static_cast<int16_t>(m_alpha ? 32 : 24), &bounds);
        if (made != qt::noErr || !m_world)
            return made != qt::noErr ? made : qt::memFullErr;
        m_worldOwned = true;
    }
    quickTime.SetGWorld(m_world, nullptr);
    int16_t refNum = 0;
    qt::OSErr error = quickTime.CreateMovieFile(&spec, kMovieCreator, qt::smCurrentScript,
                                                qt::createMovieFileDeleteCurFile, &refNum, &m_temporaryMovie);
    if (error != qt::noErr)
        return error;
    error = AddVideoTrack();
    if (error != qt::noErr) {
        if (const qt::OSErr closed = quickTime.CloseMovieFile(refNum); closed != qt::noErr)
            LogExport(7, "Cannot close movie file %s: Err %d. File may remain open", m_temporaryPath.c_str(), closed);
        LogExport(1, "Disposing movie %s", m_temporaryPath.c_str());
        quickTime.DisposeMovie(m_temporaryMovie);
        m_temporaryMovie = nullptr;
        DeleteTemporaryFile();
        CLogger::Instance().Log(7, "Main", "Could not create video track for movie: err %d\n", error);
        return error;
    }
    quickTime.SetMovieTimeScale(m_temporaryMovie, quickTime.GetMediaTimeScale(m_media));
    int16_t resId = 0;
    error = quickTime.AddMovieResource(m_temporaryMovie, refNum, &resId, m_temporaryPath.c_str());
    if (const qt::OSErr closed = quickTime.CloseMovieFile(refNum); closed != qt::noErr)
        LogExport(1, "Cannot close movie file %s. Error: %d. Movie file may still be open\n", m_temporaryPath.c_str(),
                  closed);
    return error;
}

qt::OSErr CQuickTimeExporter::AddVideoTrack()
{
    qt::CQuickTimeInterface& quickTime = Interface();
    m_track = quickTime.NewMovieTrack(m_temporaryMovie, quickTime.FixRatio(static_cast<int16_t>(m_frameWidth), 1),
                                      quickTime.FixRatio(static_cast<int16_t>(m_frameHeight), 1), 0);
    m_media = m_track ? quickTime.NewTrackMedia(m_track, qt::VideoMediaType, kMediaTimeScale, nullptr, 0) : nullptr;
    if (!m_media)
        return quickTime.GetMoviesError() != qt::noErr ? quickTime.GetMoviesError() : qt::invalidTrack;
    if (const qt::OSErr begun = quickTime.BeginMediaEdits(m_media); begun != qt::noErr) {
        CLogger::Instance().Log(7, "Main", "BeginMediaEdits failed with err %d\n", begun);
        return begun;
    }
    if (const qt::OSErr written = WriteFrames(); written != qt::noErr) {
        quickTime.EndMediaEdits(m_media);
        return written;
    }
    if (const qt::OSErr ended = quickTime.EndMediaEdits(m_media); ended != qt::noErr)
        CLogger::Instance().Log(7, "Main", "EndMediaEdits failed with err %d\n", ended);
    const qt::OSErr inserted =
        quickTime.InsertMediaIntoTrack(m_track, 0, 0, quickTime.GetMediaDuration(m_media), qt::kFixedOne);
    if (inserted != qt::noErr)
        CLogger::Instance().Log(7, "Main", "InsertMediaIntoTrack failed with err %d\n", inserted);
    return inserted;
}

qt::OSErr CQuickTimeExporter::CompressFrame(qt::Handle description, qt::Handle* data, qt::Ptr fixedData,
                                            int32_t* size)
{
    qt::CQuickTimeInterface& quickTime = Interface();
    qt::PixMapHandle pixels = quickTime.GetGWorldPixMap(m_world);
    const qt::Rect bounds{0, 0, static_cast<int16_t>(m_frameHeight), static_cast<int16_t>(m_frameWidth)};
    qt::OSErr error = qt::noErr;
    if (!m_component) {
        error = quickTime.CompressImage(pixels, &bounds, m_quality, m_codecType, description, fixedData);
    } else {
        error = static_cast<qt::OSErr>(quickTime.SCCompressImage(m_component, pixels, &bounds, &description, data));
        if (!*data) {
            CLogger::Instance().Log(7, "Main", "SCCompressImage failed on frame %d with err %d", m_written, error);
            return error != qt::noErr ? error : qt::codecErr;
        }
    }
    if (error == qt::noErr)
        std::memcpy(size, description->bytes + qt::kImageDescriptionDataSize, sizeof *size);
    return error;
}

qt::OSErr CQuickTimeExporter::WriteFrames()
{
    if (!m_scene || !m_buffer || !m_host || !m_request)
        return qt::userCanceledErr;
    qt::CQuickTimeInterface& quickTime = Interface();
    const qt::PixMapHandle pixels = quickTime.GetGWorldPixMap(m_world);
    quickTime.LockPixels(pixels);
    const qt::Rect bounds{0, 0, static_cast<int16_t>(m_frameHeight), static_cast<int16_t>(m_frameWidth)};
    qt::Handle fixedData = nullptr;
    if (!m_component) {
        int32_t most = 0;
        const qt::OSErr sized = quickTime.GetMaxCompressionSize(pixels, &bounds, 0, m_quality, m_codecType, nullptr,
                                                                 &most);
        if (sized != qt::noErr)
            return sized;
        fixedData = quickTime.NewHandle(most);
        if (!fixedData)
            return quickTime.GetMoviesError() != qt::noErr ? quickTime.GetMoviesError() : qt::memFullErr;
        quickTime.MoveHHi(fixedData);
        quickTime.HLock(fixedData);
    }
    qt::Handle description = quickTime.NewHandle(kDescriptionStartBytes);
    qt::GWorldPtr savedWorld = nullptr;
    qt::GDHandle savedDevice = nullptr;
    quickTime.GetGWorld(&savedWorld, &savedDevice);
    quickTime.SetGWorld(m_world, nullptr);
    uint8_t* base = quickTime.GetPixBaseAddr(pixels);
    const int32_t stride = m_rowBytes + m_rowPadding;

    // The loop renders as the exporter's flags say.
    AnimationSaveParams request = *m_request;
    request.startFrame = m_firstFrame;
    request.endFrame = m_lastFrame;
    auto setOption = [&request](uint32_t bit, bool on) { request.options = on ? request.options | bit : request.options & ~bit; };
    setOption(AnimationSaveParams::kFieldRender, m_fields);
    setOption(AnimationSaveParams::kInvertFields, m_fieldOrder);
    request.control = m_forceCapture ? request.control | AnimationSaveParams::kForceFbo
                                     : request.control & ~AnimationSaveParams::kForceFbo;
    request.control = m_followActivation ? request.control | AnimationSaveParams::kFollowActivation
                                         : request.control & ~AnimationSaveParams::kFollowActivation;
    CExportFrameLoop loop(*m_scene, *m_buffer, *m_host, request);
    // The world takes its rectangle of the whole canvas itself.
    loop.SetCropsToOutput(false);
    qt::OSErr error = qt::noErr;
    QString begun;
    if (!base || !description || !loop.Begin(&begun)) {
        m_error = begun;
        error = qt::userCanceledErr;
    }
    const qt::TimeValue duration = SampleDuration(m_buffer->GetFrameRate());
    if (error == qt::noErr && (loop.Width() < m_captureX + m_frameWidth || loop.Height() < m_captureY + m_frameHeight))
        error = qt::paramErr;
    if (error == qt::noErr) {
        const bool completed = loop.Run(kQuickTimeSavingFrame, CExportFrameLoop::FieldFrames::All,
                                        [&](int32_t, uint8_t* rgba) {
            const size_t count = static_cast<size_t>(loop.Width()) * static_cast<size_t>(loop.Height());
            if (m_alpha)
                ApplyMatteAndShape(rgba, count, m_shape, m_invertAlpha, false);
            // Bottom row first from the read-back; the world is top row first.
            for (int32_t row = 0; row < m_frameHeight; ++row) {
                const uint8_t* from = rgba + (static_cast<size_t>(m_captureY + m_frameHeight - 1 - row) *
                                                  static_cast<size_t>(loop.Width()) +
                                              static_cast<size_t>(m_captureX)) * 4;
                uint8_t* into = base + static_cast<size_t>(row) * static_cast<size_t>(stride);
                for (int32_t x = 0; x < m_frameWidth; ++x, from += 4) {
                    if (m_alpha) {
                        into[0] = from[3];
                        into[1] = from[0];
                        into[2] = from[1];
                        into[3] = from[2];
                        into += 4;
                    } else {
                        into[0] = from[2];
                        into[1] = from[1];
                        into[2] = from[0];
                        into += 3;
                    }
                }
            }
            qt::Handle data = nullptr;
            int32_t size = 0;
            error = CompressFrame(description, &data, fixedData ? fixedData->bytes : nullptr, &size);
            if (error == qt::noErr) {
                error = quickTime.AddMediaSample(m_media, data ? data : fixedData, 0, size, duration, description, 1,
                                                 qt::mediaSampleNotSync, nullptr);
            }
            if (data)
                quickTime.DisposeHandle(data);
            if (error != qt::noErr)
                return false;
            ++m_written;
            return true;
        });
        if (!completed && error == qt::noErr)
            error = qt::userCanceledErr; // Escape, or a frame that could not be read back
    }
    quickTime.SetGWorld(savedWorld, savedDevice);
    if (description)
        quickTime.DisposeHandle(description);
    if (fixedData)
        quickTime.DisposeHandle(fixedData);
    quickTime.UnlockPixels(pixels);
    return error;
}

qt::OSErr CQuickTimeExporter::SaveMovie(const std::u16string& destination)
{
    if (destination.empty())
        return qt::noErr;
    m_written = 0;
    qt::CQuickTimeInterface& quickTime = Interface();
    qt::OSErr error = BuildTemporaryMovie();
    if (error != qt::noErr) {
        DeleteTemporaryFile();
        return error;
    }
    const std::string target = QString::fromStdU16String(destination).toStdString();
    qt::Handle dataRef = nullptr;
    qt::OSType dataRefType = 0;
    error = quickTime.NewDataReferenceFromFullPath(destination.c_str(), &dataRef, &dataRefType);
    qt::Movie flat = nullptr;
    if (error != qt::noErr) {
        CLogger::Instance().Log(7, "Main", "QuickTime data reference for %s failed: %d", target.c_str(), error);
    } else {
        quickTime.ClearMoviesStickyError();
        flat = quickTime.FlattenMovieDataToDataRef(m_temporaryMovie, qt::flattenAddMovieToDataFork, dataRef,
                                                   dataRefType, kMovieCreator, qt::smCurrentScript,
                                                   qt::createMovieFileDeleteCurFile);
    }
    LogExport(1, "Disposing temp movie %s\n", m_temporaryPath.c_str());
    quickTime.DisposeMovie(m_temporaryMovie);
    m_temporaryMovie = nullptr;
    if (error == qt::noErr) {
        if (!flat) {
            error = quickTime.GetMoviesStickyError();
            if (error == qt::noErr)
                error = qt::invalidMovie;
            CLogger::Instance().Log(7, "Main", "FlattenMovieData failed with err %d\n", error);
        } else {
            LogExport(1, "Disposing movie %s\n", target.c_str());
            quickTime.DisposeMovie(flat);
            SetOpenResult(1);
        }
    }
    if (m_world && m_worldOwned) {
        quickTime.DisposeGWorld(m_world);
        m_world = nullptr;
        m_worldOwned = false;
    }
    if (dataRef)
        quickTime.DisposeHandle(dataRef);
    if (error != qt::noErr) {
        LogExport(7, "Deleting file %s\n", target.c_str());
        std::remove(target.c_str());
    }
    DeleteTemporaryFile();
    return error;
}

} // namespace orvia
