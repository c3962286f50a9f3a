#include "output/external/FrameBufferExternalCaller.h"

#include "output/external/ExternalDeviceReservation.h"
#include "output/external/FrameBufferExternalLibrary.h"
#include "output/external/StreamingVideoCaller.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <exception>

namespace orvia {

namespace {

constexpr const char* kCallerLogChannel = "External";
constexpr int32_t kCallerFailureLevel = 7;

std::u16string PropertyNameUnits(const QString& name)
{
    return name.toStdU16String();
}

} // namespace

QString ExternalDeviceText(const char16_t* text)
{
    if (!text)
        return {};
    const char16_t* end = std::find(text, text + ORVIA_DEV_TEXT_UNITS - 1, u'\0');
    return QString::fromUtf16(text, end - text);
}

bool ExternalValueAsInt(const OrviaDevValue& value, int32_t* out)
{
    if (value.type != ORVIA_DEV_VT_I4)
        return false;
    if (out)
        *out = value.i4;
    return true;
}

bool ExternalValueAsBool(const OrviaDevValue& value, bool* out)
{
    if (value.type != ORVIA_DEV_VT_BOOL)
        return false;
    if (out)
        *out = value.boolean != 0;
    return true;
}

bool ExternalValueAsText(const OrviaDevValue& value, QString* out)
{
    if (value.type != ORVIA_DEV_VT_BSTR)
        return false;
    if (out)
        *out = ExternalDeviceText(value.text);
    return true;
}

QString ExternalDeviceText(const uint16_t* text)
{
    return ExternalDeviceText(reinterpret_cast<const char16_t*>(text));
}

CFrameBufferExternalCaller::CFrameBufferExternalCaller(CFrameBufferExternalLibrary& library, OrviaDevice* device,
                                                       std::unique_ptr<CExternalDeviceReservation> reservation,
                                                       std::unique_ptr<CExternalDeviceReservation> companion)
    : m_library(library),
      m_device(device),
      m_version(library.GetInterfaceVersion()),
      m_reservation(std::move(reservation)),
      m_companion(std::move(companion))
{
}

CFrameBufferExternalCaller::~CFrameBufferExternalCaller() = default;

#define ORVIA_DEVICE_CALL(slot, ...) m_device->fns->slot(m_device __VA_OPT__(, ) __VA_ARGS__)

int32_t CFrameBufferExternalCaller::Open(int32_t local) { return ORVIA_DEVICE_CALL(open, local); }
int32_t CFrameBufferExternalCaller::Close() { return ORVIA_DEVICE_CALL(close); }
int32_t CFrameBufferExternalCaller::GetBoardModel(int32_t* code) { return ORVIA_DEVICE_CALL(get_board_model, code); }
int32_t CFrameBufferExternalCaller::GetVideoInputCount() { return ORVIA_DEVICE_CALL(get_video_input_count); }

int32_t CFrameBufferExternalCaller::GetSerialNumber(char16_t* text)
{
    const int32_t hr = ORVIA_DEVICE_CALL(get_serial_number, reinterpret_cast<uint16_t*>(text));
    text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    return hr;
}

int32_t CFrameBufferExternalCaller::GetBoardType(char16_t* text)
{
    const int32_t hr = ORVIA_DEVICE_CALL(get_board_type, reinterpret_cast<uint16_t*>(text));
    text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    return hr;
}

int32_t CFrameBufferExternalCaller::IsVideoResSupported(int32_t code)
{
    return ORVIA_DEVICE_CALL(is_video_res_supported, code);
}
int32_t CFrameBufferExternalCaller::GetStandard(uint32_t* word) { return ORVIA_DEVICE_CALL(get_standard, word); }
int32_t CFrameBufferExternalCaller::SetStandard(uint32_t word) { return ORVIA_DEVICE_CALL(set_standard, word); }
int32_t CFrameBufferExternalCaller::GenlockAvailable() { return ORVIA_DEVICE_CALL(genlock_available); }
int32_t CFrameBufferExternalCaller::GetGenlock(int32_t* value) { return ORVIA_DEVICE_CALL(get_genlock, value); }
int32_t CFrameBufferExternalCaller::SetGenlock(int32_t value) { return ORVIA_DEVICE_CALL(set_genlock, value); }
uint32_t CFrameBufferExternalCaller::GetCapabilities() { return ORVIA_DEVICE_CALL(get_capabilities); }
int32_t CFrameBufferExternalCaller::EnableKeyer(int32_t on) { return ORVIA_DEVICE_CALL(enable_keyer, on); }
int32_t CFrameBufferExternalCaller::SetOutputFlag1(int32_t on) { return ORVIA_DEVICE_CALL(set_output_flag1, on); }
int32_t CFrameBufferExternalCaller::SetOutputFlag2(int32_t on) { return ORVIA_DEVICE_CALL(set_output_flag2, on); }
int32_t CFrameBufferExternalCaller::SetOutputFlag16(int32_t on) { return ORVIA_DEVICE_CALL(set_output_flag16, on); }

int32_t CFrameBufferExternalCaller::SetHorizontalDelay(int32_t value)
{
    return ORVIA_DEVICE_CALL(set_horizontal_delay, value);
}

int32_t CFrameBufferExternalCaller::SetVerticalDelay(int32_t value)
{
    return ORVIA_DEVICE_CALL(set_vertical_delay, value);
}

int32_t CFrameBufferExternalCaller::SetPreroll(int32_t frames) { return ORVIA_DEVICE_CALL(set_preroll, frames); }
int32_t CFrameBufferExternalCaller::BeginPlayout() { return ORVIA_DEVICE_CALL(begin_playout); }
int32_t CFrameBufferExternalCaller::EndPlayout() { return ORVIA_DEVICE_CALL(end_playout); }

int32_t CFrameBufferExternalCaller::OutputFrame(OrviaDevPixelBuffer* frame)
{
    return ORVIA_DEVICE_CALL(output_frame, frame);
}

int32_t CFrameBufferExternalCaller::ShowFrame(OrviaDevPixelBuffer* frame) { return ORVIA_DEVICE_CALL(show_frame, frame); }
int32_t CFrameBufferExternalCaller::GetMinimumPreroll() { return ORVIA_DEVICE_CALL(get_minimum_preroll); }
int32_t CFrameBufferExternalCaller::GetPreloadLimit() { return ORVIA_DEVICE_CALL(get_preload_limit); }

int32_t CFrameBufferExternalCaller::SetFrameBufferNumber(int32_t number)
{
    return Has(kFrameBufferNumberVersion) ? ORVIA_DEVICE_CALL(set_frame_buffer_number, number) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::GetExtraPreroll()
{
    return Has(kExtraPrerollVersion) ? ORVIA_DEVICE_CALL(get_extra_preroll) : 0;
}

int32_t CFrameBufferExternalCaller::GetFeature(int32_t feature)
{
    return Has(kFeatureVersion) ? ORVIA_DEVICE_CALL(get_feature, feature) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::GetInformation(int32_t kind, OrviaDevInformationString* info)
{
    if (!Has(kInformationVersion))
        return ORVIA_DEV_E_NOTIMPL;
    const int32_t hr = ORVIA_DEVICE_CALL(get_information, kind, info);
    if (info)
        info->text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    return hr;
}

int32_t CFrameBufferExternalCaller::StartSequence()
{
    return Has(kPresentVersion) ? ORVIA_DEVICE_CALL(start_sequence) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::PresentFrame(OrviaDevPixelBuffer* frame)
{
    return Has(kPresentVersion) ? ORVIA_DEVICE_CALL(present_frame, frame) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::GetOutputTexture(uint32_t* texture)
{
    return Has(kPresentVersion) ? ORVIA_DEVICE_CALL(get_output_texture, texture) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::ReleaseOutputResources()
{
    return Has(kPresentVersion) ? ORVIA_DEVICE_CALL(release_output_resources) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::SetAdvancedSettings(int32_t value)
{
    return Has(kAdvancedVersion) ? ORVIA_DEVICE_CALL(set_advanced_settings, value) : ORVIA_DEV_E_NOTIMPL;
}

int32_t CFrameBufferExternalCaller::GetVideoTiming(int32_t* a, int32_t* b, int32_t* value, int32_t samples)
{
    if (!Has(kAdvancedVersion))
        return ORVIA_DEV_E_NOTIMPL;
    try {
        return ORVIA_DEVICE_CALL(get_video_timing, a, b, value, samples);
    } catch (...) {
        CLogger::Instance().Log(kCallerFailureLevel, kCallerLogChannel, "GetVideoTiming caught exception");
        return ORVIA_DEV_E_NOTIMPL;
    }
}

int32_t CFrameBufferExternalCaller::GetProperty(const QString& name, OrviaDevValue* value)
{
    if (!Has(kGetPropertyVersion))
        return ORVIA_DEV_E_NOTIMPL;
    if (!value)
        return ORVIA_DEV_E_POINTER;
    *value = OrviaDevValue{};
    const std::u16string units = PropertyNameUnits(name);
    const int32_t hr = ORVIA_DEVICE_CALL(get_property, reinterpret_cast<const uint16_t*>(units.c_str()), value);
    value->text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    return hr;
}

int32_t CFrameBufferExternalCaller::SetProperty(const QString& name, const OrviaDevValue& value)
{
    if (!Has(kSetPropertyVersion))
        return ORVIA_DEV_E_NOTIMPL;
    const std::u16string units = PropertyNameUnits(name);
    return ORVIA_DEVICE_CALL(set_property, reinterpret_cast<const uint16_t*>(units.c_str()), &value);
}

int32_t CFrameBufferExternalCaller::GetStreamingVideoCount()
{
    if (!Has(kStreamsVersion))
        return 0;
    const int32_t count = ORVIA_DEVICE_CALL(get_streaming_video_count);
    if (count < 0) {
        CLogger::Instance().Log(kCallerFailureLevel, kCallerLogChannel, "Device reports %d streams: taken as none",
                                count);
        return 0;
    }
    return count;
}

int32_t CFrameBufferExternalCaller::GetStreamingVideoInterface(int32_t index, CStreamingVideoCaller** out)
{
    if (!out)
        return ORVIA_DEV_E_POINTER;
    *out = nullptr;
    if (!Has(kStreamsVersion))
        return ORVIA_DEV_E_NOTIMPL;
    if (auto found = m_wrappers.find(index); found != m_wrappers.end()) {
        *out = found->second.get();
        return ORVIA_DEV_S_OK;
    }
    OrviaDevStream* raw = nullptr;
    const int32_t hr = ORVIA_DEVICE_CALL(get_streaming_video_interface, index, &raw);
    if (hr < 0)
        return hr;
    if (!raw || !raw->fns) {
        CLogger::Instance().Log(kCallerFailureLevel, kCallerLogChannel, "Device gave no stream %d", index);
        return ORVIA_DEV_E_POINTER;
    }
    auto& wrapper = m_wrappers[index];
    wrapper = std::make_unique<CStreamingVideoCaller>(raw, m_version);
    *out = wrapper.get();
    return hr;
}

#undef ORVIA_DEVICE_CALL

namespace {

int32_t TagMismatch(const QString& name, uint16_t expected, uint16_t got)
{
    CLogger::Instance().Log(kCallerFailureLevel, kCallerLogChannel,
                            "Property %s answered type %u where type %u was asked", qPrintable(name), got, expected);
    return ORVIA_DEV_E_FAIL;
}

} // namespace

namespace {

// A property read as the kind `as` takes; a value of another kind is E_FAIL.
template <class Value>
int32_t ReadTypedProperty(CFrameBufferExternalCaller& caller, const QString& name, Value* value,
                          bool (*as)(const OrviaDevValue&, Value*), uint16_t tag)
{
    OrviaDevValue v{};
    const int32_t hr = caller.GetProperty(name, &v);
    if (hr < 0)
        return hr;
    return as(v, value) ? hr : TagMismatch(name, tag, v.type);
}

} // namespace

int32_t CFrameBufferExternalCaller::GetPropertyInt(const QString& name, int32_t* value)
{
    return ReadTypedProperty(*this, name, value, &ExternalValueAsInt, ORVIA_DEV_VT_I4);
}

int32_t CFrameBufferExternalCaller::GetPropertyBool(const QString& name, bool* value)
{
    return ReadTypedProperty(*this, name, value, &ExternalValueAsBool, ORVIA_DEV_VT_BOOL);
}

int32_t CFrameBufferExternalCaller::GetPropertyText(const QString& name, QString* value)
{
    return ReadTypedProperty(*this, name, value, &ExternalValueAsText, ORVIA_DEV_VT_BSTR);
}

int32_t CFrameBufferExternalCaller::SetPropertyInt(const QString& name, int32_t value)
{
    OrviaDevValue v{};
    v.type = ORVIA_DEV_VT_I4;
    v.i4 = value;
    return SetProperty(name, v);
}

} // namespace orvia
