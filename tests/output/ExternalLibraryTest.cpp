// The device libraries of the "Plugins" folder: which files the search
// loads, which export sets each interface version needs, the numbering of
// all libraries' outputs with their names, flags and companions, the
// reservations of opened outputs, the streaming inputs, the version gates of
// a device and the faults a library can show.

#include "output/TextureSourceList.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/ExternalStreamingInputs.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/FrameBufferExternalLibrary.h"
#include "output/external/StreamingVideoCaller.h"

#include "ExternalTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvia {
namespace {

using test::CountOccurrences;
using test::SimDevicePath;

class ExternalLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reservations live in a runtime folder of the test's own.
        m_runtime = std::make_unique<test::TempDir>();
        ::chmod(m_runtime->path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_runtime->path().c_str(), 1);
        m_plugins = m_program.path() + "/Plugins";
        std::filesystem::create_directories(m_plugins);
        ::chmod(m_plugins.c_str(), 0755);
    }

    // A copy of a simulated library at `relative` below "Plugins", set up by `config`.
    std::string Add(const std::string& relative, const std::string& config, const std::string& variant = "sim_device")
    {
        const std::string target = m_plugins + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(SimDevicePath(variant), target, std::filesystem::copy_options::overwrite_existing);
        ::chmod(target.c_str(), 0755);
        std::string base = target;
        base.resize(base.find_last_of('.'));
        std::ofstream(base + ".sim") << config;
        return target;
    }
    // The record of the copy at `path` (loaded by the set).
    static std::string Calls(const std::string& path) { return test::SimDeviceCalls(path); }

    std::unique_ptr<test::TempDir> m_runtime;
    test::TempDir m_program;
    std::string m_plugins;
};

// ---- the search: which files load ----

struct SearchCase
{
    const char* relative;
    bool loads;
};

TEST_F(ExternalLibraryTest, SearchLoadsSharedObjectsOfAnyCaseAndSearchesEveryFolder)
{
    const SearchCase cases[] = {
        {"A.SO", true},          // the suffix in any case
        {"b.So", true},
        {"c.so.bak", false},     // only the last suffix counts
        {"d.so/e.so", true},     // a folder named like a library is searched, not loaded
        {"sub/deeper/f.so", true},
        {"notes.txt", false},
    };
    for (const SearchCase& c : cases) {
        if (std::string(c.relative) == "notes.txt")
            std::ofstream(m_plugins + "/notes.txt") << "not a library";
        else
            Add(c.relative, "outputs=1\n");
    }
    CExternalLibrarySet set(m_plugins);
    EXPECT_EQ(set.GetExternalOutputCount(), 4);
    std::vector<std::string> loaded;
    for (size_t i = 0; i < set.GetLibraryCount(); ++i)
        loaded.push_back(std::filesystem::path(set.GetLibrary(i)->GetPath()).lexically_relative(m_plugins).string());
    // Name order, depth first: a sub-folder's libraries before the entries after it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"A.SO", "b.So", "d.so/e.so", "sub/deeper/f.so"}));
}

TEST_F(ExternalLibraryTest, NoPluginsFolderGivesNoOutputsAndNoStreams)
{
    CExternalLibrarySet set(m_program.path() + "/Missing");
    EXPECT_EQ(set.GetExternalOutputCount(), 0);
    EXPECT_TRUE(set.GetStreamingVideoTable().empty());
    EXPECT_EQ(set.GetExternalOutputName(0), QString());
}

TEST_F(ExternalLibraryTest, LibrariesWritableByOthersAreRefused)
{
    const std::string open = Add("open.so", "outputs=1\n");
    ::chmod(open.c_str(), 0777);
    test::LogCapture log;
    CExternalLibrarySet set(m_plugins);
    EXPECT_EQ(set.GetExternalOutputCount(), 0);
    EXPECT_EQ(log.Count("SplashScreen", "Failed to load"), 1u);
}

// ---- the versions: which exports each needs ----

struct VersionCase
{
    const char* variant;
    int version;
    bool loads;
    const char* why;
};

