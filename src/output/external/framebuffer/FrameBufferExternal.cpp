// CFrameBufferExternal: opening and closing the device, its texts, the
// standard with its rollback, genlock, options, features, properties and
// the alternate buffers.

#include "output/external/framebuffer/FrameBufferExternal.h"

#include "output/external/ExternalLibrarySet.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/FrameBufferExternalLibrary.h"
#include "output/external/framebuffer/FrameBufferExternalPrivate.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"
#include "output/framebuffer/OutputOptions.h"
#include "output/ports/OutputPlugins.h"
#include "output/ports/StartupSplash.h"
#include "output/ports/StreamingInputs.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

constexpr const char* kExternalLogChannel = "External";
constexpr int32_t kExternalFailureLevel = 7;
constexpr int32_t kAudioRate = 48000;
constexpr int32_t kAudioRateDrifted = 48060;
// The option numbers the device's switches follow.
constexpr int32_t kOptionFlag1On = 0, kOptionFlag1Off = 1, kOptionKeyerOff = 2, kOptionKeyerOn = 3,
                  kOptionFlag16On = 6, kOptionFlag16Off = 7, kOptionVerticalDelay = 17,
                  kOptionHorizontalDelay = 18, kOptionFlag2On = 19, kOptionFlag2Off = 20, kOptionAccepted = 25;
constexpr int32_t kStandardNumberCount = 9;
constexpr int32_t kUserResolution = 6;

uint32_t FrameRateFromWord(uint32_t word, uint32_t* denominator)
{
    uint32_t numerator = 0;
    if (!CFrameBufferExternalPipeline::GetFrameRateFraction((word >> 4) & 0xF, (word >> 8) & 0xF, &numerator,
                                                            denominator))
        return 0;
    return numerator;
}

} // namespace

CFrameBufferExternal::CFrameBufferExternal(IFrameBufferManager* manager, CExternalLibrarySet& libraries,
                                           int32_t standard, bool downstream)
    : CSimulatedFrameBuffer(manager, static_cast<uint32_t>(standard), FrameRate{30000, 1001}, false),
      m_data(std::make_unique<Data>(libraries))
{
    m_data->downstream = downstream;
    SetPixelFormat(kFrameFormatBgra);
    SetVideoRes(standard);
}

CFrameBufferExternal::~CFrameBufferExternal()
{
    StopPlayThreads();
    CFrameBufferExternal::Close();
}

int32_t CFrameBufferExternal::DeviceStandardCode(int32_t number)
{
    static constexpr int32_t kCodes[kStandardNumberCount] = {0, 1, 2, 3, 1828, 1829, -1, 7, 8};
    return number >= 0 && number < kStandardNumberCount ? kCodes[number] : -1;
}

void CFrameBufferExternal::SetDownstream(bool on) { m_data->downstream = on; }

CFrameBufferExternalCaller* CFrameBufferExternal::Device() const
{
    const int32_t board = GetBoardNum();
    return board < 0 ? nullptr : m_data->libraries.GetExternalDevice(board);
}

void CFrameBufferExternal::LogNoDevice(const char* text) const
{
    CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel, text, GetBoardNum());
}

CFrameBufferExternalPipeline& CFrameBufferExternal::Pipeline()
{
    if (!m_data->pipeline)
    {
        IExternalPipelineOwner& owner = *this;
        m_data->pipeline = std::make_unique<CFrameBufferExternalPipeline>(owner);
    }
    return *m_data->pipeline;
}

// ---- opening ----

bool CFrameBufferExternal::Open(int32_t mode, int32_t board, int32_t)
{
    if (mode != kOpenMode || board < 0)
        return false;
    SetBoardNum(board);
    const QString booting = QStringLiteral("Booting External Board %1").arg(board + 1);
    if (IStartupSplash* splash = Service<IStartupSplash>())
        splash->ShowStartupText(booting);
    else
        CLogger::Instance().Log(1, "SplashScreen", "%s", qPrintable(booting));
    CFrameBufferExternalCaller* device = m_data->libraries.OpenExternalDevice(board, m_data->downstream);
    if (!device)
        return false;
    // The plug-in of the library's own folder answers the output's system events.
    if (IOutputPlugins* plugins = Service<IOutputPlugins>()) {
        const std::string& path = device->GetLibrary().GetPath();
        const QString folder = QString::fromStdString(path.substr(0, path.find_last_of('/')));
        m_data->associatedPlugin = plugins->FindPluginByFolder(folder).progId;
    }
    int32_t local = 0;
    int32_t hr = m_data->libraries.FindExternalOutput(board, &local) ? S_OK : E_FAIL;
    if (Succeeded(hr)) {
        hr = device->Open(local);
        device->SetFrameBufferNumber(GetNumber());
    }
    if (Failed(hr)) {
        CLogger::Instance().Log(kExternalFailureLevel, "Attach", "External BoardNum%d Failed to Open. hr = %x", board,
                                static_cast<uint32_t>(hr));
        return false;
    }
    uint32_t word = 0;
    if (Failed(device->GetStandard(&word))) {
        LogNoDevice("BoardNum%d GetStandard failed on External board");
        return false;
    }
    if (!SetStandard(word))
        return false;
    OnBoardOpened();
    if (IStreamingInputs* inputs = Service<IStreamingInputs>()) {
        inputs->AttachInputs(GetNumber());
        m_data->inputsAttached = true;
    }
    return true;
}

