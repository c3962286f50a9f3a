// The simulated output-device library: a device library of the program's
// C interface (output/external/abi/OrviaDeviceLibrary.h) whose outputs are
// paced in memory. It is set up by a file: the one named by
// ORVIA_SIM_DEVICE_CONFIG, else the file beside the library with the
// extension ".sim" in place of ".so"; without one it has no outputs. Lines
// "key=value":
//
//   version=14            the interface version it reports
//   outputs=2             its outputs; flags=1,2 their device flags
//   standard=0x522        the standard word it reports (1080 lines, 29.97)
//   streams=1             library streams (one streaming device)
//   devicestreams=1       streams of each device
//   names=1               streams and devices answer names
//   texture=0             feature 11 (texture output) S_OK when 1
//   bottomup=0            feature 10 S_OK when 1
//   audiochannels=2  audiorate=48000
//   minpreroll=1 maxpreroll=4 extrapreroll=0
//   pace=1                OutputFrame waits for the frame's time; a frame
//                         that comes later than one frame time is missed (S_FALSE)
//   record=/path          every call appended there, one line each
//   nulldevice=1  negativecounts=1  unterminated=1  throwtiming=1
//   openfails=1           Open fails; unsupported=1829 standard codes refused
//   quiet=1               the frames of a play are not recorded (no heap per frame)
//   bufferchanged=1       the property "BufferChanged" reads 1 (the device
//                         switched buffers by itself)
//   wrongtag=1            faults: no device, negative counts, names
//                         without terminator, a throwing GetVideoTiming,
//                         properties of the wrong type
//
// Builds with SIM_DEVICE_VERSION1_ONLY export only the first four exports
// and GetInterfaceVersion; SIM_DEVICE_NO_OUTPUT_FLAGS omits GetOutputFlags;
// SIM_DEVICE_NO_STREAM_INTERFACE omits GetStreamingVideoInterface.
// OrviaSimDeviceCalls gives the recorded calls to a test in the process.
// A recorded OutputFrame carries its sound's loudest sample ("peak") and a
// sum over its pixels ("picture"). GetLibraryInformation describes the
// library (no copyright) except in the first-version build.

#include "output/external/abi/OrviaDeviceLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SimConfig
{
    int version = 14;
    int outputs = 0;
    std::vector<int> flags;
    uint32_t standard = 0x522;
    int streams = 0;
    int deviceStreams = 0;
    bool names = true;
    bool texture = false;
    bool bottomUp = false;
    int audioChannels = 2;
    int audioRate = 48000;
    int minPreroll = 1;
    int maxPreroll = 4;
    int extraPreroll = 0;
    bool pace = true;
    std::string record;
    bool nullDevice = false;
    bool negativeCounts = false;
    bool unterminated = false;
    bool throwTiming = false;
    bool wrongTag = false;
    bool bufferChanged = false;
    bool openFails = false;
    bool quiet = false;
    std::vector<int> unsupported;
};

std::mutex g_lock; // guards the configuration, the record and the devices' state
SimConfig g_config;
bool g_configured = false;
std::string g_calls;
std::string g_callsCopy;
int g_references = 0;

std::string OwnPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnPath), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

void ReadConfig()
{
    if (g_configured)
        return;
    g_configured = true;
    std::string path;
    if (const char* named = std::getenv("ORVIA_SIM_DEVICE_CONFIG"))
        path = named;
    else {
        path = OwnPath();
        const size_t dot = path.find_last_of('.');
        if (dot != std::string::npos)
            path.resize(dot);
        path += ".sim";
    }
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        const long number = std::strtol(value.c_str(), nullptr, 0);
        SimConfig& c = g_config;
        if (key == "version") c.version = static_cast<int>(number);
        else if (key == "outputs") c.outputs = static_cast<int>(number);
        else if (key == "flags") {
            std::stringstream list(value);
            std::string item;
            while (std::getline(list, item, ','))
                c.flags.push_back(static_cast<int>(std::strtol(item.c_str(), nullptr, 0)));
        }
        else if (key == "standard") c.standard = static_cast<uint32_t>(number);
        else if (key == "streams") c.streams = static_cast<int>(number);
        else if (key == "devicestreams") c.deviceStreams = static_cast<int>(number);
        else if (key == "names") c.names = number != 0;
        else if (key == "texture") c.texture = number != 0;
        else if (key == "bottomup") c.bottomUp = number != 0;
        else if (key == "audiochannels") c.audioChannels = static_cast<int>(number);
        else if (key == "audiorate") c.audioRate = static_cast<int>(number);
        else if (key == "minpreroll") c.minPreroll = static_cast<int>(number);
        else if (key == "maxpreroll") c.maxPreroll = static_cast<int>(number);
        else if (key == "extrapreroll") c.extraPreroll = static_cast<int>(number);
        else if (key == "pace") c.pace = number != 0;
        else if (key == "record") c.record = value;
        else if (key == "nulldevice") c.nullDevice = number != 0;
        else if (key == "negativecounts") c.negativeCounts = number != 0;
        else if (key == "unterminated") c.unterminated = number != 0;
        else if (key == "throwtiming") c.throwTiming = number != 0;
        else if (key == "wrongtag") c.wrongTag = number != 0;
        else if (key == "bufferchanged") c.bufferChanged = number != 0;
        else if (key == "openfails") c.openFails = number != 0;
        else if (key == "quiet") c.quiet = number != 0;
        else if (key == "unsupported") {
            std::stringstream list(value);
            std::string item;
            while (std::getline(list, item, ','))
                c.unsupported.push_back(static_cast<int>(std::strtol(item.c_str(), nullptr, 0)));
        }
    }
}

