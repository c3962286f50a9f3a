#include "mainframe/TakeSoak.h"

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/messaging/WindowMessages.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/TemplateDataFile.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"
#include "text/window/Window2D.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace orvia::test {

// The station's parts (named, not anonymous: the station holds them).
namespace soak {

constexpr int kWidth = 720;
constexpr int kHeight = 486;
constexpr uint32_t kWaitMs = 60000;

// FB0 shows nothing, FB1 is the virtual output (its shared frames under a
// number of this process's own).
class SoakFrameBuffers : public IFrameBufferManager
{
public:
    SoakFrameBuffers()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        auto output = std::make_unique<CFrameBufferVirtual>(this, 0);
        output->SetNumber(static_cast<int32_t>(getpid() % 1000000) + 200);
        virtualOutput = output.get();
        buffers.push_back(std::move(output));
    }
    ~SoakFrameBuffers() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    CFrameBufferVirtual* virtualOutput = nullptr;
};

// Finds the pictures messages name in the samples' picture folder.
class SampleImages : public IImageHost
{
public:
    explicit SampleImages(QString folder) : m_folder(std::move(folder)) {}
    int32_t GetCurrentFBChannel() const override { return 1; }
    double GetPixelAspect() const override { return 1.0; }
    bool ResolveMessagePath(QString& path, const QString&) override
    {
        const QString found = m_folder + QLatin1Char('/') + QFileInfo(path).fileName();
        if (!QFileInfo::exists(found))
            return false;
        path = found;
        return true;
    }
    void MessageBox(const QString&, const QString&) override {}

private:
    QString m_folder;
};

// Counts the frames the output shows.
class ShownFrames : public IOutputFrameSink
{
public:
    bool WriteFrame(const OutputFrame&) override
    {
        shown.fetch_add(1);
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }

    std::atomic<int64_t> shown{0};
};

void RegisterKinds()
{
    CDualGL::Register();
    CWindow2D::RegisterKinds();
    RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();
    RegisterClockFlipbookAndSpacingPrimitives();
    CLoopPrimitive::RegisterType();
    CPausePrimitive::RegisterType();
    RegisterCameraAndLightPrimitives();
}

// The live names of one kind of the share group: every name from 1 to the
// next one the driver hands out (names are handed out counting up).
template <class IsName>
int32_t CountLive(GLuint next, IsName isName)
{
    int32_t live = 0;
    for (GLuint name = 1; name < next; ++name)
        live += isName(name) ? 1 : 0;
    return live;
}

int64_t ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

int32_t ThreadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return 0;
}

