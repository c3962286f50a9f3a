// The program with one simulated Vexo2 effects board ("Simulated Vexo
// Boards" 1, "Simulated Vexo2 Boards" 1; the simulated driver copied into
// the program folder), run headless for an automation client on a session
// bus of the test's own: the board search attaches one effects-board output
// (kind 32), the automation's alternate buffer is its graphics channel, and
// message 42 played on it over D-Bus reaches the board, which counts the
// pictures shown, in order. With "Simulated Vexo JIT" the simulated JIT
// graphics library takes the frames instead and puts them on air, in order.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "media/movie/MoviePrimitive.h"
#include "output/FrameBufferManager.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/media/MovieClips.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr int kEffectsImmediatePlay = 0;

// The simulated driver in the program's own folder, and the settings that choose it.
class SimVexoInProgramFolder
{
public:
    explicit SimVexoInProgramFolder(bool withJit = false, int boards = 1)
    {
        const std::filesystem::path folder = std::filesystem::path(CLogger::ProgramFolder()) / "effectsboard";
        std::filesystem::create_directories(folder);
        m_library = (folder / "LtvDdr.so").string();
        std::filesystem::copy_file(orvia::test::buildDir() + "/bin/effectsboard/LtvDdr.so", m_library,
                                   std::filesystem::copy_options::overwrite_existing);
        m_jit = (folder / "LeitchJit.so").string();
        if (withJit)
            std::filesystem::copy_file(orvia::test::buildDir() + "/bin/effectsboard/LeitchJit.so", m_jit,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo Boards"), boards);
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo2 Boards"), 1);
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo JIT"), withJit ? 1 : 0);
    }
    ~SimVexoInProgramFolder()
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo Boards"), 0);
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo2 Boards"), 0);
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Vexo JIT"), 0);
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Reverse FB Assignment"), 0);
    }
    // The frames the simulated JIT library put on air, in order.
    std::vector<int32_t> Posted() const
    {
        void* handle = dlopen(m_jit.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto count = handle ? reinterpret_cast<int32_t (*)()>(dlsym(handle, "ltvJitSimPostedCount")) : nullptr;
        auto frame = handle ? reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "ltvJitSimPostedFrame")) : nullptr;
        std::vector<int32_t> posted;
        for (int32_t i = 0; count && frame && i < count(); ++i)
            posted.push_back(frame(i));
        return posted;
    }
    std::vector<int32_t> Shown(int32_t board) const
    {
        void* handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto count = handle ? reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "ltvSimShownCount")) : nullptr;
        auto frame = handle ? reinterpret_cast<int32_t (*)(int32_t, int32_t)>(dlsym(handle, "ltvSimShownFrame")) : nullptr;
        std::vector<int32_t> shown;
        for (int32_t i = 0; count && frame && i < count(board); ++i)
            shown.push_back(frame(board, i));
        return shown;
    }

    // The byte sums of the pictures shown (with the knob "picture_sums" set), in order.
    std::vector<long long> ShownSums(int32_t board) const
    {
        void* handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto count = handle ? reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "ltvSimShownCount")) : nullptr;
        auto sum = handle ? reinterpret_cast<long long (*)(int32_t, int32_t)>(dlsym(handle, "ltvSimShownSum")) : nullptr;
        std::vector<long long> sums;
        for (int32_t i = 0; count && sum && i < count(board); ++i)
            sums.push_back(sum(board, i));
        return sums;
    }
    // The lit pixels of the same pictures (with the knob "picture_sums" set), in order.
    std::vector<long long> ShownLits(int32_t board) const
    {
        void* handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto count = handle ? reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "ltvSimShownCount")) : nullptr;
        auto lit = handle ? reinterpret_cast<long long (*)(int32_t, int32_t)>(dlsym(handle, "ltvSimShownLit")) : nullptr;
        std::vector<long long> lits;
        for (int32_t i = 0; count && lit && i < count(board); ++i)
            lits.push_back(lit(board, i));
        return lits;
    }
    // The box each of the same pictures' lit pixels fill (left, top, right,
    // bottom; all -1 for a picture with none lit), in order.
    std::vector<std::array<int32_t, 4>> ShownBoxes(int32_t board) const
    {
        void* handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto count = handle ? reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "ltvSimShownCount")) : nullptr;
        auto box = handle ? reinterpret_cast<bool (*)(int32_t, int32_t, int32_t*)>(dlsym(handle, "ltvSimShownBox"))
                          : nullptr;
        std::vector<std::array<int32_t, 4>> boxes;
        for (int32_t i = 0; count && box && i < count(board); ++i) {
            std::array<int32_t, 4> each{-1, -1, -1, -1};
            box(board, i, each.data());
            boxes.push_back(each);
        }
        return boxes;
    }
    void SetKnob(const char* key, long long value) const
    {
        void* handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (auto set = handle ? reinterpret_cast<void (*)(const char*, long long)>(dlsym(handle, "ltvSimSet")) : nullptr)
            set(key, value);
    }