const SimConfig& Config()
{
    std::lock_guard hold(g_lock);
    ReadConfig();
    return g_config;
}

void Record(const std::string& line)
{
    std::lock_guard hold(g_lock);
    g_calls += line;
    g_calls += '\n';
    if (!g_config.record.empty()) {
        if (FILE* out = std::fopen(g_config.record.c_str(), "a")) {
            std::fprintf(out, "%s\n", line.c_str());
            std::fclose(out);
        }
    }
}

void WriteText(uint16_t* text, const std::string& value)
{
    if (Config().unterminated) {
        for (int i = 0; i < ORVIA_DEV_TEXT_UNITS; ++i)
            text[i] = 'X';
        return;
    }
    size_t i = 0;
    for (; i < value.size() && i + 1 < ORVIA_DEV_TEXT_UNITS; ++i)
        text[i] = static_cast<unsigned char>(value[i]);
    text[i] = 0;
}

std::string ReadText(const uint16_t* text)
{
    std::string out;
    for (int i = 0; i < ORVIA_DEV_TEXT_UNITS && text[i]; ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// ---- streams ----

struct SimStream
{
    OrviaDevStream base;
    std::string name;
    std::atomic<uint32_t> nextFrame{1};
};

int32_t StreamAttach(OrviaDevStream* self)
{
    Record("Stream Attach " + reinterpret_cast<SimStream*>(self)->name);
    return 0;
}
int32_t StreamDetach(OrviaDevStream* self)
{
    Record("Stream Detach " + reinterpret_cast<SimStream*>(self)->name);
    return 0;
}
int32_t StreamBeginUse(OrviaDevStream* self, uint32_t*)
{
    Record("Stream BeginUse " + reinterpret_cast<SimStream*>(self)->name);
    return 0;
}
int32_t StreamEndUse(OrviaDevStream* self)
{
    Record("Stream EndUse " + reinterpret_cast<SimStream*>(self)->name);
    return 0;
}
int32_t StreamLock(OrviaDevStream* self, uint32_t* frame)
{
    auto* s = reinterpret_cast<SimStream*>(self);
    *frame = 100 + s->nextFrame++;
    Record("Stream LockFrame " + s->name + " " + std::to_string(*frame));
    return 0;
}
int32_t StreamUnlock(OrviaDevStream* self, uint32_t* frame)
{
    Record("Stream UnlockFrame " + reinterpret_cast<SimStream*>(self)->name + " " + std::to_string(*frame));
    return 0;
}
int32_t StreamCheck(OrviaDevStream*) { return 0; }
int32_t StreamDefault(OrviaDevStream*, uint32_t* frame)
{
    *frame = 7;
    return 0;
}
int32_t StreamName(OrviaDevStream* self, uint16_t* text)
{
    if (!Config().names)
        return ORVIA_DEV_E_FAIL;
    WriteText(text, reinterpret_cast<SimStream*>(self)->name);
    return 0;
}

const OrviaDevStreamFns kStreamFns = {nullptr,      StreamAttach, StreamDetach,  StreamBeginUse, StreamEndUse,
                                      StreamLock,   StreamUnlock, StreamCheck,   StreamDefault,  StreamName};

std::map<int, SimStream*>& LibraryStreams()
{
    static std::map<int, SimStream*> streams;
    return streams;
}

SimStream* MakeStream(const std::string& name)
{
    auto* s = new SimStream{};
    s->base.fns = &kStreamFns;
    s->name = name;
    return s;
}

// ---- devices ----

struct SimDevice
{
    OrviaDevice base;
    int index = 0;
    bool downstream = false;
    uint32_t standard = 0;
    int32_t nextBuffer = 0;
    std::chrono::steady_clock::time_point next{};
    bool playing = false;
    std::vector<SimStream*> streams;
};

SimDevice* Dev(OrviaDevice* self) { return reinterpret_cast<SimDevice*>(self); }
std::string Tag(OrviaDevice* self) { return "Device" + std::to_string(Dev(self)->index) + " "; }

double FrameSeconds(uint32_t standard)
{
    static const double kRates[] = {0, 60.0, 60000.0 / 1001, 50.0, 30.0, 30000.0 / 1001, 25.0, 24.0, 24000.0 / 1001};
    const uint32_t code = (standard >> 8) & 0xF;
    double rate = code >= 1 && code <= 8 ? kRates[code] : 25.0;
    if (((standard >> 4) & 0xF) == 1)
        rate /= 2;
    return 1.0 / rate;
}

int32_t DevOpen(OrviaDevice* self, int32_t local)
{
    Record(Tag(self) + "Open " + std::to_string(local));
    return Config().openFails ? ORVIA_DEV_E_FAIL : 0;
}
int32_t DevClose(OrviaDevice* self)
{
    Record(Tag(self) + "Close");
    return 0;
}
int32_t DevBoardModel(OrviaDevice*, int32_t* code)
{
    *code = 4242;
    return 1;
}
int32_t DevInputs(OrviaDevice*) { return 1; }
int32_t DevSerial(OrviaDevice* self, uint16_t* text)
{
    WriteText(text, "SIM-" + std::to_string(Dev(self)->index));
    return 0;
}
int32_t DevType(OrviaDevice*, uint16_t* text)
{
    WriteText(text, "Simulated Device");
    return 0;
}
int32_t DevResSupported(OrviaDevice* self, int32_t code)
{
    Record(Tag(self) + "IsVideoResSupported " + std::to_string(code));
    const std::vector<int>& refused = Config().unsupported;
    return std::find(refused.begin(), refused.end(), code) == refused.end() ? 1 : 0;
}
int32_t DevGetStandard(OrviaDevice* self, uint32_t* word)
{
    *word = Dev(self)->standard;
    Record(Tag(self) + "GetStandard");
    return 0;
}
int32_t DevSetStandard(OrviaDevice* self, uint32_t word)
{
    Dev(self)->standard = word;
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%x", word);
    Record(Tag(self) + "SetStandard " + hex);
    return 0;
}
int32_t DevGenlockAvailable(OrviaDevice*) { return 1; }
int32_t DevGetGenlock(OrviaDevice*, int32_t* value)
{
    *value = 0;
    return 0;
}
int32_t DevSetGenlock(OrviaDevice* self, int32_t value)
{
    Record(Tag(self) + "SetGenlock " + std::to_string(value));
    return 0;
}
uint32_t DevCapabilities(OrviaDevice*) { return 0x37F; }
int32_t DevSwitch(OrviaDevice* self, const char* what, int32_t value)
{
    Record(Tag(self) + what + " " + std::to_string(value));
    return 0;
}
int32_t DevKeyer(OrviaDevice* s, int32_t on) { return DevSwitch(s, "EnableKeyer", on); }
int32_t DevFlag1(OrviaDevice* s, int32_t on) { return DevSwitch(s, "SetOutputFlag1", on); }
int32_t DevFlag2(OrviaDevice* s, int32_t on) { return DevSwitch(s, "SetOutputFlag2", on); }
int32_t DevFlag16(OrviaDevice* s, int32_t on) { return DevSwitch(s, "SetOutputFlag16", on); }
int32_t DevHDelay(OrviaDevice* s, int32_t v) { return DevSwitch(s, "SetHorizontalDelay", v); }
int32_t DevVDelay(OrviaDevice* s, int32_t v) { return DevSwitch(s, "SetVerticalDelay", v); }
int32_t DevSetPreroll(OrviaDevice* s, int32_t v) { return DevSwitch(s, "SetPreroll", v); }
int32_t DevBeginPlayout(OrviaDevice* self)
{
    Dev(self)->playing = true;
    Dev(self)->next = std::chrono::steady_clock::now();
    if (!Config().quiet)
        Record(Tag(self) + "BeginPlayout");
    return 0;
}
// The loudest sample of a frame's sound (0: silence or none).
int32_t AudioPeak(OrviaDevAudioBuffer* audio)
{
    const int16_t* data = audio ? audio->fns->get_data(audio) : nullptr;
    if (!data)
        return 0;
    const size_t count = static_cast<size_t>(audio->fns->get_samples(audio)) * audio->fns->get_channels(audio);
    int32_t peak = 0;
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int32_t>(data[i])));
    return peak;
}