void CFrameBufferExternal::Close()
{
    if (m_data->inputsAttached.exchange(false)) {
        if (IStreamingInputs* inputs = Service<IStreamingInputs>())
            inputs->DetachInputs(GetNumber());
    }
    OnBoardClosing();
    // The pipeline's threads end before the device they call goes.
    m_data->pipeline.reset();
    if (Device())
        m_data->libraries.ReleaseExternalDevice(GetBoardNum());
}

void CFrameBufferExternal::SetNumber(int32_t number)
{
    CSimulatedFrameBuffer::SetNumber(number);
    if (CFrameBufferExternalCaller* device = Device())
        device->SetFrameBufferNumber(number);
}

// ---- texts ----

QString CFrameBufferExternal::GetBoardType() const
{
    CFrameBufferExternalCaller* device = Device();
    char16_t text[ORVIA_DEV_TEXT_UNITS] = {};
    if (!device || Failed(device->GetBoardType(text)))
        return QStringLiteral("External");
    return ExternalDeviceText(text);
}

bool CFrameBufferExternal::GetInformation(QString* title, QString* text) const
{
    CFrameBufferExternalCaller* device = Device();
    if (!device || !title || !text)
        return false;
    const CFrameBufferExternalLibrary& library = device->GetLibrary();
    *text = QString::fromStdString(library.GetPath());
    for (const char* key : {"FileDescription", "ProductVersion", "LegalCopyright"}) {
        const std::string value = library.GetLibraryInformation(key);
        if (!value.empty())
            *text += QLatin1Char('\n') + QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    }
    *title = GetBoardType();
    return true;
}

bool CFrameBufferExternal::ShowInformation()
{
    PromptRequest request;
    if (!GetInformation(&request.caption, &request.text))
        return false;
    request.icon = PromptIcon::Information;
    request.buttons = PromptButtons::OK;
    ServiceOrDefault<PromptService>().Prompt(request);
    return true;
}

bool CFrameBufferExternal::GetVersion(QString* text) const
{
    CFrameBufferExternalCaller* device = Device();
    if (!device || !text)
        return false;
    OrviaDevInformationString info{};
    info.size = sizeof info;
    if (Failed(device->GetInformation(ORVIA_DEV_INFO_STRING, &info)))
        return false;
    *text = ExternalDeviceText(info.text);
    return true;
}

bool CFrameBufferExternal::GetSerialNumber(QString* text) const
{
    CFrameBufferExternalCaller* device = Device();
    char16_t serial[ORVIA_DEV_TEXT_UNITS] = {};
    if (!device || !text || Failed(device->GetSerialNumber(serial)))
        return CSimulatedFrameBuffer::GetSerialNumber(text);
    *text = ExternalDeviceText(serial);
    return true;
}

bool CFrameBufferExternal::GetBoardModel(int32_t* code) const
{
    return m_data->libraries.GetExternalBoardModel(GetBoardNum(), code);
}

bool CFrameBufferExternal::GetVideoTiming(int32_t* a, int32_t* b, int32_t* value, bool samples) const
{
    CFrameBufferExternalCaller* device = Device();
    return device && Succeeded(device->GetVideoTiming(a, b, value, samples ? 1 : 0));
}

// ---- standards ----

bool CFrameBufferExternal::SetStandard(uint32_t word)
{
    CFrameBufferExternalCaller* device = Device();
    if (!device)
        return false;
    uint32_t previous = 0;
    if (const int32_t hr = device->GetStandard(&previous); Failed(hr)) {
        CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel,
                                "External BoardNum %d GetStandard failed hr = %x", GetBoardNum(),
                                static_cast<uint32_t>(hr));
        return false;
    }
    if (const int32_t hr = device->SetStandard(word); Failed(hr)) {
        CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel,
                                "External BoardNum %d SetStandard failed hr = %x", GetBoardNum(),
                                static_cast<uint32_t>(hr));
        return false;
    }
    if (CSimulatedFrameBuffer::SetStandard(word))
        return true;
    // The buffer refused what the device took: both go back.
    if (word != previous)
        return SetStandard(previous);
    return false;
}