TEST_F(ExternalLibraryTest, EachVersionNeedsItsExports)
{
    const VersionCase cases[] = {
        {"sim_device_v1", 9, true, "version 9 needs the first functions only"},
        {"sim_device_noflags", 9, true, "below 10 the output functions are not looked up"},
        {"sim_device_noflags", 10, false, "version 10 without GetOutputFlags"},
        {"sim_device_nostreams", 13, true, "version 13 has no streaming functions"},
        {"sim_device_nostreams", 14, false, "version 14 without GetStreamingVideoInterface"},
        {"sim_device", 14, true, "everything"},
    };
    int n = 0;
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string folder = "v" + std::to_string(n++);
        const std::string record = m_program.file(folder + ".calls");
        const std::string path = Add(folder + "/lib.so",
                                     "outputs=1\nstreams=1\nrecord=" + record + "\nversion=" +
                                         std::to_string(c.version) + "\n",
                                     c.variant);
        test::LogCapture log;
        {
            int32_t hr = -1;
            CFrameBufferExternalLibrary library(path, m_plugins, &hr);
            EXPECT_EQ(hr == 0, c.loads);
            if (c.loads) {
                EXPECT_EQ(library.GetInterfaceVersion(), c.version);
            }
        }
        if (!c.loads) {
            EXPECT_EQ(log.Count("SplashScreen", "One or more external device functions not found in " + path), 1u);
        }
        // One add for a library that loaded; one release for every library
        // whose release export was found, loaded or not.
        const std::string calls = test::readFile(record);
        EXPECT_EQ(CountOccurrences(calls, "AddReference"), c.loads ? 1u : 0u) << calls;
        EXPECT_EQ(CountOccurrences(calls, "ReleaseReference"), 1u) << calls;
    }
}

TEST_F(ExternalLibraryTest, AnOldLibraryReportsDefaultFlagsAndOpensThroughCreateDevice)
{
    const std::string path = Add("old.so", "outputs=2\nversion=9\n", "sim_device_v1");
    CExternalLibrarySet set(m_plugins);
    ASSERT_EQ(set.GetExternalOutputCount(), 2);
    EXPECT_EQ(set.GetExternalOutputFlags(0), 0x10003u);
    EXPECT_EQ(set.GetExternalCompanionOutput(0), -1);
    ASSERT_NE(set.OpenExternalDevice(0, false), nullptr);
    const std::string calls = Calls(path);
    EXPECT_EQ(CountOccurrences(calls, "CreateUpstreamDevice 0"), 1u) << calls;
    EXPECT_EQ(CountOccurrences(calls, "TransactInterfaceVersion"), 0u);
}

TEST_F(ExternalLibraryTest, ANewLibraryHearsTheHostVersionOnceAndIsReleasedOnceAtUnload)
{
    const std::string path = Add("new.so", "outputs=1\n");
    {
        CExternalLibrarySet set(m_plugins);
        ASSERT_EQ(set.GetExternalOutputCount(), 1);
        EXPECT_EQ(set.GetExternalOutputCount(), 1) << "a second question searches nothing";
        const std::string calls = Calls(path);
        EXPECT_EQ(CountOccurrences(calls, "AddReference"), 1u);
        EXPECT_EQ(CountOccurrences(calls, "TransactInterfaceVersion 14"), 1u);
    }
    EXPECT_EQ(Calls(path), "") << "unloaded";
}

// ---- numbering, names, flags, companions, reservations ----

