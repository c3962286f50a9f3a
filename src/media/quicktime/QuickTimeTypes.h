#pragma once

// The values that pass through the QuickTime interface (IQuickTime): codes,
// times, rectangles, four-character codes and the handles of the objects
// the layer behind the interface makes. The handles point at records that
// only that layer knows; callers hold them and give them back to the
// operation that disposes of them.

#include <cstdint>
#include <vector>

namespace orvia::qt {

using OSErr = int16_t;
using OSStatus = int32_t;
using ComponentResult = int32_t;
using Boolean = bool;
using OSType = uint32_t;
using TimeValue = int32_t;
using TimeScale = int32_t;
using Fixed = int32_t;
using GWorldFlags = uint32_t;

constexpr OSErr noErr = 0;
// The code a guarded call answers when the layer behind it failed abruptly.
constexpr OSErr kGuardedCallFailed = -2418;
// What the calls this system does not serve yet answer (unimplemented).
constexpr OSErr unimpErr = -4;
constexpr OSErr fnfErr = -43;      // file not found
constexpr OSErr paramErr = -50;    // a bad argument
constexpr OSErr memFullErr = -108; // not enough memory
constexpr OSErr invalidMovie = -2010;
constexpr OSErr invalidTrack = -2009;
constexpr OSErr invalidMedia = -2008;
constexpr OSErr badImageDescription = -2001;
constexpr OSErr couldNotResolveDataRef = -2000;
constexpr OSErr gestaltUndefSelectorErr = -5551;

// Gestalt: the selector of the installed QuickTime version, and the
// version this system's layer answers (the decode subset of 7.0).
constexpr uint32_t gestaltQuickTime = 0x7174696D; // 'qtim'
constexpr int32_t kLayerQuickTimeVersion = 0x07008000;

constexpr Fixed kFixedOne = 0x10000;
// Flags of the next-interesting-time search.
constexpr int16_t nextTimeStep = 0x10;
constexpr int16_t nextTimeMediaSample = 0x1;
constexpr int16_t nextTimeEdgeOK = 0x4000;
constexpr int16_t newMovieActive = 1;
constexpr int8_t fsRdPerm = 1;
constexpr uint32_t k32ARGBPixelFormat = 32;

// A four-character code as QuickTime writes it: first character highest.
constexpr OSType FourCharCode(const char (&code)[5])
{
    return static_cast<OSType>(static_cast<uint8_t>(code[0])) << 24 |
           static_cast<OSType>(static_cast<uint8_t>(code[1])) << 16 |
           static_cast<OSType>(static_cast<uint8_t>(code[2])) << 8 | static_cast<OSType>(static_cast<uint8_t>(code[3]));
}

struct Rect
{
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

struct FSSpec
{
    char path[1024] = {};
};

// Whole-movie audio extraction: the property class and properties of an
// extraction, the PCM format it hands out, the flag of the last buffer.
constexpr OSType kQTPropertyClass_MovieAudioExtraction_Audio = FourCharCode("xaud");
constexpr OSType kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription = FourCharCode("asbd");
constexpr OSType kQTMovieAudioExtractionAudioPropertyID_AudioChannelLayout = FourCharCode("clay");
constexpr OSType kQTMovieAudioExtractionMoviePropertyID_Duration = FourCharCode("dura");
constexpr OSType kAudioFormatLinearPCM = FourCharCode("lpcm");
constexpr uint32_t kAudioFormatFlagIsSignedInteger = 0x4;
constexpr uint32_t kAudioFormatFlagIsPacked = 0x8;
constexpr uint32_t kQTMovieAudioExtractionComplete = 0x1;

// A PCM stream's shape (40 bytes).
struct AudioStreamBasicDescription
{
    double mSampleRate = 0.0;
    uint32_t mFormatID = 0;
    uint32_t mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40);

// A channel layout: its tag, bitmap and count of the channel descriptions
// (20 bytes each) that follow it.
constexpr uint32_t kAudioChannelLayoutHeaderBytes = 12;
constexpr uint32_t kAudioChannelDescriptionBytes = 20;

// A time record: a 64-bit value (low word first), its time scale, and the
// time base (none here).
struct TimeRecord
{
    uint32_t valueLow = 0;
    int32_t valueHigh = 0;
    TimeScale scale = 0;
    uint32_t base = 0;
};
static_assert(sizeof(TimeRecord) == 16);

// The buffers an extraction fills: interleaved samples in the first one.
struct AudioBuffer
{
    uint32_t mNumberChannels = 0;
    uint32_t mDataByteSize = 0;
    void* mData = nullptr;
};
struct AudioBufferList
{
    uint32_t mNumberBuffers = 0;
    AudioBuffer mBuffers[1];
};

// The largest handle and the largest side of an offscreen world.
constexpr int32_t kMaxHandleSize = 64 * 1024 * 1024;
constexpr int32_t kMaxWorldSide = 16384;

// Records of the layer behind the interface.
struct MovieRecord;
struct TrackRecord;
struct GWorldRecord;
struct HandleRecord;
struct ComponentRecord;
struct CodecNameListRecord;
struct MetaDataRecord;
struct AudioExtractionRecord;

using Movie = MovieRecord*;
using Track = TrackRecord*;
using Media = TrackRecord*; // one media per track
using GWorldPtr = GWorldRecord*;
using PixMapHandle = GWorldRecord*;
using GDHandle = void*;
using Handle = HandleRecord*;
using Ptr = uint8_t*;
using ComponentInstance = ComponentRecord*;
using CodecNameSpecListPtr = CodecNameListRecord*;
using QTMetaDataRef = MetaDataRecord*;
using QTMetaDataItem = uint64_t;
using MovieAudioExtractionRef = AudioExtractionRecord*;
// An atom container is a handle; atoms in it are offsets, 0 its root.
using QTAtomContainer = Handle;
using QTAtom = int32_t;
using QTAtomID = int32_t;

// A codec name list: a 16-bit count (native byte order), then the entries.
struct CodecNameListRecord
{
    std::vector<uint8_t> bytes;
};

// The bytes behind a Handle.
struct HandleRecord
{
    uint8_t* bytes = nullptr;
    int32_t size = 0;
};

// Offsets in an image description (a sample description of a video media).
constexpr int32_t kImageDescriptionSize = 86;
constexpr int32_t kImageDescriptionCodecType = 4;  // OSType, native byte order
constexpr int32_t kImageDescriptionSpatialQuality = 28; // int32, native byte order
constexpr int32_t kImageDescriptionWidth = 32;     // int16, native byte order
constexpr int32_t kImageDescriptionHeight = 34;    // int16, native byte order
constexpr int32_t kImageDescriptionDataSize = 44;  // int32, native byte order
constexpr int32_t kImageDescriptionDepth = 82;     // int16, native byte order

// Movie creation and editing.
constexpr OSErr userCanceledErr = -128;
constexpr OSErr movieToolboxUninitialized = -2020;
constexpr OSErr codecErr = -8960;
constexpr OSErr noCodecErr = -8961;
constexpr OSErr codecSpatialQualityErr = -8971;
constexpr OSErr cantCreateSingleForkFile = -2022;
constexpr int32_t createMovieFileDeleteCurFile = static_cast<int32_t>(0x80000000u);
constexpr int32_t flattenAddMovieToDataFork = 1;
constexpr int16_t mediaSampleNotSync = 1;
constexpr int16_t smCurrentScript = -2;
constexpr OSType VideoMediaType = FourCharCode("vide");
constexpr OSType SoundMediaType = FourCharCode("soun");

// Codec qualities.
constexpr int32_t codecMinQuality = 0;
constexpr int32_t codecLowQuality = 256;
constexpr int32_t codecNormalQuality = 512;
constexpr int32_t codecHighQuality = 768;
constexpr int32_t codecMaxQuality = 1023;
constexpr int32_t codecLosslessQuality = 1024;

// The standard image compression component and its settings.
constexpr OSType StandardCompressionType = FourCharCode("scdi");
constexpr OSType StandardCompressionSubType = FourCharCode("imag");
constexpr OSType scSpatialSettingsType = FourCharCode("sptl");
constexpr OSType scTemporalSettingsType = FourCharCode("tprl");
constexpr OSType scCompressionListType = FourCharCode("ctyl");
// The selector of SCCompressImage (what ComponentFunctionImplemented asks).
constexpr int16_t kSCCompressImageSelect = 11;
// SCRequestSequenceSettings: the user cancelled (confirmed is noErr).
constexpr ComponentResult scUserCancelled = 1;

struct SCSpatialSettings
{
    OSType codecType = 0;
    void* codec = nullptr;
    int16_t depth = 0;
    int32_t spatialQuality = 0;
};

struct SCTemporalSettings
{
    int32_t temporalQuality = 0;
    Fixed frameRate = 0;
    int32_t keyFrameRate = 0;
};

// A codec name list: its count, then one entry per codec (GetCodecNameList).
constexpr int32_t kCodecNameListEntryBytes = 44;
constexpr int32_t kCodecNameEntryType = 4; // OSType, native byte order
constexpr int32_t kCodecNameEntryName = 8; // a length byte, then the name
constexpr int32_t kCodecNameMaxLength = 31;

} // namespace orvia::qt