bool CFrameBufferExternal::SetVideoRes(int32_t number)
{
    if (number == m_data->appliedStandard.load())
        return true;
    // Before a device is open the buffer takes the standards it has a picture for.
    const bool supported = Device() ? IsStandardSupported(number) : DeviceStandardCode(number) >= 0;
    if (!supported || IsRunning())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!GetVideoStandardSize(number, &width, &height, this))
        return false;
    if (m_data->pipeline)
        m_data->pipeline->DestroyRings();
    SetPictureSize(width, height);
    m_data->appliedStandard = number;
    return CSimulatedFrameBuffer::SetVideoRes(number);
}

bool CFrameBufferExternal::IsStandardSupported(int32_t number) const
{
    const int32_t code = DeviceStandardCode(number);
    CFrameBufferExternalCaller* device = Device();
    return code >= 0 && device && device->IsVideoResSupported(code) != 0;
}

double CFrameBufferExternal::GetFrameRate() const
{
    uint32_t word = 0;
    uint32_t denominator = 0;
    CFrameBuffer::GetStandard(&word);
    const uint32_t numerator = FrameRateFromWord(word, &denominator);
    return numerator ? static_cast<double>(numerator) / denominator : CSimulatedFrameBuffer::GetFrameRate();
}

bool CFrameBufferExternal::GetPipelinePictureSize(int32_t number, int32_t* width, int32_t* height) const
{
    return number != kUserResolution && GetVideoStandardSize(number, width, height, this);
}

// ---- settings ----

bool CFrameBufferExternal::SetGenlock(int32_t source)
{
    CFrameBufferExternalCaller* device = Device();
    if (device && Succeeded(device->SetGenlock(source)))
        return true;
    LogNoDevice("BoardNum%d SetGenlock failed on External board");
    return false;
}

bool CFrameBufferExternal::GetGenlock(int32_t* source) const
{
    CFrameBufferExternalCaller* device = Device();
    if (device && Succeeded(device->GetGenlock(source)))
        return true;
    LogNoDevice("BoardNum%d GetGenlock failed on External board");
    return false;
}

int32_t CFrameBufferExternal::GenlockAvailable() const
{
    if (CFrameBufferExternalCaller* device = Device())
        return device->GenlockAvailable();
    LogNoDevice("BoardNum%d GenlockAvailable failed on External board");
    return 0;
}

bool CFrameBufferExternal::SetOption(int32_t number, int32_t value)
{
    CSimulatedFrameBuffer::SetOption(number, value);
    CFrameBufferExternalCaller* device = Device();
    auto call = [device](auto member, int32_t argument) {
        return device && Succeeded((device->*member)(argument));
    };
    switch (number) {
    case kOptionFlag1On: call(&CFrameBufferExternalCaller::SetOutputFlag1, 1); return true;
    case kOptionFlag1Off: call(&CFrameBufferExternalCaller::SetOutputFlag1, 0); return true;
    case kOptionKeyerOff: call(&CFrameBufferExternalCaller::EnableKeyer, 0); return true;
    case kOptionKeyerOn: call(&CFrameBufferExternalCaller::EnableKeyer, 1); return true;
    case kOptionFlag16On: return call(&CFrameBufferExternalCaller::SetOutputFlag16, 1);
    case kOptionFlag16Off: return call(&CFrameBufferExternalCaller::SetOutputFlag16, 0);
    case kOptionVerticalDelay:
        if (!device)
            LogNoDevice("Could not set vertical delay on External board");
        return call(&CFrameBufferExternalCaller::SetVerticalDelay, value);
    case kOptionHorizontalDelay:
        if (!device)
            LogNoDevice("Could not set horizontal delay on External board");
        return call(&CFrameBufferExternalCaller::SetHorizontalDelay, value);
    case kOptionFlag2On: call(&CFrameBufferExternalCaller::SetOutputFlag2, 1); return true;
    case kOptionFlag2Off: call(&CFrameBufferExternalCaller::SetOutputFlag2, 0); return true;
    case kOptionAccepted: return true;
    default: return false;
    }
}

uint32_t CFrameBufferExternal::GetFeature(int32_t number) const
{
    if (CFrameBufferExternalCaller* device = Device()) {
        const int32_t hr = device->GetFeature(number);
        if (hr == S_OK)
            return 1;
        if (hr == S_FALSE)
            return 0;
    }
    return CSimulatedFrameBuffer::GetFeature(number);
}