TEST_F(ExternalLibraryTest, OutputsOfTwoLibrariesAreNumberedInOneSequence)
{
    Add("first.so", "outputs=2\nflags=1,3\n");
    Add("second.so", "outputs=2\nflags=0x10003,2\n");
    CExternalLibrarySet set(m_plugins);
    ASSERT_EQ(set.GetExternalOutputCount(), 4);
    struct Row
    {
        int32_t n;
        const char* name;
        uint32_t flags;
        int32_t companion;
    };
    const Row rows[] = {
        {0, "first 1", 0x10001, -1},   // the next output can be main too: no companion
        {1, "first 2", 0x30001, -1},
        {2, "second 1", 0x30003, 3},   // followed by a downstream-only output
        {3, "second 2", 0x20001, -1},
        {4, "", 1, -1},                // past the total: nobody's
        {-1, "", 1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(set.GetExternalOutputName(r.n), QString::fromLatin1(r.name));
        EXPECT_EQ(set.GetExternalOutputFlags(r.n), r.flags);
        EXPECT_EQ(set.GetExternalCompanionOutput(r.n), r.companion);
    }
    int32_t local = -1;
    EXPECT_NE(set.FindExternalOutput(3, &local), nullptr);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(set.OpenExternalDevice(4, false), nullptr);
    EXPECT_EQ(set.GetExternalDevice(4), nullptr);
}

TEST_F(ExternalLibraryTest, AnOutputHeldElsewhereDoesNotOpenAndKeepsNothing)
{
    Add("held.so", "outputs=2\nflags=3,2\n");
    CExternalLibrarySet other(m_plugins);
    CExternalLibrarySet set(m_plugins);
    ASSERT_EQ(other.GetExternalOutputCount(), 2);
    ASSERT_EQ(set.GetExternalOutputCount(), 2);
    // The other instance opens the main output, which reserves its companion.
    CFrameBufferExternalCaller* main = other.OpenExternalDevice(0, false);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->HoldsCompanion());
    EXPECT_EQ(other.OpenExternalDevice(0, false), main) << "opened again: the same caller";
    const size_t descriptors = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    EXPECT_EQ(set.OpenExternalDevice(0, false), nullptr);
    EXPECT_EQ(set.OpenExternalDevice(1, true), nullptr) << "the companion is reserved with its main output";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}), descriptors)
        << "no reservation left open";
    EXPECT_TRUE(other.ReleaseExternalDevice(0));
    EXPECT_FALSE(other.ReleaseExternalDevice(0));
    EXPECT_NE(set.OpenExternalDevice(1, true), nullptr) << "free again";
}

TEST_F(ExternalLibraryTest, ALibraryWithoutDevicesOpensNothingAndReleasesItsReservation)
{
    Add("empty.so", "outputs=1\nnulldevice=1\n");
    CExternalLibrarySet set(m_plugins);
    ASSERT_EQ(set.GetExternalOutputCount(), 1);
    EXPECT_EQ(set.OpenExternalDevice(0, false), nullptr);
    EXPECT_EQ(set.OpenExternalDevice(0, false), nullptr) << "the reservation went with the failed open";
    int32_t code = 0;
    EXPECT_FALSE(set.GetExternalBoardModel(0, &code));
}

// ---- streams ----

TEST_F(ExternalLibraryTest, StreamsAreNumberedOverAllLibrariesAndNamedFromVersion14)
{
    Add("a.so", "outputs=1\nstreams=2\n");
    Add("b.so", "outputs=1\nstreams=1\n");
    Add("c.so", "outputs=1\nstreams=3\nversion=13\n", "sim_device_nostreams");
    CExternalLibrarySet set(m_plugins);
    set.LoadExternalLibraries();
    const auto table = set.GetStreamingVideoTable();
    ASSERT_EQ(table.size(), 3u);
    char16_t name[256] = {};
    EXPECT_EQ(table.at(2)->GetName(name), 0);
    EXPECT_EQ(QString::fromUtf16(name), QStringLiteral("Live 1")) << "b.so's first stream";
    CStreamingVideoCaller* again = nullptr;
    EXPECT_EQ(set.GetLibrary(0)->GetStreamingVideoInterface(0, 1, &again), 0);
    EXPECT_EQ(again, table.at(1)) << "one wrapper for one stream";
}

TEST_F(ExternalLibraryTest, DeviceOperationsFollowTheLibrarysVersion)
{
    struct GateCase
    {
        int version;
        bool present;     // PresentFrame reaches the device
        bool getProperty;
        bool setProperty;
        bool name;        // a stream's GetName
    };
    const GateCase cases[] = {
        {7, false, false, false, false},
        {11, true, true, false, false},
        {12, true, true, true, false},
        {13, true, true, true, false},
        {14, true, true, true, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string folder = "g" + std::to_string(c.version);
        Add(folder + "/dev.so", "outputs=1\ndevicestreams=1\nversion=" + std::to_string(c.version) + "\n",
            c.version >= 14 ? "sim_device" : "sim_device_nostreams");
        CExternalLibrarySet set(m_plugins + "/" + folder);
        ASSERT_EQ(set.GetExternalOutputCount(), 1);
        CFrameBufferExternalCaller* device = set.OpenExternalDevice(0, false);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->PresentFrame(nullptr) == ORVIA_DEV_E_NOTIMPL, !c.present);
        int32_t channels = 0;
        EXPECT_EQ(device->GetPropertyInt(QStringLiteral("AudioChannels"), &channels) == ORVIA_DEV_E_NOTIMPL,
                  !c.getProperty);
        EXPECT_EQ(device->SetPropertyInt(QStringLiteral("NextBuffer"), 1) == ORVIA_DEV_E_NOTIMPL, !c.setProperty);
        EXPECT_EQ(device->GetStreamingVideoCount(), c.version >= 13 ? 1 : 0);
        if (c.version >= 13) {
            CStreamingVideoCaller* stream = nullptr;
            ASSERT_EQ(device->GetStreamingVideoInterface(0, &stream), 0);
            CStreamingVideoCaller* again = nullptr;
            device->GetStreamingVideoInterface(0, &again);
            EXPECT_EQ(stream, again);
            char16_t name[256] = {};
            EXPECT_EQ(stream->GetName(name) == ORVIA_DEV_E_FAIL, !c.name);
        }
        device->Close();
    }
}

