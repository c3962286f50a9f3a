#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/FfQuickTimeLayerPrivate.h"
#include "media/quicktime/MovieFileWriter.h"


#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orvia::qt {

namespace {

constexpr uint32_t kRowAlignment = 4;

void PutNative32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void PutNative16(uint8_t* at, int16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

GWorldPtr MakeWorld(int32_t depth, const Rect* bounds)
{
    if (!bounds)
        return nullptr;
    const int32_t width = bounds->right - bounds->left;
    const int32_t height = bounds->bottom - bounds->top;
    if (width < 1 || height < 1 || width > kMaxWorldSide || height > kMaxWorldSide)
        return nullptr;
    auto* world = new GWorldRecord;
    world->width = width;
    world->height = height;
    world->depth = depth;
    const uint32_t row = static_cast<uint32_t>(width) * static_cast<uint32_t>(depth) / 8;
    world->stride = (row + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    world->pixels.assign(static_cast<size_t>(world->stride) * static_cast<size_t>(height), 0);
    return world;
}

// Copies the decoder's picture (BGR or BGRA, rows padded to 4) into the world.
void DrawInto(const MovieRecord& movie, const uint8_t* picture, GWorldRecord& world)
{
    const uint32_t sourceBytesPerPixel = movie.depth / 8;
    const uint32_t sourceStride =
        (movie.width * sourceBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const auto rows = static_cast<uint32_t>(std::min<int64_t>(world.height, movie.height));
    const auto columns = static_cast<uint32_t>(std::min<int64_t>(world.width, movie.width));
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* from = picture + static_cast<size_t>(y) * sourceStride;
        uint8_t* to = world.pixels.data() + static_cast<size_t>(y) * world.stride;
        for (uint32_t x = 0; x < columns; ++x, from += sourceBytesPerPixel) {
            if (world.depth == 32) {
                *to++ = sourceBytesPerPixel == 4 ? from[3] : 0xFF; // A
                *to++ = from[2];                                    // R
                *to++ = from[1];                                    // G
                *to++ = from[0];                                    // B
            } else {
                *to++ = from[0];
                *to++ = from[1];
                *to++ = from[2];
            }
        }
    }
}

} // namespace

CFfQuickTimeLayer::CFfQuickTimeLayer() = default;
CFfQuickTimeLayer::~CFfQuickTimeLayer() = default;

OSErr CFfQuickTimeLayer::Answer(OSErr code)
{
    m_lastError = code;
    if (m_stickyError == noErr)
        m_stickyError = code;
    return code;
}

OSErr CFfQuickTimeLayer::InitializeQTML(int32_t)
{
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::TerminateQTML()
{
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::EnterMovies()
{
    return Answer(noErr);
}

void CFfQuickTimeLayer::ExitMovies()
{
    Answer(noErr);
}

OSErr CFfQuickTimeLayer::GetMoviesError()
{
    return m_lastError;
}

OSErr CFfQuickTimeLayer::GetMoviesStickyError()
{
    return m_stickyError;
}

void CFfQuickTimeLayer::ClearMoviesStickyError()
{
    m_stickyError = noErr;
}

OSErr CFfQuickTimeLayer::Gestalt(OSType selector, int32_t* response)
{
    if (!response)
        return Answer(paramErr);
    if (selector != gestaltQuickTime)
        return Answer(gestaltUndefSelectorErr);
    *response = kLayerQuickTimeVersion;
    return Answer(noErr);
}

Fixed CFfQuickTimeLayer::FixRatio(int16_t numerator, int16_t denominator)
{
    // A zero denominator saturates towards the numerator's sign.
    if (denominator == 0)
        return numerator < 0 ? kFixedMin : kFixedMax;
    const int64_t ratio = static_cast<int64_t>(numerator) * kFixedOne / denominator;
    return static_cast<Fixed>(std::clamp<int64_t>(ratio, kFixedMin, kFixedMax));
}

OSErr CFfQuickTimeLayer::FSMakeFSSpec(int16_t, int32_t, const char* fileName, FSSpec* spec)
{
    // Volume and folder numbers mean nothing here: the name is a path. The
    // file record is made for a file still to be created too (fnfErr).
    if (!fileName || !spec || *fileName == '\0' || std::strlen(fileName) >= sizeof spec->path)
        return Answer(paramErr);
    std::strcpy(spec->path, fileName);
    std::error_code error;
    return Answer(std::filesystem::is_regular_file(fileName, error) ? noErr : fnfErr);
}

OSErr CFfQuickTimeLayer::NativePathNameToFSSpec(const char* path, FSSpec* spec, int32_t)
{
    if (!path || !spec || std::strlen(path) >= sizeof spec->path)
        return Answer(paramErr);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Answer(fnfErr);
    std::strcpy(spec->path, path);
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::OpenMovieFile(const FSSpec* spec, int16_t* refNum, int8_t)
{
    if (!spec || !refNum)
        return Answer(paramErr);
    const int16_t number = m_nextRefNum++;
    m_openFiles[number] = spec->path;
    *refNum = number;
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::CloseMovieFile(int16_t refNum)
{
    return Answer(m_openFiles.erase(refNum) > 0 ? noErr : paramErr);
}

OSErr CFfQuickTimeLayer::NewMovieFromFile(Movie* movie, int16_t refNum, int16_t* resId, int16_t)
{
    const auto file = m_openFiles.find(refNum);
    if (!movie || file == m_openFiles.end())
        return Answer(paramErr);
    return MakeMovie(movie, file->second, resId);
}

OSErr CFfQuickTimeLayer::NewDataReferenceFromFullPath(const char16_t* path, Handle* dataRef, OSType* dataRefType)
{
    if (!path || !dataRef || !dataRefType)
        return Answer(paramErr);
    const QByteArray utf8 = QString::fromUtf16(path).toUtf8();
    if (utf8.isEmpty() || utf8.contains('\0'))
        return Answer(paramErr);
    Handle handle = NewHandle(static_cast<int32_t>(utf8.size()));
    if (!handle)
        return Answer(memFullErr);
    std::memcpy(handle->bytes, utf8.constData(), static_cast<size_t>(utf8.size()));
    *dataRef = handle;
    *dataRefType = kPathDataRefType;
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::NewMovieFromDataRef(Movie* movie, int16_t, int16_t* resId, Handle dataRef,
                                             OSType dataRefType)
{
    if (!movie || !dataRef || dataRefType != kPathDataRefType || dataRef->size < 1)
        return Answer(couldNotResolveDataRef);
    return MakeMovie(movie, std::string(reinterpret_cast<const char*>(dataRef->bytes), static_cast<size_t>(dataRef->size)),
                     resId);
}

OSErr CFfQuickTimeLayer::MakeMovie(Movie* movie, const std::string& path, int16_t* resId)
{
    auto record = std::make_unique<MovieRecord>();
    if (Failed(record->decoder.Open(path.c_str())))
        return Answer(invalidMovie);
    record->track.movie = record.get();
    uint32_t frames = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t tag = 0;
    float rate = 0;
    record->hasVideo = Succeeded(record->decoder.GetWidth(&width)) && Succeeded(record->decoder.GetHeight(&height)) &&
                       Succeeded(record->decoder.GetBitDepth(&depth)) &&
                       Succeeded(record->decoder.GetFrameCount(&frames)) &&
                       Succeeded(record->decoder.GetFrameRate(&rate)) && Succeeded(record->decoder.GetCodecTag(&tag));
    if (record->hasVideo) {
        record->width = width;
        record->height = height;
        record->depth = depth;
        record->frames = static_cast<int32_t>(frames);
        record->codecTag = tag;
        record->ticksPerFrame = std::max<int64_t>(1, record->decoder.GetTicksPerFrame());
        record->scale = static_cast<TimeScale>(std::lround(static_cast<double>(record->ticksPerFrame) * rate));
    }
    if (resId)
        *resId = 0;
    *movie = record.release();
    return Answer(noErr);
}

void CFfQuickTimeLayer::DisposeMovie(Movie movie)
{
    delete movie;
    Answer(noErr);
}

void CFfQuickTimeLayer::GetMovieBox(Movie movie, Rect* box)
{
    if (!movie || !box) {
        Answer(invalidMovie);
        return;
    }
    *box = Rect{0, 0, static_cast<int16_t>(movie->height), static_cast<int16_t>(movie->width)};
    Answer(noErr);
}

int32_t CFfQuickTimeLayer::GetMovieTrackCount(Movie movie)
{
    Answer(movie ? noErr : invalidMovie);
    return movie && movie->hasVideo ? 1 : 0;
}

TimeValue CFfQuickTimeLayer::GetMovieDuration(Movie movie)
{
    Answer(movie ? noErr : invalidMovie);
    return movie ? static_cast<TimeValue>(movie->frames * movie->ticksPerFrame) : 0;
}

TimeScale CFfQuickTimeLayer::GetMovieTimeScale(Movie movie)
{
    Answer(movie ? noErr : invalidMovie);
    return movie ? movie->scale : 0;
}

Track CFfQuickTimeLayer::GetMovieTrack(Movie movie, int32_t trackId)
{
    // The video track is the movie's only track, with ID 1.
    return GetMovieIndTrack(movie, trackId);
}

Track CFfQuickTimeLayer::GetMovieIndTrack(Movie movie, int32_t index)
{
    if (!movie || !movie->hasVideo || index != 1) {
        Answer(invalidTrack);
        return nullptr;
    }
    Answer(noErr);
    return &movie->track;
}

Media CFfQuickTimeLayer::GetTrackMedia(Track track)
{
    Answer(track ? noErr : invalidTrack);
    return track;
}

void CFfQuickTimeLayer::GetMediaHandlerDescription(Media media, OSType* type)
{
    if (!media || !type) {
        Answer(invalidMedia);
        return;
    }
    *type = FourCharCode("vide");
    Answer(noErr);
}

int32_t CFfQuickTimeLayer::GetMediaSampleCount(Media media)
{
    Answer(media ? noErr : invalidMedia);
    return media ? media->movie->frames : 0;
}

TimeScale CFfQuickTimeLayer::GetMediaTimeScale(Media media)
{
    Answer(media ? noErr : invalidMedia);
    return media ? media->movie->scale : 0;
}

TimeValue CFfQuickTimeLayer::GetMediaDuration(Media media)
{
    Answer(media ? noErr : invalidMedia);
    if (media && media->movie->writer)
        return media->movie->writer->Duration();
    return media ? static_cast<TimeValue>(media->movie->frames * media->movie->ticksPerFrame) : 0;
}

void CFfQuickTimeLayer::GetMediaSampleDescription(Media media, int32_t index, Handle description)
{
    if (!media || !description || index != 1) {
        Answer(media ? paramErr : invalidMedia);
        return;
    }
    OwnedHandle* handle = Owned(description);
    if (handle->size < kImageDescriptionSize)
        handle->Resize(kImageDescriptionSize);
    // The codec type as QuickTime holds an OSType: first character highest.
    const uint32_t tag = media->movie->codecTag;
    const OSType type = (tag & 0xFFu) << 24 | (tag & 0xFF00u) << 8 | (tag >> 8 & 0xFF00u) | tag >> 24;
    PutNative32(handle->bytes + kImageDescriptionCodecType, type);
    PutNative16(handle->bytes + kImageDescriptionDepth, static_cast<int16_t>(media->movie->depth));
    Answer(noErr);
}

void CFfQuickTimeLayer::GetMovieNextInterestingTime(Movie movie, int16_t flags, int16_t, const OSType*,
                                                    TimeValue time, Fixed, TimeValue* next)
{
    if (!movie || !next || !movie->hasVideo) {
        Answer(invalidMovie);
        return;
    }
    const int64_t ticks = movie->ticksPerFrame;
    const bool edgeCounts = (flags & nextTimeEdgeOK) != 0;
    int64_t frame = time < 0 ? 0 : (time + ticks - 1) / ticks;
    if (!edgeCounts && frame * ticks <= time)
        ++frame;
    if (frame >= movie->frames) {
        *next = -1;
        Answer(kInvalidTime);
        return;
    }
    *next = static_cast<TimeValue>(frame * ticks);
    Answer(noErr);
}

TimeValue CFfQuickTimeLayer::GetMovieTime(Movie movie)
{
    Answer(movie ? noErr : invalidMovie);
    return movie ? movie->time : 0;
}

void CFfQuickTimeLayer::SetMovieTimeValue(Movie movie, TimeValue time)
{
    if (!movie || time < 0) {
        Answer(movie ? paramErr : invalidMovie);
        return;
    }
    movie->time = time;
    Answer(noErr);
}

void CFfQuickTimeLayer::MoviesTask(Movie movie, int32_t)
{
    if (!movie) {
        Answer(invalidMovie);
        return;
    }
    if (!movie->world || !movie->hasVideo) {
        Answer(noErr);
        return;
    }
    void* pixels = nullptr;
    const auto frame = static_cast<int32_t>(movie->time / movie->ticksPerFrame);
    if (Failed(movie->decoder.Fetch(frame, &pixels))) {
        Answer(kInvalidTime);
        return;
    }
    DrawInto(*movie, static_cast<const uint8_t*>(pixels), *movie->world);
    Answer(noErr);
}

OSErr CFfQuickTimeLayer::PrerollMovie(Movie movie, TimeValue, Fixed)
{
    return Answer(movie ? noErr : invalidMovie);
}

void CFfQuickTimeLayer::SetMovieGWorld(Movie movie, GWorldPtr world, GDHandle)
{
    if (!movie) {
        Answer(invalidMovie);
        return;
    }
    movie->world = world;
    Answer(noErr);
}

OSErr CFfQuickTimeLayer::NewGWorld(GWorldPtr* world, int16_t depth, const Rect* bounds)
{
    if (!world || (depth != 0 && depth != 24 && depth != 32))
        return Answer(paramErr);
    *world = MakeWorld(depth == 0 ? 32 : depth, bounds);
    return Answer(*world ? noErr : memFullErr);
}

OSErr CFfQuickTimeLayer::QTNewGWorld(GWorldPtr* world, uint32_t pixelFormat, const Rect* bounds)
{
    if (!world || pixelFormat != k32ARGBPixelFormat)
        return Answer(paramErr);
    *world = MakeWorld(32, bounds);
    return Answer(*world ? noErr : memFullErr);
}

void CFfQuickTimeLayer::DisposeGWorld(GWorldPtr world)
{
    if (m_currentWorld == world)
        m_currentWorld = nullptr;
    delete world;
    Answer(noErr);
}

PixMapHandle CFfQuickTimeLayer::GetGWorldPixMap(GWorldPtr world)
{
    Answer(world ? noErr : paramErr);
    return world;
}

Boolean CFfQuickTimeLayer::LockPixels(PixMapHandle pixels)
{
    Answer(pixels ? noErr : paramErr);
    if (pixels)
        pixels->locked = true;
    return pixels != nullptr;
}

void CFfQuickTimeLayer::UnlockPixels(PixMapHandle pixels)
{
    Answer(pixels ? noErr : paramErr);
    if (pixels)
        pixels->locked = false;
}

Ptr CFfQuickTimeLayer::GetPixBaseAddr(PixMapHandle pixels)
{
    Answer(pixels ? noErr : paramErr);
    return pixels && pixels->locked ? pixels->pixels.data() : nullptr;
}

void CFfQuickTimeLayer::SetGWorld(GWorldPtr world, GDHandle)
{
    m_currentWorld = world;
    Answer(noErr);
}

void CFfQuickTimeLayer::GetGWorld(GWorldPtr* world, GDHandle* device)
{
    if (world)
        *world = m_currentWorld;
    if (device)
        *device = nullptr;
    Answer(noErr);
}

GDHandle CFfQuickTimeLayer::GetGWorldDevice(GWorldPtr)
{
    // Offscreen worlds here have no device of their own.
    Answer(noErr);
    return nullptr;
}

Handle CFfQuickTimeLayer::NewHandle(int32_t size)
{
    if (size < 0 || size > kMaxHandleSize) {
        Answer(memFullErr);
        return nullptr;
    }
    auto* handle = new OwnedHandle;
    handle->Resize(size);
    Answer(noErr);
    return handle;
}

Handle CFfQuickTimeLayer::NewHandleClear(int32_t size)
{
    // New handles are always cleared here.
    return NewHandle(size);
}

void CFfQuickTimeLayer::DisposeHandle(Handle handle)
{
    delete Owned(handle);
    Answer(noErr);
}

void CFfQuickTimeLayer::HLock(Handle handle)
{
    // Handles here never move: locking them changes nothing.
    Answer(handle ? noErr : paramErr);
}

void CFfQuickTimeLayer::MoveHHi(Handle handle)
{
    Answer(handle ? noErr : paramErr);
}

} // namespace orvia::qt