int32_t DescriptorCount()
{
    int32_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace soak

using namespace soak;

struct TakeSoak::Station
{
    explicit Station(const std::string& samples) : images(QString::fromStdString(samples + "/images"))
    {
        if (!EglContext::Root()) {
            error = "OpenGL cannot start: " + EglContext::RootError();
            return;
        }
        soak::RegisterKinds();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
        orvia::ServiceOrDefault<PathService>().CreateDataFolders();
        const std::string folder = orvia::ServiceOrDefault<PathService>().MessagesFolder();
        QDir().mkpath(QString::fromStdString(folder));
        for (const auto& entry : std::filesystem::directory_iterator(samples + "/messages"))
            std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        // Template data for the lower third: its two text windows get new text.
        std::ofstream(folder + "/00001234.orv", std::ios::binary)
            << vexlan::BuildTemplateDataFile("00001234", "00000001", "\\Weather\\Sunny and warm all week\\\\", false);

        auto manager = std::make_unique<SoakFrameBuffers>();
        station = manager.get();
        document = std::make_unique<CTimelineDoc>(std::move(manager));
        document->OnNewDocument();
        documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
        sceneDocumentService = std::make_unique<ScopedService<ISceneDocument>>(document.get());
        const CS standard(soak::kWidth, soak::kHeight, 1, 1, 0, 0, 29.97f);
        textView = std::make_unique<CFrameBufferTextView>(standard, soak::kWidth, soak::kHeight, CViewAngle(0, 0, soak::kWidth, soak::kHeight),
                                                          true);
        textView->SetDocumentView(false);
        host.AddOutput(*station->virtualOutput, *textView);
        frame = std::make_unique<CMainFrame>(store.get());
        CFrameBufferVirtual& output = *station->virtualOutput;
        // Each frame is shown as it comes: the takes are not paced.
        output.SetOutputState(output.GetOutputState() | CFrameBufferVirtual::kStateHidden |
                              CFrameBufferVirtual::kStateUnpaced);
        output.AddFrameSink(&frames);
        std::string contextError;
        counting = EglContext::Create(16, 16, {}, &contextError);
        if (!counting)
            error = "no context to count GL objects on: " + contextError;
    }

    ~Station()
    {
        if (!station)
            return;
        station->virtualOutput->RemoveFrameSink(&frames);
        station->StopAll();
        host.RemoveOutput(*station->virtualOutput);
        frame.reset();
        sceneDocumentService.reset();
        documentService.reset();
        document.reset();
    }

    bool Take(int32_t number)
    {
        CFrameBufferVirtual& output = *station->virtualOutput;
        CSceneManager* onAir = output.GetOutputSceneManager();
        const int64_t before = frames.shown.load();
        intptr_t read = 0;
        if (!SendMessage(frame->Receiver(), msg::UWM_REMOTE_READ, 0, 0,
                         std::make_unique<CReadRequest>(std::to_string(number), 1), kWaitMs, &read) ||
            read != 1) {
            error = "the read of message " + std::to_string(number) + " failed";
            return false;
        }
        if (!WaitPumping([&] { return frames.shown.load() > before; }, kWaitMs, 1)) {
            error = "message " + std::to_string(number) + " showed no frame";
            return false;
        }
        if (!WaitPumping([&] { return !onAir->IsPlaying() && !output.IsRunning(); }, kWaitMs, 1)) {
            error = "message " + std::to_string(number) + " did not play to its end";
            return false;
        }
        return true;
    }

    bool Clear()
    {
        CFrameBufferVirtual& output = *station->virtualOutput;
        CSceneManager* onAir = output.GetOutputSceneManager();
        if (frame->EraseAllOutputs() != 0) {
            error = "the erase of every output failed";
            return false;
        }
        if (!WaitPumping([&] { return !onAir->IsPlaying() && !output.IsRunning(); }, kWaitMs, 1)) {
            error = "the output still plays after the erase";
            return false;
        }
        return true;
    }

    SoakSample Sample()
    {
        SoakSample sample;
        sample.residentKiB = ResidentKiB();
        sample.threads = ThreadCount();
        sample.descriptors = DescriptorCount();
        if (!counting || !counting->MakeCurrent())
            return sample;
        const auto isBuffer = GetGLProcAs<PFNGLISBUFFERPROC>("glIsBuffer");
        const auto genBuffers = GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
        const auto deleteBuffers = GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
        const auto isProgram = GetGLProcAs<PFNGLISPROGRAMPROC>("glIsProgram");
        const auto createProgram = GetGLProcAs<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
        const auto deleteProgram = GetGLProcAs<PFNGLDELETEPROGRAMPROC>("glDeleteProgram");
        GLuint texture = 0;
        glGenTextures(1, &texture);
        sample.textures = CountLive(texture, [](GLuint n) { return glIsTexture(n) == GL_TRUE; });
        glDeleteTextures(1, &texture);
        const GLuint list = glGenLists(1);
        sample.displayLists = CountLive(list, [](GLuint n) { return glIsList(n) == GL_TRUE; });
        glDeleteLists(list, 1);
        if (isBuffer && genBuffers && deleteBuffers) {
            GLuint buffer = 0;
            genBuffers(1, &buffer);
            sample.buffers = CountLive(buffer, [&](GLuint n) { return isBuffer(n) == GL_TRUE; });
            deleteBuffers(1, &buffer);
        }
        if (isProgram && createProgram && deleteProgram) {
            const GLuint program = createProgram();
            sample.programs = CountLive(program, [&](GLuint n) { return isProgram(n) == GL_TRUE; });
            deleteProgram(program);
        }
        const auto isFramebuffer = GetGLProcAs<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer");
        const auto genFramebuffers = GetGLProcAs<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        const auto deleteFramebuffers = GetGLProcAs<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        if (isFramebuffer && genFramebuffers && deleteFramebuffers) {
            GLuint framebuffer = 0;
            genFramebuffers(1, &framebuffer);
            sample.framebuffers = CountLive(framebuffer, [&](GLuint n) { return isFramebuffer(n) == GL_TRUE; });
            deleteFramebuffers(1, &framebuffer);
        }
        counting->DoneCurrent();
        return sample;
    }

    std::string error;
    QTemporaryDir settingsFolder;
    std::unique_ptr<CRegistryStore> store =
        std::make_unique<CRegistryStore>(settingsFolder.filePath(QStringLiteral("settings.reg")).toStdString());
    SampleImages images;
    ScopedService<IImageHost> imagesService{&images};
    SoakFrameBuffers* station = nullptr;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<ScopedService<CTimelineDoc>> documentService;
    std::unique_ptr<ScopedService<ISceneDocument>> sceneDocumentService;
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService{&sections};
    COutputTextWindowHost host;
    ScopedService<ITextWindowHost> hostService{&host};
    std::unique_ptr<CFrameBufferTextView> textView;
    std::unique_ptr<CMainFrame> frame;
    ShownFrames frames;
    std::unique_ptr<EglContext> counting;
};

TakeSoak::TakeSoak(const std::string& samples) : m_station(std::make_unique<Station>(samples)) {}

TakeSoak::~TakeSoak() = default;

const std::string& TakeSoak::Error() const
{
    return m_station->error;
}

bool TakeSoak::Take(int64_t n)
{
    if (!m_station->error.empty())
        return false;
    return m_station->Take(kMessages[n % kMessageKinds]);
}

bool TakeSoak::Clear()
{
    if (!m_station->error.empty())
        return false;
    return m_station->Clear();
}

SoakSample TakeSoak::Sample()
{
    return m_station->Sample();
}

} // namespace orvia::test