TEST_F(ExternalLibraryTest, TheLibrariesLiveInputsAreEveryOutputsSourcesAndGoBeforeTheLibraries)
{
    const std::string record = m_program.file("live.calls");
    Add("live.so", "outputs=1\nstreams=2\nrecord=" + record + "\n");
    CExternalLibrarySet set(m_plugins);
    CTextureSourceList first;
    CTextureSourceList second;
    CExternalStreamingInputs inputs(set, [&](int32_t number) -> CTextureSourceList* {
        return number == 1 ? &first : (number == 2 ? &second : nullptr);
    });
    EXPECT_EQ(inputs.AttachInputs(1), 2);
    EXPECT_EQ(inputs.AttachInputs(2), 2);
    EXPECT_EQ(inputs.AttachInputs(3), 0) << "no such output";
    EXPECT_NE(first.FindByName(QStringLiteral("Live 2")), nullptr);
    EXPECT_NE(second.FindByDefaultName(QStringLiteral("Capture Stream 1")), nullptr);
    // A play's steps reach the streams of that output's sources.
    inputs.StartInputs(1);
    inputs.BeginFrame(1);
    inputs.EndFrame(1);
    inputs.StopInputs(1);
    std::string calls = test::readFile(record);
    EXPECT_EQ(CountOccurrences(calls, "Stream BeginUse"), 2u);
    EXPECT_EQ(CountOccurrences(calls, "Stream LockFrame"), 2u);
    EXPECT_EQ(CountOccurrences(calls, "Stream UnlockFrame"), 2u);
    EXPECT_EQ(CountOccurrences(calls, "Stream EndUse"), 2u);
    inputs.DetachInputs(2);
    EXPECT_EQ(second.GetCount(), 0u);
    // Unloading takes the sources out of every output first: each stream is
    // detached before its library is released.
    set.UnloadExternalLibraries();
    EXPECT_EQ(first.GetCount(), 0u);
    calls = test::readFile(record);
    const size_t lastDetach = calls.rfind("Stream Detach");
    ASSERT_NE(lastDetach, std::string::npos);
    EXPECT_LT(lastDetach, calls.rfind("ReleaseReference"));
}

// ---- faults of a library ----

TEST_F(ExternalLibraryTest, FaultsOfALibraryAreAnsweredSafely)
{
    Add("neg.so", "outputs=1\nnegativecounts=1\n");
    Add("odd.so", "outputs=1\nunterminated=1\nthrowtiming=1\nwrongtag=1\n");
    test::LogCapture log;
    CExternalLibrarySet set(m_plugins);
    EXPECT_EQ(set.GetExternalOutputCount(), 1) << "a negative count is taken as none";
    CFrameBufferExternalCaller* device = set.OpenExternalDevice(0, false);
    ASSERT_NE(device, nullptr);
    char16_t text[256];
    EXPECT_EQ(device->GetBoardType(text), 0);
    EXPECT_EQ(ExternalDeviceText(text).size(), 255) << "an unterminated text is cut";
    int32_t a = 0, b = 0, value = 0;
    EXPECT_EQ(device->GetVideoTiming(&a, &b, &value, 1), ORVIA_DEV_E_NOTIMPL);
    int32_t rate = 0;
    EXPECT_EQ(device->GetPropertyInt(QStringLiteral("AudioSampleRate"), &rate), ORVIA_DEV_E_FAIL)
        << "a text where a number was asked";
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(log.Count("External", "GetVideoTiming caught exception"), 1u);
    EXPECT_EQ(log.Count("SplashScreen", "reports -2 outputs"), 1u);
}

} // namespace
} // namespace orvia