// A sum over every 64th pixel of a frame (0: a blank frame or no pixels).
uint64_t PictureSum(OrviaDevPixelBuffer* frame)
{
    const uint8_t* pixels = frame->fns->get_pixels(frame);
    OrviaDevPixelFormat format{};
    frame->fns->get_format(frame, &format);
    if (!pixels)
        return 0;
    constexpr size_t kStep = 64 * 4;
    uint64_t sum = 0;
    for (size_t at = 0; at + 4 <= format.size; at += kStep)
        sum += pixels[at] + pixels[at + 1] + pixels[at + 2] + pixels[at + 3];
    return sum;
}

int32_t DevEndPlayout(OrviaDevice* self)
{
    Dev(self)->playing = false;
    Record(Tag(self) + "EndPlayout");
    return 0;
}
int32_t DevOutputFrame(OrviaDevice* self, OrviaDevPixelBuffer* frame)
{
    if (!frame) {
        if (!Config().quiet)
            Record(Tag(self) + "OutputFrame(null)");
        return 0;
    }
    const int32_t number = frame->fns->get_frame_number(frame);
    int32_t result = 0;
    if (Config().pace) {
        SimDevice* d = Dev(self);
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(FrameSeconds(d->standard)));
        const auto now = std::chrono::steady_clock::now();
        if (now > d->next + period) {
            result = 1; // late by more than a frame: missed
            d->next = now + period;
        } else {
            std::this_thread::sleep_until(d->next);
            d->next += period;
        }
    }
    if (Config().quiet)
        return result;
    OrviaDevAudioBuffer* audio = frame->fns->get_audio_buffer(frame);
    const uint32_t samples = audio ? audio->fns->get_samples(audio) : 0;
    Record(Tag(self) + "OutputFrame " + std::to_string(number) + " flags " +
           std::to_string(frame->fns->take_flags(frame)) + " samples " + std::to_string(samples) + " peak " +
           std::to_string(AudioPeak(audio)) + " picture " + std::to_string(PictureSum(frame)) +
           (result ? " missed" : ""));
    return result;
}
int32_t DevShowFrame(OrviaDevice* self, OrviaDevPixelBuffer* frame)
{
    Record(Tag(self) + "ShowFrame flags " + std::to_string(frame ? frame->fns->take_flags(frame) : 0));
    return 0;
}
int32_t DevMinPreroll(OrviaDevice*) { return Config().minPreroll; }
int32_t DevMaxPreroll(OrviaDevice*) { return Config().maxPreroll; }
int32_t DevFbNumber(OrviaDevice* s, int32_t v) { return DevSwitch(s, "SetFrameBufferNumber", v); }
int32_t DevExtraPreroll(OrviaDevice*) { return Config().extraPreroll; }
int32_t DevFeature(OrviaDevice*, int32_t feature)
{
    if (feature == ORVIA_DEV_FEATURE_TEXTURE_OUTPUT)
        return Config().texture ? 0 : 1;
    if (feature == ORVIA_DEV_FEATURE_BOTTOM_UP)
        return Config().bottomUp ? 0 : 1;
    return 1;
}
int32_t DevInformation(OrviaDevice*, int32_t kind, OrviaDevInformationString* info)
{
    if (kind != ORVIA_DEV_INFO_STRING || !info || info->size != sizeof(OrviaDevInformationString))
        return ORVIA_DEV_E_INVALIDARG;
    WriteText(info->text, "Simulated Device 1.0");
    return 0;
}
int32_t DevStartSequence(OrviaDevice* self)
{
    Record(Tag(self) + "StartSequence");
    return 0;
}
int32_t DevPresentFrame(OrviaDevice* self, OrviaDevPixelBuffer* frame)
{
    if (Config().quiet)
        return 0;
    Record(Tag(self) + (frame ? "PresentFrame" : "PresentFrame(null)"));
    return 0;
}
int32_t DevOutputTexture(OrviaDevice*, uint32_t* texture)
{
    *texture = 0;
    return ORVIA_DEV_E_FAIL;
}
int32_t DevReleaseResources(OrviaDevice* self)
{
    Record(Tag(self) + "ReleaseOutputResources");
    return 0;
}
int32_t DevAdvanced(OrviaDevice* s, int32_t v) { return DevSwitch(s, "SetAdvancedSettings", v); }
int32_t DevTiming(OrviaDevice* self, int32_t* a, int32_t* b, int32_t* value, int32_t samples)
{
    if (Config().throwTiming)
        throw std::runtime_error("simulated timing fault");
    *a = 0;
    *b = 0;
    *value = samples ? 2200 : 1125;
    (void)self;
    return 0;
}
int32_t DevGetProperty(OrviaDevice* self, const uint16_t* name, OrviaDevValue* value)
{
    const std::string key = ReadText(name);
    const SimConfig& c = Config();
    Record(Tag(self) + "GetProperty " + key);
    if (c.wrongTag) {
        value->type = ORVIA_DEV_VT_BSTR;
        WriteText(value->text, "not a number");
        return 0;
    }
    if (key == "AudioChannels") {
        value->type = ORVIA_DEV_VT_I4;
        value->i4 = c.audioChannels;
    } else if (key == "AudioSampleRate") {
        value->type = ORVIA_DEV_VT_I4;
        value->i4 = c.audioRate;
    } else if (key == "NextBuffer" || key == "BufferChanged") {
        value->type = ORVIA_DEV_VT_I4;
        value->i4 = key == "NextBuffer" ? Dev(self)->nextBuffer : (c.bufferChanged ? 1 : 0);
    } else if (key == "BufferName") {
        value->type = ORVIA_DEV_VT_BSTR;
        WriteText(value->text, "Buffer " + std::to_string(Dev(self)->nextBuffer + 1));
    } else if (key == "Has Video Input") {
        value->type = ORVIA_DEV_VT_BOOL;
        value->boolean = -1;
    } else {
        return ORVIA_DEV_E_INVALIDARG;
    }
    return 0;
}
int32_t DevSetProperty(OrviaDevice* self, const uint16_t* name, const OrviaDevValue* value)
{
    const std::string key = ReadText(name);
    Record(Tag(self) + "SetProperty " + key + " " + std::to_string(value->i4));
    if (key == "NextBuffer") {
        if (value->type != ORVIA_DEV_VT_I4 || value->i4 < 0 || value->i4 > 3)
            return ORVIA_DEV_E_INVALIDARG;
        Dev(self)->nextBuffer = value->i4;
        return 0;
    }
    return key == "OrviaEvent" ? 0 : ORVIA_DEV_E_INVALIDARG;
}
int32_t DevStreamCount(OrviaDevice* self)
{
    return Config().negativeCounts ? -3 : static_cast<int32_t>(Dev(self)->streams.size());
}
int32_t DevStreamInterface(OrviaDevice* self, int32_t index, OrviaDevStream** out)
{
    SimDevice* d = Dev(self);
    if (index < 0 || index >= static_cast<int32_t>(d->streams.size()))
        return ORVIA_DEV_E_INVALIDARG;
    *out = &d->streams[static_cast<size_t>(index)]->base;
    return 0;
}

