#include "touch/utouch/MultiTouchLibrary.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

namespace orvia::touch {

const char* const CMultiTouchLibrary::kEntryNames[kEntryCount] = {
    "SetConnectEventHandler",
    "SetDisconnectEventHandler",
    "OpenDevice",
    "GetConnectedDeviceCount",
    "GetConnectedDeviceID",
    "GetTouchDeviceInfo",
    "GetConnectedDisplayCount",
    "GetConnectedDisplayInfo",
    "SetTouchScreenDimensions",
    "GetTouchScreenDimensions",
    "CloseDevice",
    "GetTouch",
    "GetCentroid",
    "GetPolygon",
    "GetAngleBetweenPointsDegrees",
    "GetAngleBetweenPointsRadians",
    "GetDistanceBetweenPoints",
    "SetKalmanFilterCoefficients",
    "SetKalmanFilterStatus",
    "SetReportMode",
    "GetReportMode",
    "SetNearFieldRegion",
    "GetNearFieldRegion",
    "SetSensorPosition",
    "GetSensorPosition",
    "GetDeviceLoopbackStatus",
    "SetDeviceLoopbackStatus",
    "SetDeviceDisplayRect",
    "SetDeviceGestureMode",
    "SetDeviceGestureThreshold",
    "SetDeviceGestureGain",
    "SetDeviceGestureStatus",
    "SetAlwaysOutputMousePackets",
    "SetRightClickTime",
    "GetRightClickTime",
    "SetDlbClickTime",
    "GetDblClickTime",
    "SetDragThreshold",
    "GetDragThreshold",
    "GetDevicePath",
    "SetCalibrationEventHandler",
    "StartCalibration",
    "CancelCalibration",
    "GetCalibrationPoints",
};

namespace {

using MultiTouchIntFn = int32_t (*)(int32_t);
using MultiTouchCountFn = int32_t (*)();
using MultiTouchSetHandlerFn = void (*)(CMultiTouchLibrary::HandlerFn);
using MultiTouchOpenFn = int32_t (*)(int32_t, CMultiTouchLibrary::DataFn);
using MultiTouchInfoFn = int32_t (*)(int32_t, int32_t*);
using MultiTouchDimensionsFn = int32_t (*)(int32_t, float*, float*, float*, float*);
using MultiTouchGetTouchFn = int32_t (*)(int32_t, const void*, void*, int32_t, int32_t);
using MultiTouchModeFn = int32_t (*)(int32_t, int32_t);
using MultiTouchSimulateFn = int32_t (*)(int32_t, int32_t, int32_t, float, float);

std::string MultiTouchJoin(const std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

CMultiTouchLibrary::CMultiTouchLibrary() = default;

CMultiTouchLibrary::CMultiTouchLibrary(const Table& table) : m_table(table) {}

CMultiTouchLibrary::~CMultiTouchLibrary() = default;

bool CMultiTouchLibrary::Load(const std::string& folder)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "Touch", "Initializing UTouch NWMultiTouchMS Library at runtime\n");
    m_table = Table();
    m_library.reset();
    if (folder.empty()) {
        log.Log(7, "Touch", "Could not load UTouch DLL : %s\n", "no plug-in folder");
        return false;
    }
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    m_library = CCheckedLibrary::Open(MultiTouchJoin(folder, kFileName), folder, "plug-in folder", &failure, &error);
    if (!m_library) {
        log.Log(7, "Touch", "Could not load UTouch DLL : %s\n", error.c_str());
        return false;
    }
    log.Log(1, "Touch", "UTouch DLL Handle: %p\n", static_cast<const void*>(m_library.get()));
    for (int32_t i = 0; i < kEntryCount; ++i)
        m_table.entries[static_cast<size_t>(i)] = m_library->Symbol(kEntryNames[i]);
    m_table.simulate = m_library->Symbol(kSimulateEntryName);
    return true;
}

void CMultiTouchLibrary::SetConnectEventHandler(HandlerFn handler) const
{
    if (auto fn = EntryAs<MultiTouchSetHandlerFn>(kSetConnectEventHandler))
        fn(handler);
}

void CMultiTouchLibrary::SetDisconnectEventHandler(HandlerFn handler) const
{
    if (auto fn = EntryAs<MultiTouchSetHandlerFn>(kSetDisconnectEventHandler))
        fn(handler);
}

int32_t CMultiTouchLibrary::OpenDevice(int32_t device, DataFn callback) const
{
    auto fn = EntryAs<MultiTouchOpenFn>(kOpenDevice);
    return fn ? fn(device, callback) : 0;
}

int32_t CMultiTouchLibrary::GetConnectedDeviceCount() const
{
    auto fn = EntryAs<MultiTouchCountFn>(kGetConnectedDeviceCount);
    return fn ? fn() : 0;
}

int32_t CMultiTouchLibrary::GetConnectedDeviceID(int32_t index) const
{
    auto fn = EntryAs<MultiTouchIntFn>(kGetConnectedDeviceID);
    return fn ? fn(index) : 0;
}

int32_t CMultiTouchLibrary::GetTouchDeviceInfo(int32_t device, int32_t info[6]) const
{
    auto fn = EntryAs<MultiTouchInfoFn>(kGetTouchDeviceInfo);
    return fn ? fn(device, info) : 0;
}

int32_t CMultiTouchLibrary::GetTouchScreenDimensions(int32_t device, float* x0, float* y0, float* x1, float* y1) const
{
    auto fn = EntryAs<MultiTouchDimensionsFn>(kGetTouchScreenDimensions);
    return fn ? fn(device, x0, y0, x1, y1) : 0;
}

int32_t CMultiTouchLibrary::CloseDevice(int32_t device) const
{
    auto fn = EntryAs<MultiTouchIntFn>(kCloseDevice);
    return fn ? fn(device) : 0;
}

int32_t CMultiTouchLibrary::GetTouch(int32_t device, const void* data, void* record, int32_t mask,
                                     int32_t reserved) const
{
    auto fn = EntryAs<MultiTouchGetTouchFn>(kGetTouch);
    return fn ? fn(device, data, record, mask, reserved) : 0;
}

int32_t CMultiTouchLibrary::SetReportMode(int32_t device, int32_t mode) const
{
    auto fn = EntryAs<MultiTouchModeFn>(kSetReportMode);
    return fn ? fn(device, mode) : 0;
}

int32_t CMultiTouchLibrary::SimulateTouchDevice(int32_t device, int32_t state, int32_t contact, float x,
                                                float y) const
{
    auto fn = reinterpret_cast<MultiTouchSimulateFn>(m_table.simulate);
    return fn ? fn(device, state, contact, x, y) : 0;
}

bool CMultiTouchLibrary::IsUTouchPresent() const
{
    return HasEntry(kGetConnectedDeviceCount) && GetConnectedDeviceCount() > 0;
}

} // namespace orvia::touch