private:
    std::string m_library;
    std::string m_jit;
};

orvia::CFrameBufferLeitch* FirstEffectsBoard(orvia::IFrameBufferManager& manager)
{
    for (int32_t n = 1; n < manager.GetCount(); ++n)
        if (auto* buffer = dynamic_cast<orvia::CFrameBufferLeitch*>(manager.GetFrameBuffer(n)))
            return buffer;
    return nullptr;
}

// The canvas's default content saved as message 42.
bool SaveMessage42(CTimelineDoc& document)
{
    const QString message = document.GetMessageFilePath(42, QStringLiteral(".orv"));
    if (!QDir().mkpath(QFileInfo(message).absolutePath()))
        return false;
    document.GetCurrentScene()->CreateDefaultContent();
    return document.SaveMessage(message);
}

TEST(EffectsBoardOutputs, ASimulatedVexo2PlaysMessage42OverTheBus)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    SimVexoInProgramFolder sim;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        orvia::CFrameBufferLeitch* board = FirstEffectsBoard(*manager);
        ASSERT_NE(board, nullptr) << "no effects-board output";
        EXPECT_EQ(board->GetOutputKind(), 32);
        EXPECT_EQ(board->GetBoardNum(), 0);
        EXPECT_EQ(board->GetBoardType(), "Vexo2");
        EXPECT_EQ(log.Count("SplashScreen", "Found 0 SD boards, 1 SD/HD boards"), 1u);

        ASSERT_TRUE(SaveMessage42(*document));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("vexo-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();

        const int number = board->GetNumber();
        const QString fb = Value(Invoke(client, service, root, "FrameBuffer", 1, {number})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(fb.startsWith(QStringLiteral("/Orvia/Object/"))) << fb.toStdString();

        // The alternate buffer is the board's graphics channel.
        ASSERT_EQ(Invoke(client, service, fb, "AlternateBuffer", 4, {2}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(board->GetActiveOutputBuffer(), 2);
        EXPECT_EQ(Value(Invoke(client, service, fb, "AlternateBuffer", 2, {})).toInt(), 2);
        ASSERT_EQ(Invoke(client, service, fb, "AlternateBuffer", 4, {1}).type(), QDBusMessage::ReplyMessage);

        const QDBusMessage loaded = Invoke(client, service, fb, "Load", 1, {42, 0});
        ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
        const size_t shownBefore = sim.Shown(0).size();
        const QDBusMessage played = Invoke(client, service, fb, "Play", 1, {kEffectsImmediatePlay});
        ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
        QElapsedTimer waited;
        waited.start();
        while ((board->FramesOnAir() < 1 || board->IsRunning()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(board->IsRunning());
        EXPECT_GE(board->FramesQueued(), 1);
        EXPECT_GE(board->FramesOnAir(), 1);
        EXPECT_EQ(board->DroppedFrames(), 0);
        // The board showed the play's pictures, each frame after the one before.
        const std::vector<int32_t> shown = sim.Shown(0);
        ASSERT_GT(shown.size(), shownBefore);
        for (size_t i = shownBefore + 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i], shown[i - 1]) << i;
        EXPECT_EQ(board->Renderer()->PipelineState(), 0u) << "the pipeline parked after the play";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("vexo-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}


TEST(EffectsBoardOutputs, WithTheJitLibraryMessage42GoesOnAirThroughIt)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    SimVexoInProgramFolder sim(true);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        orvia::CFrameBufferLeitch* board = FirstEffectsBoard(*manager);
        ASSERT_NE(board, nullptr) << "no effects-board output";
        ASSERT_NE(board->Renderer(), nullptr);
        EXPECT_TRUE(board->Renderer()->UsesJitLibrary());

        ASSERT_TRUE(SaveMessage42(*document));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("vexo-jit-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();
        const QString fb = Value(Invoke(client, service, root, "FrameBuffer", 1, {board->GetNumber()}))
                               .value<QDBusObjectPath>()
                               .path();
        ASSERT_TRUE(fb.startsWith(QStringLiteral("/Orvia/Object/"))) << fb.toStdString();
        ASSERT_EQ(Invoke(client, service, fb, "Load", 1, {42, 0}).type(), QDBusMessage::ReplyMessage);
        const QDBusMessage played = Invoke(client, service, fb, "Play", 1, {kEffectsImmediatePlay});
        ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
        QElapsedTimer waited;
        waited.start();
        while ((board->FramesOnAir() < 1 || board->IsRunning()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(board->IsRunning());
        EXPECT_GE(board->FramesOnAir(), 1);
        EXPECT_EQ(board->StreamErrors(), 0);
        const std::vector<int32_t> posted = sim.Posted();
        ASSERT_FALSE(posted.empty()) << "the JIT library put the play on air";
        for (size_t i = 1; i < posted.size(); ++i)
            EXPECT_GT(posted[i], posted[i - 1]) << i;
        EXPECT_EQ(board->Renderer()->PipelineState(), 0u) << "the pipeline parked after the play";
        EXPECT_EQ(log.Count("SplashScreen", "LeitchJit.so loaded successfully"), 1u);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("vexo-jit-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Message 42: the canvas's default content and a movie clip's pictures,
// `frames` frames long.
// The movie's picture at its own size (64 x 48 pixels of the test clip): the
// default camera shows it larger, so every picture of its play lights more
// pixels than this; a picture drawn unsized (a dot) lights a few.
constexpr long long kEffectsMoviePixels = 64LL * 48;
// The movie's shape (width over height), which its picture keeps on the
// board's raster, to within the raster's pixel aspect and a pixel's rounding;
// a picture sized for another raster is stretched or cut.
constexpr double kEffectsMovieAspect = 64.0 / 48.0;
constexpr double kEffectsAspectTolerance = 0.1;

void SaveMovieMessage(CTimelineDoc& document, int32_t frames)
{
    CSceneGraph* scene = document.GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    scene->CreateDefaultContent();
    auto* movie = new orvia::CMoviePrimitive();
    auto* node = new CNode(movie, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(movie->SetMovieFile(
        QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::QtrleArgbWithStereo48k)), false,
        true, true));
    // A message lasts as long as its longest node: the default content's
    // camera and lights (the default animation length) end with the movie.
    for (CNode* each = scene->GetNextNode(nullptr); each; each = scene->GetNextNode(each))
        ASSERT_TRUE(each->SetEndFrame(frames - 1, false, false));
    const QString message = document.GetMessageFilePath(42, QStringLiteral(".orv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
    ASSERT_TRUE(document.SaveMessage(message));
}

// A play of the board draws its frames in a render context of the
// output's own (the play thread has none of its own), each item after the
// output's enable pass that sizes its pictures: the pictures the simulated
// board shows carry the movie message's picture at its size, not empty
// frames or a dot.
TEST(EffectsBoardPictures, APlayOverTheBusShowsTheMessagesPicturesOnTheBoard)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    SimVexoInProgramFolder sim;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!orvia::EglContext::Root()) {
        app.ExitInstance();
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::CFrameBufferLeitch* board = FirstEffectsBoard(*document->GetFrameBufferMgr());
        ASSERT_NE(board, nullptr) << "no effects-board output";
        SaveMovieMessage(*document, 12);
        sim.SetKnob("picture_sums", 1);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("vexo-picture-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();
        const QString fb = Value(Invoke(client, service, root, "FrameBuffer", 1, {board->GetNumber()}))
                               .value<QDBusObjectPath>()
                               .path();
        ASSERT_EQ(Invoke(client, service, fb, "Load", 1, {42, 0}).type(), QDBusMessage::ReplyMessage);
        const size_t shownBefore = sim.Shown(0).size();
        ASSERT_EQ(Invoke(client, service, fb, "Play", 1, {kEffectsImmediatePlay}).type(), QDBusMessage::ReplyMessage);
        QElapsedTimer waited;
        waited.start();
        while ((board->FramesOnAir() < 1 || board->IsRunning()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(board->IsRunning());
        const std::vector<int32_t> shown = sim.Shown(0);
        const std::vector<long long> sums = sim.ShownSums(0);
        const std::vector<long long> lits = sim.ShownLits(0);
        ASSERT_EQ(sums.size(), shown.size());
        ASSERT_EQ(lits.size(), shown.size());
        const std::vector<std::array<int32_t, 4>> boxes = sim.ShownBoxes(0);
        ASSERT_EQ(boxes.size(), shown.size());
        int32_t pictures = 0;
        for (size_t i = shownBefore; i < shown.size(); ++i) {
            if (shown[i] < 0)
                continue;
            ++pictures;
            EXPECT_GT(sums[i], 0) << "the picture of frame " << shown[i] << " is empty";
            EXPECT_GT(lits[i], kEffectsMoviePixels)
                << "the picture of frame " << shown[i] << " shows only " << lits[i] << " pixels of the movie";
            const std::array<int32_t, 4>& box = boxes[i];
            const double aspect = box[0] < 0 ? 0.0 : (box[2] - box[0] + 1.0) / (box[3] - box[1] + 1.0);
            EXPECT_NEAR(aspect, kEffectsMovieAspect, kEffectsMovieAspect * kEffectsAspectTolerance)
                << "the picture of frame " << shown[i] << " fills " << box[2] - box[0] + 1 << " x "
                << box[3] - box[1] + 1 << " pixels";
        }
        EXPECT_GT(pictures, 0) << "the board showed the play";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("vexo-picture-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

// "Reverse FB Assignment": the first effects-board output drives the last
// board. The version is the driver's; at the program's end the boards close
// and the driver goes.
TEST(EffectsBoardOutputs, ReversedAssignmentHandsTheBoardsOverInReverseAndTheEndClosesThem)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    // Not automated: the splash is open while the boards boot.
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    SimVexoInProgramFolder sim(false, 2);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"),
                                                              QStringLiteral("Reverse FB Assignment"), 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        std::vector<orvia::CFrameBufferLeitch*> boards;
        for (int32_t n = 1; n < manager->GetCount(); ++n)
            if (auto* buffer = dynamic_cast<orvia::CFrameBufferLeitch*>(manager->GetFrameBuffer(n)))
                boards.push_back(buffer);
        ASSERT_EQ(boards.size(), 2u);
        EXPECT_EQ(boards[0]->GetBoardNum(), 1);
        EXPECT_EQ(boards[1]->GetBoardNum(), 0);
        QString serial;
        ASSERT_TRUE(boards[0]->GetSerialNumber(&serial));
        EXPECT_EQ(serial, "SIMVEXO0001");
        EXPECT_EQ(boards[0]->GetBoardType(), "Vexo") << "board 1 is not of the second model";
        EXPECT_EQ(log.Count("SplashScreen", "Effects boards assigned in reverse order"), 1u);
        EXPECT_EQ(log.Count("SplashScreen", "Splash: Booting SD/HD Board 1"), 1u);
        EXPECT_EQ(log.Count("SplashScreen", "Splash: Booting SD/HD Board 2"), 1u);
        QString version;
        ASSERT_TRUE(boards[1]->GetVersion(&version));
        EXPECT_EQ(version, "6.1.104");
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(orvia::CLtvDdrLibrary::Process().IsLoaded()) << "the boards closed and the driver went";
}