const OrviaDeviceFns kDeviceFns = {
    nullptr,         DevOpen,         DevClose,        nullptr,          DevBoardModel,     DevInputs,
    DevSerial,       DevType,         DevResSupported, DevGetStandard,   DevSetStandard,    DevGenlockAvailable,
    DevGetGenlock,   DevSetGenlock,   DevCapabilities, DevKeyer,         DevFlag1,          DevFlag2,
    DevFlag16,       DevHDelay,       DevVDelay,       nullptr,          nullptr,           DevSetPreroll,
    DevBeginPlayout, DevEndPlayout,   DevOutputFrame,  DevShowFrame,     DevMinPreroll,     DevMaxPreroll,
    DevFbNumber,     DevExtraPreroll, nullptr,         nullptr,          DevFeature,        DevInformation,
    DevStartSequence, DevPresentFrame, DevOutputTexture, nullptr,        DevReleaseResources, DevAdvanced,
    DevTiming,       nullptr,         DevGetProperty,  DevSetProperty,   DevStreamCount,    DevStreamInterface,
};

OrviaDevice* MakeDevice(int index, bool downstream)
{
    const SimConfig& c = Config();
    Record(std::string(downstream ? "CreateDownstreamDevice " : "CreateUpstreamDevice ") + std::to_string(index));
    if (c.nullDevice || index < 0 || index >= c.outputs)
        return nullptr;
    auto* d = new SimDevice{};
    d->base.fns = &kDeviceFns;
    d->index = index;
    d->downstream = downstream;
    d->standard = c.standard;
    for (int s = 0; s < c.deviceStreams; ++s)
        d->streams.push_back(MakeStream("Input " + std::to_string(index + 1) + "." + std::to_string(s + 1)));
    return &d->base;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t AddFrameBufferExternalInterfaceReference(void)
{
    Record("AddReference");
    std::lock_guard hold(g_lock);
    return ++g_references;
}

__attribute__((visibility("default"))) int32_t ReleaseFrameBufferExternalInterfaceReference(void)
{
    Record("ReleaseReference");
    std::lock_guard hold(g_lock);
    return --g_references;
}

__attribute__((visibility("default"))) int32_t GetDeviceCount(void)
{
    return Config().negativeCounts ? -1 : Config().outputs;
}

__attribute__((visibility("default"))) OrviaDevice* CreateDevice(void)
{
    static int next = 0;
    return MakeDevice(next++, false);
}

__attribute__((visibility("default"))) int32_t GetInterfaceVersion(void) { return Config().version; }

#ifndef SIM_DEVICE_VERSION1_ONLY
__attribute__((visibility("default"))) const char* GetLibraryInformation(const char* key)
{
    if (std::strcmp(key, "FileDescription") == 0)
        return "Simulated output device";
    if (std::strcmp(key, "ProductVersion") == 0)
        return "1.4.0";
    return nullptr; // no copyright
}
#endif

__attribute__((visibility("default"))) const char* OrviaSimDeviceCalls(void)
{
    std::lock_guard hold(g_lock);
    g_callsCopy = g_calls;
    return g_callsCopy.c_str();
}

__attribute__((visibility("default"))) void OrviaSimDeviceClearCalls(void)
{
    std::lock_guard hold(g_lock);
    g_calls.clear();
}

#ifndef SIM_DEVICE_VERSION1_ONLY
__attribute__((visibility("default"))) OrviaDevice* GetDevice(int32_t index) { return MakeDevice(index, false); }

__attribute__((visibility("default"))) int32_t TransactInterfaceVersion(int32_t host)
{
    Record("TransactInterfaceVersion " + std::to_string(host));
    return 0;
}

__attribute__((visibility("default"))) OrviaDevice* CreateUpstreamDevice(int32_t index)
{
    return MakeDevice(index, false);
}

__attribute__((visibility("default"))) OrviaDevice* CreateDownstreamDevice(int32_t index)
{
    return MakeDevice(index, true);
}

__attribute__((visibility("default"))) int32_t GetUpstreamDeviceCount(void) { return Config().outputs; }
__attribute__((visibility("default"))) int32_t GetDownstreamDeviceCount(void) { return Config().outputs; }
__attribute__((visibility("default"))) int32_t GetOutputCount(void)
{
    return Config().negativeCounts ? -2 : Config().outputs;
}

#ifndef SIM_DEVICE_NO_OUTPUT_FLAGS
__attribute__((visibility("default"))) int32_t GetOutputFlags(int32_t local)
{
    const SimConfig& c = Config();
    return local >= 0 && static_cast<size_t>(local) < c.flags.size() ? c.flags[static_cast<size_t>(local)] : 0x10001;
}
#endif

__attribute__((visibility("default"))) int32_t GetUpstreamDeviceIndex(int32_t local) { return local; }
__attribute__((visibility("default"))) int32_t GetDownstreamDeviceIndex(int32_t local) { return local; }
__attribute__((visibility("default"))) int32_t GetStreamingVideoDeviceCount(void)
{
    return Config().streams > 0 ? 1 : 0;
}
__attribute__((visibility("default"))) int32_t GetStreamingVideoCount(int32_t device)
{
    return device == 0 ? Config().streams : 0;
}

#ifndef SIM_DEVICE_NO_STREAM_INTERFACE
__attribute__((visibility("default"))) int32_t GetStreamingVideoInterface(int32_t device, int32_t stream,
                                                                           OrviaDevStream** out)
{
    if (device != 0 || stream < 0 || stream >= Config().streams || !out)
        return ORVIA_DEV_E_INVALIDARG;
    SimStream*& s = LibraryStreams()[stream];
    if (!s)
        s = MakeStream("Live " + std::to_string(stream + 1));
    *out = &s->base;
    return 0;
}
#endif
#endif

} // extern "C"
