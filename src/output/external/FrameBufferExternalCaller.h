#pragma once

// CFrameBufferExternalCaller: the host's wrapper of one opened output's
// device object. It knows the library's interface version and answers, for
// each operation the version lacks, the fallback without calling the device
// (E_NOTIMPL, or 0 for counts). It holds the output's reservations (and its
// companion's) and the wrappers of the device's own streams; deleting it
// lets both go and calls nothing on the device (Close comes first, from
// whoever releases the device).
//
// Calls come from the user-interface thread (open, settings, properties,
// close), the frame buffer's playout thread and its pipeline's output
// thread; the caller adds no lock (a device accepts calls from all three).

#include "output/external/abi/OrviaDeviceLibrary.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace orvia {

class CExternalDeviceReservation;
class CFrameBufferExternalLibrary;
class CStreamingVideoCaller;

class CFrameBufferExternalCaller
{
public:
    // The least versions of the gated operations.
    static constexpr int32_t kFrameBufferNumberVersion = 2, kExtraPrerollVersion = 3, kFeatureVersion = 5,
                             kInformationVersion = 7, kPresentVersion = 8, kAdvancedVersion = 9,
                             kGetPropertyVersion = 11, kSetPropertyVersion = 12, kStreamsVersion = 13;

    CFrameBufferExternalCaller(CFrameBufferExternalLibrary& library, OrviaDevice* device,
                               std::unique_ptr<CExternalDeviceReservation> reservation,
                               std::unique_ptr<CExternalDeviceReservation> companion);
    ~CFrameBufferExternalCaller();
    CFrameBufferExternalCaller(const CFrameBufferExternalCaller&) = delete;
    CFrameBufferExternalCaller& operator=(const CFrameBufferExternalCaller&) = delete;

    CFrameBufferExternalLibrary& GetLibrary() const { return m_library; }
    int32_t GetVersion() const { return m_version; }
    bool HoldsCompanion() const { return m_companion != nullptr; }

    // The device's slots, named as they are (texts: 256 UTF-16 units).
    int32_t Open(int32_t local);
    int32_t Close();
    int32_t GetBoardModel(int32_t* code);
    int32_t GetVideoInputCount();
    int32_t GetSerialNumber(char16_t* text);
    int32_t GetBoardType(char16_t* text);
    int32_t IsVideoResSupported(int32_t code);
    int32_t GetStandard(uint32_t* word);
    int32_t SetStandard(uint32_t word);
    int32_t GenlockAvailable();
    int32_t GetGenlock(int32_t* value);
    int32_t SetGenlock(int32_t value);
    uint32_t GetCapabilities();
    int32_t EnableKeyer(int32_t on);
    int32_t SetOutputFlag1(int32_t on);
    int32_t SetOutputFlag2(int32_t on);
    int32_t SetOutputFlag16(int32_t on);
    int32_t SetHorizontalDelay(int32_t value);
    int32_t SetVerticalDelay(int32_t value);
    int32_t SetPreroll(int32_t frames);
    int32_t BeginPlayout();
    int32_t EndPlayout();
    int32_t OutputFrame(OrviaDevPixelBuffer* frame);
    int32_t ShowFrame(OrviaDevPixelBuffer* frame);
    int32_t GetMinimumPreroll();
    int32_t GetPreloadLimit();
    int32_t SetFrameBufferNumber(int32_t number);
    int32_t GetExtraPreroll();
    int32_t GetFeature(int32_t feature);
    int32_t GetInformation(int32_t kind, OrviaDevInformationString* info);
    int32_t StartSequence();
    int32_t PresentFrame(OrviaDevPixelBuffer* frame);
    int32_t GetOutputTexture(uint32_t* texture);
    int32_t ReleaseOutputResources();
    int32_t SetAdvancedSettings(int32_t value);
    // A device that throws here is answered E_NOTIMPL (logged).
    int32_t GetVideoTiming(int32_t* a, int32_t* b, int32_t* value, int32_t samples);
    int32_t GetProperty(const QString& name, OrviaDevValue* value);
    int32_t SetProperty(const QString& name, const OrviaDevValue& value);
    int32_t GetStreamingVideoCount();
    // The device's stream `index`, wrapped once.
    int32_t GetStreamingVideoInterface(int32_t index, CStreamingVideoCaller** out);

    // Typed property reads: the value's tag must be the kind asked for (a
    // mismatch is E_FAIL, logged), so that no field is read as another.
    int32_t GetPropertyInt(const QString& name, int32_t* value);
    int32_t GetPropertyBool(const QString& name, bool* value);
    int32_t GetPropertyText(const QString& name, QString* value);
    int32_t SetPropertyInt(const QString& name, int32_t value);

private:
    bool Has(int32_t version) const { return m_version >= version; }

    CFrameBufferExternalLibrary& m_library;
    OrviaDevice* m_device;
    int32_t m_version;
    std::unique_ptr<CExternalDeviceReservation> m_reservation;
    std::unique_ptr<CExternalDeviceReservation> m_companion;
    std::map<int32_t, std::unique_ptr<CStreamingVideoCaller>> m_wrappers;
};

// A UTF-16 text of at most 255 units (an unterminated one is cut there).
QString ExternalDeviceText(const char16_t* text);
QString ExternalDeviceText(const uint16_t* text);
// A device's property value as the kind asked for; false (nothing
// written) when its tag says it holds another kind.
bool ExternalValueAsInt(const OrviaDevValue& value, int32_t* out);
bool ExternalValueAsBool(const OrviaDevValue& value, bool* out);
bool ExternalValueAsText(const OrviaDevValue& value, QString* out);

} // namespace orvia