bool CFrameBufferExternal::TextureOutput() const
{
    return GetFeature(ORVIA_DEV_FEATURE_TEXTURE_OUTPUT) != 0;
}

bool CFrameBufferExternal::HasVideoInput() const
{
    CFrameBufferExternalCaller* device = Device();
    if (!device) {
        CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel,
                                "Could not query Video Input on External Board");
        return false;
    }
    bool has = false;
    return Succeeded(device->GetPropertyBool(QStringLiteral("Has Video Input"), &has)) && has;
}

bool CFrameBufferExternal::HasCapabilityA() const
{
    CFrameBufferExternalCaller* device = Device();
    return device && static_cast<uint32_t>(device->GetVideoInputCount()) >= 2;
}

bool CFrameBufferExternal::AdvancedSettings(void*)
{
    CFrameBufferExternalCaller* device = Device();
    if (!device) {
        CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel,
                                "Could not set Advanced settings on External Board");
        return false;
    }
    return Succeeded(device->SetAdvancedSettings(1));
}

int32_t CFrameBufferExternal::GetAudioSampleRate() const
{
    CFrameBufferExternalCaller* device = Device();
    int32_t rate = 0;
    if (!device || Failed(device->GetPropertyInt(QStringLiteral("AudioSampleRate"), &rate)))
        return 0;
    // A device a little fast still plays 48 kHz audio.
    return rate == kAudioRate || rate == kAudioRateDrifted ? kAudioRate : 0;
}

int32_t CFrameBufferExternal::GetAudioChannels() const
{
    CFrameBufferExternalCaller* device = Device();
    int32_t channels = 0;
    if (!device || Failed(device->GetPropertyInt(QStringLiteral("AudioChannels"), &channels)) || channels < 0)
        return 0;
    return channels;
}

uint64_t CFrameBufferExternal::GetAudioSampleCount(int64_t lastFrame, uint32_t frameCount) const
{
    return m_data->pipeline ? m_data->pipeline->GetAudioSampleCount(lastFrame, frameCount) : 0;
}

int32_t CFrameBufferExternal::GetActiveOutputBuffer() const
{
    CFrameBufferExternalCaller* device = Device();
    int32_t index = 0;
    if (!device || Failed(device->GetPropertyInt(QStringLiteral("NextBuffer"), &index)))
        return 0;
    return index;
}

bool CFrameBufferExternal::SetActiveOutputBuffer(int32_t value)
{
    CFrameBufferExternalCaller* device = Device();
    if (!device)
        return false;
    const int32_t hr = device->SetPropertyInt(QStringLiteral("NextBuffer"), value);
    if (Failed(hr)) {
        if (hr != ORVIA_DEV_E_INVALIDARG)
            CLogger::Instance().Log(kExternalFailureLevel, kExternalLogChannel,
                                    "BoardNum%d Change failed on External board. Error %X", GetBoardNum(),
                                    static_cast<uint32_t>(hr));
        return false;
    }
    const QString text = QStringLiteral("%1 active on FB%2").arg(GetBufferName()).arg(GetNumber());
    // The status line tells the operator which buffer is on air now.
    SetStatusText(text);
    return true;
}

bool CFrameBufferExternal::IsBufferChanged() const
{
    CFrameBufferExternalCaller* device = Device();
    int32_t changed = 0;
    return IsRunning() && device && Succeeded(device->GetPropertyInt(QStringLiteral("BufferChanged"), &changed)) &&
           changed != 0;
}

int32_t CFrameBufferExternal::Take(bool confirm, CSceneManager* source, CSceneManager* target)
{
    // The animation on the buffer the device left stops; what is on air stays.
    if (IsBufferChanged()) {
        CLogger::Instance().Log(3, kExternalLogChannel, "FB%d: the device changed buffer; the play stops before the take",
                                GetNumber());
        StopBuffer(false);
    }
    return CSimulatedFrameBuffer::Take(confirm, source, target);
}

QString CFrameBufferExternal::GetBufferName() const
{
    CFrameBufferExternalCaller* device = Device();
    QString name;
    if (!device || Failed(device->GetPropertyText(QStringLiteral("BufferName"), &name)))
        return CSimulatedFrameBuffer::GetBufferName();
    return name;
}

void CFrameBufferExternal::SignalEvent(int32_t code)
{
    // An output with a plug-in of its own leaves the events to the plug-in.
    if (!m_data->associatedPlugin.isEmpty())
        return;
    if (CFrameBufferExternalCaller* device = Device())
        device->SetPropertyInt(QStringLiteral("OrviaEvent"), code);
}

void CFrameBufferExternal::AddPendingFrameFlags(uint32_t flags)
{
    m_data->pendingFlags.fetch_or(flags);
}

} // namespace orvia
