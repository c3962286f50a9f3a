// The QuickTime calls of image compression: the codec list, compressing an
// offscreen world by itself with the FFmpeg encoder of its codec type
// (FfCodecTable.h), and the standard compression component ('scdi',
// 'imag') with its settings, its bytes and its dialog (shown through the
// compression dialogs' service; without it the dialog answers unimpErr).

#include "media/ports/CompressionDialogs.h"
#include "media/quicktime/CompressionSettingsBytes.h"
#include "media/quicktime/FfCodecTable.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/FfQuickTimeLayerPrivate.h"
#include "platform/services/ServiceSlot.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace orvia::qt {

namespace {

// Room for a frame the encoder did not shrink, and its headers.
constexpr int32_t kCompressHeadroom = 65536;
constexpr int32_t kMaxQscale = 31;

void PutDescription16(uint8_t* at, int16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void PutDescription32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

struct CompressScratch
{
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    ~CompressScratch()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

// Compresses the world's pixels (ARGB at 32 bits, BGR at 24) by themselves.
OSErr CompressWorld(const GWorldRecord& world, OSType codecType, int32_t quality, std::vector<uint8_t>* out)
{
    const FfCodecEntry* entry = FindFfCodec(codecType);
    const AVCodec* encoder = entry ? avcodec_find_encoder_by_name(entry->encoder) : nullptr;
    if (!encoder)
        return noCodecErr;
    if (quality < codecMinQuality || quality > codecLosslessQuality)
        return codecSpatialQualityErr;
    const bool alpha = world.depth == 32;
    CompressScratch s;
    s.codec = avcodec_alloc_context3(encoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.codec || !s.frame || !s.packet)
        return memFullErr;
    const auto format = static_cast<AVPixelFormat>(alpha ? entry->pixelFormat32 : entry->pixelFormat24);
    s.codec->width = world.width;
    s.codec->height = world.height;
    s.codec->pix_fmt = format;
    s.codec->time_base = AVRational{1, 25};
    s.codec->gop_size = 1; // each frame by itself
    s.codec->max_b_frames = 0;
    s.codec->thread_count = 1;
    s.codec->bits_per_coded_sample = world.depth;
    if (entry->profile >= 0)
        av_opt_set_int(s.codec, "profile", entry->profile, AV_OPT_SEARCH_CHILDREN);
    if (!entry->lossless) {
        // Quality 0 to 1024 onto the quantiser 31 to 1.
        const int qscale = std::clamp(kMaxQscale - quality * (kMaxQscale - 1) / codecMaxQuality, 1, kMaxQscale);
        s.codec->flags |= AV_CODEC_FLAG_QSCALE;
        s.codec->global_quality = FF_QP2LAMBDA * qscale;
    }
    if (avcodec_open2(s.codec, encoder, nullptr) < 0)
        return codecErr;
    s.frame->format = format;
    s.frame->width = world.width;
    s.frame->height = world.height;
    if (av_frame_get_buffer(s.frame, 0) < 0)
        return memFullErr;
    const AVPixelFormat source = alpha ? AV_PIX_FMT_ARGB : AV_PIX_FMT_BGR24;
    s.scaler = sws_getContext(world.width, world.height, source, world.width, world.height, format, SWS_POINT, nullptr,
                              nullptr, nullptr);
    if (!s.scaler)
        return codecErr;
    const uint8_t* planes[1] = {world.pixels.data()};
    const int strides[1] = {static_cast<int>(world.stride)};
    sws_scale(s.scaler, planes, strides, 0, world.height, s.frame->data, s.frame->linesize);
    s.frame->pts = 0;
    s.frame->pict_type = AV_PICTURE_TYPE_I;
    if (avcodec_send_frame(s.codec, s.frame) < 0 || avcodec_send_frame(s.codec, nullptr) < 0)
        return codecErr;
    if (avcodec_receive_packet(s.codec, s.packet) < 0 || s.packet->size < 1)
        return codecErr;
    out->assign(s.packet->data, s.packet->data + s.packet->size);
    return noErr;
}

void FillImageDescription(OwnedHandle& description, const GWorldRecord& world, OSType codecType, int32_t quality,
                          int32_t dataSize)
{
    description.Resize(kImageDescriptionSize);
    std::fill(description.storage.begin(), description.storage.end(), 0);
    uint8_t* at = description.bytes;
    PutDescription32(at, kImageDescriptionSize);
    PutDescription32(at + kImageDescriptionCodecType, codecType);
    PutDescription32(at + kImageDescriptionSpatialQuality, static_cast<uint32_t>(quality));
    PutDescription16(at + kImageDescriptionWidth, static_cast<int16_t>(world.width));
    PutDescription16(at + kImageDescriptionHeight, static_cast<int16_t>(world.height));
    PutDescription32(at + kImageDescriptionDataSize, static_cast<uint32_t>(dataSize));
    PutDescription16(at + kImageDescriptionDepth, static_cast<int16_t>(world.depth));
}

bool WorldFits(const GWorldRecord* world, const Rect* bounds)
{
    return world && bounds && bounds->top == 0 && bounds->left == 0 && bounds->bottom == world->height &&
           bounds->right == world->width;
}

bool IsStandardCompression(ComponentInstance component)
{
    return component && component->type == StandardCompressionType;
}

std::vector<QuickTimeCodecName> OfferedCodecs(const ComponentRecord& component)
{
    std::vector<QuickTimeCodecName> codecs;
    for (const FfCodecEntry& entry : FfCodecTable()) {
        const bool offered = component.offeredCodecs.empty() ||
                             std::find(component.offeredCodecs.begin(), component.offeredCodecs.end(), entry.type) !=
                                 component.offeredCodecs.end();
        if (offered)
            codecs.push_back({entry.type, entry.name});
    }
    return codecs;
}

} // namespace

int32_t CFfQuickTimeLayer::GetHandleSize(Handle handle)
{
    Answer(handle ? noErr : paramErr);
    return handle ? handle->size : 0;
}

OSErr CFfQuickTimeLayer::GetCodecNameList(CodecNameSpecListPtr* list, int16_t)
{
    if (!list)
        return Answer(paramErr);
    const std::vector<FfCodecEntry>& table = FfCodecTable();
    auto* record = new CodecNameListRecord;
    record->bytes.assign(sizeof(int16_t) + table.size() * kCodecNameListEntryBytes, 0);
    const auto count = static_cast<int16_t>(table.size());
    std::memcpy(record->bytes.data(), &count, sizeof count);
    for (size_t i = 0; i < table.size(); ++i) {
        uint8_t* entry = record->bytes.data() + sizeof(int16_t) + i * kCodecNameListEntryBytes;
        PutDescription32(entry + kCodecNameEntryType, table[i].type);
        const size_t length = std::min<size_t>(std::strlen(table[i].name), kCodecNameMaxLength);
        entry[kCodecNameEntryName] = static_cast<uint8_t>(length);
        std::memcpy(entry + kCodecNameEntryName + 1, table[i].name, length);
    }
    *list = record;
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::DisposeCodecNameList(CodecNameSpecListPtr list)
{
    if (!list)
        return Answer(paramErr);
    delete list;
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::GetMaxCompressionSize(PixMapHandle src, const Rect* bounds, int16_t, int32_t quality,
                                               OSType codec, ComponentInstance, int32_t* size)
{
    if (!size || !WorldFits(src, bounds))
        return Answer(paramErr);
    if (!FindFfCodec(codec))
        return Answer(noCodecErr);
    if (quality < codecMinQuality || quality > codecLosslessQuality)
        return Answer(codecSpatialQualityErr);
    // Worst case: every pixel at four bytes and a byte of run header each.
    const int64_t most = static_cast<int64_t>(src->width) * src->height * 5 + kCompressHeadroom;
    if (most > kMaxHandleSize)
        return Answer(memFullErr);
    *size = static_cast<int32_t>(most);
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::CompressImage(PixMapHandle src, const Rect* bounds, int32_t quality, OSType codec,
                                       Handle description, Ptr data)
{
    if (!description || !data || !WorldFits(src, bounds))
        return Answer(paramErr);
    std::vector<uint8_t> compressed;
    if (const OSErr error = CompressWorld(*src, codec, quality, &compressed); error != noErr)
        return Answer(error);
    int32_t most = 0;
    if (GetMaxCompressionSize(src, bounds, 0, quality, codec, nullptr, &most) != noErr ||
        compressed.size() > static_cast<size_t>(most))
        return Answer(codecErr);
    std::memcpy(data, compressed.data(), compressed.size());
    FillImageDescription(*Owned(description), *src, codec, quality, static_cast<int32_t>(compressed.size()));
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::OpenADefaultComponent(OSType componentType, OSType componentSubType,
                                               ComponentInstance* component)
{
    if (!component)
        return Answer(paramErr);
    // The standard image compression is the one component served here.
    if (componentType != StandardCompressionType || componentSubType != StandardCompressionSubType)
        return Answer(unimpErr);
    auto* record = new ComponentRecord;
    record->type = componentType;
    record->subType = componentSubType;
    record->codecType = FourCharCode("rle ");
    record->spatialQuality = codecNormalQuality;
    record->temporalQuality = codecNormalQuality;
    *component = record;
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::CloseComponent(ComponentInstance component)
{
    if (!component)
        return Answer(paramErr);
    delete component;
    return Answer(noErr);
}

ComponentResult CFfQuickTimeLayer::ComponentFunctionImplemented(ComponentInstance component, int16_t selector)
{
    Answer(component ? noErr : paramErr);
    return IsStandardCompression(component) && selector == kSCCompressImageSelect ? 1 : 0;
}

ComponentResult CFfQuickTimeLayer::SCGetInfo(ComponentInstance component, OSType infoType, void* info)
{
    if (!IsStandardCompression(component) || !info)
        return Answer(paramErr);
    if (infoType == scSpatialSettingsType) {
        auto* spatial = static_cast<SCSpatialSettings*>(info);
        spatial->codecType = component->codecType;
        spatial->codec = nullptr;
        spatial->depth = component->depth;
        spatial->spatialQuality = component->spatialQuality;
        return Answer(noErr);
    }
    if (infoType == scTemporalSettingsType) {
        auto* temporal = static_cast<SCTemporalSettings*>(info);
        temporal->temporalQuality = component->temporalQuality;
        temporal->frameRate = component->frameRate;
        temporal->keyFrameRate = component->keyFrameRate;
        return Answer(noErr);
    }
    return Answer(paramErr);
}

ComponentResult CFfQuickTimeLayer::SCSetInfo(ComponentInstance component, OSType infoType, void* info)
{
    if (!IsStandardCompression(component) || !info)
        return Answer(paramErr);
    if (infoType == scSpatialSettingsType) {
        const auto* spatial = static_cast<const SCSpatialSettings*>(info);
        if (!FindFfCodec(spatial->codecType) || spatial->spatialQuality < codecMinQuality ||
            spatial->spatialQuality > codecLosslessQuality)
            return Answer(paramErr);
        component->codecType = spatial->codecType;
        component->depth = spatial->depth;
        component->spatialQuality = spatial->spatialQuality;
        return Answer(noErr);
    }
    if (infoType == scTemporalSettingsType) {
        const auto* temporal = static_cast<const SCTemporalSettings*>(info);
        component->temporalQuality = temporal->temporalQuality;
        component->frameRate = temporal->frameRate;
        component->keyFrameRate = temporal->keyFrameRate;
        return Answer(noErr);
    }
    if (infoType == scCompressionListType) {
        // A handle of codec types the dialog offers.
        const auto list = static_cast<Handle*>(info);
        component->offeredCodecs.clear();
        if (*list && (*list)->bytes) {
            for (int32_t at = 0; at + 4 <= (*list)->size; at += 4) {
                OSType type = 0;
                std::memcpy(&type, (*list)->bytes + at, sizeof type);
                component->offeredCodecs.push_back(type);
            }
        }
        return Answer(noErr);
    }
    return Answer(paramErr);
}

ComponentResult CFfQuickTimeLayer::SCRequestSequenceSettings(ComponentInstance component)
{
    if (!IsStandardCompression(component))
        return Answer(paramErr);
    ICompressionDialogs* dialogs = Service<ICompressionDialogs>();
    if (!dialogs)
        return Answer(unimpErr);
    StandardCompressionSettings settings;
    settings.codecType = component->codecType;
    settings.quality = component->spatialQuality;
    settings.frameRate = static_cast<double>(component->frameRate) / kFixedOne;
    if (!dialogs->RequestCompressionSettings(OfferedCodecs(*component), settings)) {
        Answer(noErr);
        return scUserCancelled;
    }
    if (!FindFfCodec(settings.codecType))
        return Answer(noCodecErr);
    component->codecType = settings.codecType;
    component->spatialQuality = std::clamp(settings.quality, codecMinQuality, codecLosslessQuality);
    return Answer(noErr);
}

ComponentResult CFfQuickTimeLayer::SCCompressImage(ComponentInstance component, PixMapHandle src, const Rect* bounds,
                                                   Handle* description, Handle* data)
{
    if (!IsStandardCompression(component) || !description || !data || !WorldFits(src, bounds))
        return Answer(paramErr);
    std::vector<uint8_t> compressed;
    if (const OSErr error = CompressWorld(*src, component->codecType, component->spatialQuality, &compressed);
        error != noErr)
        return Answer(error);
    if (compressed.size() > static_cast<size_t>(kMaxHandleSize))
        return Answer(memFullErr);
    if (!*description)
        *description = NewHandle(0);
    if (!*data)
        *data = NewHandle(0);
    if (!*description || !*data)
        return Answer(memFullErr);
    Owned(*data)->Resize(static_cast<int32_t>(compressed.size()));
    std::memcpy((*data)->bytes, compressed.data(), compressed.size());
    FillImageDescription(*Owned(*description), *src, component->codecType, component->spatialQuality,
                         static_cast<int32_t>(compressed.size()));
    return Answer(noErr);
}

ComponentResult CFfQuickTimeLayer::SCGetSettingsAsAtomContainer(ComponentInstance component,
                                                                QTAtomContainer* settings)
{
    if (!IsStandardCompression(component) || !settings)
        return Answer(paramErr);
    CompressionSettings values;
    values.codecType = component->codecType;
    values.depth = component->depth;
    values.spatialQuality = component->spatialQuality;
    values.frameRate = component->frameRate;
    values.keyFrameRate = component->keyFrameRate;
    values.temporalQuality = component->temporalQuality;
    const std::vector<uint8_t> bytes = EncodeCompressionSettings(values);
    Handle handle = NewHandle(static_cast<int32_t>(bytes.size()));
    if (!handle)
        return Answer(memFullErr);
    std::memcpy(handle->bytes, bytes.data(), bytes.size());
    *settings = handle;
    return Answer(noErr);
}

ComponentResult CFfQuickTimeLayer::SCSetSettingsFromAtomContainer(ComponentInstance component,
                                                                  QTAtomContainer settings)
{
    if (!IsStandardCompression(component) || !settings || settings->size < 0)
        return Answer(paramErr);
    CompressionSettings values;
    if (!DecodeCompressionSettings(settings->bytes, static_cast<size_t>(settings->size), &values, nullptr) ||
        !FindFfCodec(values.codecType))
        return Answer(paramErr);
    component->codecType = values.codecType;
    component->depth = values.depth;
    component->spatialQuality = values.spatialQuality;
    component->frameRate = values.frameRate;
    component->keyFrameRate = values.keyFrameRate;
    component->temporalQuality = values.temporalQuality;
    return Answer(noErr);
}

} // namespace orvia::qt
