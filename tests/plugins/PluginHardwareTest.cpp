// A plug-in's clip device over its clip-control object: only the members
// the object has are called, each missing one gives its neutral answer,
// the port goes into "Device" first (never for a whole-device clear), and
// clip records come back with the flags added to the ones already set.

#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/DispatchObject.h"
#include "devices/DeviceRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/clipdevice/PluginClipDeviceList.h"
#include "plugins/clipdevice/PluginHardware.h"
#include "output/ports/OutputPlugins.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginHostOutputs.h"
#include "scene/primitive/ClipData.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include <set>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using plugins::CPluginHardware;

// A clip-control object with the given members: methods log their name and
// numbers and answer `answer`; "Device" and "TimeCode" are read and write
// properties, the other readable names answer `number`.
class FakeClipControl : public CDispatchObject
{
public:
    static constexpr size_t kParameters = 9;

    FakeClipControl(std::vector<std::string>& log, const std::set<std::string>& members) : m_log(log)
    {
        for (const std::string& name : members)
            AddMember(name);
    }

    const CDispatchMap& DispatchMap() const override { return m_map; }
    const char* ClassName() const override { return "FakeClipControl"; }

    HRESULT answer = S_OK;
    int32_t number = 0;
    int32_t device = 0;
    int32_t timeCode = 0;

private:
    static bool IsProperty(const std::string& name)
    {
        return name == "Device" || name == "TimeCode" || name == "Connected" || name == "Duration"
               || name == "TrimIn" || name == "TrimOut" || name == "Loop" || name == "LoopIn";
    }

    void AddMember(const std::string& name)
    {
        DispatchMember member;
        member.name = QString::fromStdString(name);
        if (IsProperty(name)) {
            member.kind = DispatchMemberKind::Property;
            member.result = VT_I4;
            member.get = [this, name](CDispatchObject&, DispatchCall&) {
                m_log.push_back("get " + name);
                return Variant::FromI4(name == "Device" ? device : name == "TimeCode" ? timeCode : number);
            };
            member.put = [this, name](CDispatchObject&, DispatchCall&, const Variant& value) {
                m_log.push_back("put " + name + " " + std::to_string(value.Int64()));
                (name == "Device" ? device : timeCode) = static_cast<int32_t>(value.Int64());
            };
        } else {
            member.parameters.assign(kParameters, VT_VARIANT);
            member.result = VT_VARIANT;
            member.get = [this, name](CDispatchObject&, DispatchCall& call) { return Method(name, call); };
        }
        m_map.Add(std::move(member));
    }

    Variant Method(const std::string& name, DispatchCall& call)
    {
        std::string line = name;
        for (size_t i = 0; i < call.Count() && !call.Arg(i).IsMissing(); ++i) {
            Variant value;
            call.Arg(i).CopyDeref(&value);
            line += " " + (value.Type() == VT_BSTR ? value.String().toStdString() : std::to_string(value.Int64()));
        }
        m_log.push_back(line);
        if (name == "GetClipData") {
            // Name, port, flags, duration, in, out, key and audio delay, loop frame.
            *call.Arg(0).ByRef() = Variant::FromString(QStringLiteral("news.avi"));
            const int32_t values[] = {3, 0x4, 500, 10, 400, 2, 1, 40};
            for (size_t i = 0; i < 8; ++i)
                *call.Arg(i + 1).ByRef() = Variant::FromI4(values[i]);
        }
        if (name == "Browse" && answer >= 0)
            *call.Arg(0).ByRef() = Variant::FromString(QStringLiteral("chosen.avi"));
        if (answer < 0)
            throw std::runtime_error("refused");
        return Variant::FromI4(answer);
    }

    std::vector<std::string>& m_log;
    CDispatchMap m_map;
};

struct DeviceOver
{
    explicit DeviceOver(const std::set<std::string>& members)
        : control(new FakeClipControl(log, members)), device(control, QStringLiteral("Rondel Vexo"))
    {
    }
    std::vector<std::string> log;
    FakeClipControl* control;
    CPluginHardware device;
};

TEST(PluginHardware, OnlyPlayPlaysAndEverythingElseIsMissing)
{
    DeviceOver only({"Play"});
    EXPECT_TRUE(only.device.Play(2, 10, 20, 7, true));
    EXPECT_FALSE(only.device.Load(2, "clip.avi", 1, 0, 100, 0, 0, 0));
    EXPECT_EQ(only.device.GetTrimOut(), -1);
    EXPECT_EQ(only.device.GetDuration(), 0);
    EXPECT_EQ(only.device.GetTimeCode(2), 0);
    EXPECT_FALSE(only.device.GoTo(2, 5));
    EXPECT_FALSE(only.device.Connected(2));
    EXPECT_FALSE(only.device.Clear(2));
    EXPECT_FALSE(only.device.SetLoopIn(5));
    EXPECT_EQ(only.device.AddToTimeline(), E_NOTIMPL);
    EXPECT_EQ(only.device.ClipTitle(), QStringLiteral("A&VI File"));
    EXPECT_FALSE(only.device.CanBrowse() || only.device.CanPlayToEnd() || only.device.CanLoop()
                 || only.device.CanClear() || only.device.CanConfigure());
    EXPECT_TRUE(only.device.CanUseTimecodeFields());
    EXPECT_TRUE(only.device.IsPlugin());
    // No "Device": the call goes without a port.
    EXPECT_EQ(only.log, (std::vector<std::string>{"Play 10 20 7 -1"}));
}

TEST(PluginHardware, PortGoesIntoDeviceBeforeEachPortCall)
{
    DeviceOver deck({"Device", "Load", "Jog", "TimeCode"});
    EXPECT_TRUE(deck.device.Load(3, "clip.avi", 5, 10, 90, 0, 2, 1));
    EXPECT_TRUE(deck.device.StepBack(4));
    EXPECT_TRUE(deck.device.GoTo(1, 77));
    EXPECT_EQ(deck.device.GetTimeCode(1), 77);
    EXPECT_EQ(deck.log, (std::vector<std::string>{"put Device 3", "Load clip.avi 5 10 90 0 2 1", "put Device 4",
                                                  "Jog -1", "put Device 1", "put TimeCode 77", "put Device 1",
                                                  "get TimeCode"}));
}

TEST(PluginHardware, FailingCallsAnswerFalse)
{
    DeviceOver deck({"Play", "Configure", "Device", "Browse"});
    deck.control->answer = E_FAIL;
    EXPECT_FALSE(deck.device.Play(0, -1, -1, 0, false));
    int32_t port = 5;
    EXPECT_FALSE(deck.device.Configure(port));
    QString clip = QStringLiteral("old.avi");
    EXPECT_FALSE(deck.device.Browse(clip));
    EXPECT_TRUE(clip.isEmpty());
}

TEST(PluginHardware, BrowseAndConfigureGiveBackWhatThePluginChose)
{
    DeviceOver deck({"Configure", "Device", "Browse"});
    QString clip = QStringLiteral("old.avi");
    EXPECT_TRUE(deck.device.Browse(clip));
    EXPECT_EQ(clip, QStringLiteral("chosen.avi"));
    int32_t port = 6;
    EXPECT_TRUE(deck.device.Configure(port));
    EXPECT_EQ(port, 6);
    EXPECT_EQ(deck.device.GetDevice(0), 6);

    DeviceOver without({"Duration"});
    QString unchanged = QStringLiteral("old.avi");
    EXPECT_FALSE(without.device.Browse(unchanged));
    EXPECT_EQ(unchanged, QStringLiteral("old.avi"));
}

TEST(PluginHardware, ClearOfTheWholeDeviceNeverTouchesDevice)
{
    DeviceOver deck({"Device", "Clear"});
    EXPECT_TRUE(deck.device.Clear(-1));
    EXPECT_EQ(deck.log, (std::vector<std::string>{"Clear"}));
    deck.log.clear();
    EXPECT_TRUE(deck.device.Clear(2));
    EXPECT_EQ(deck.log, (std::vector<std::string>{"put Device 2", "Clear"}));

    DeviceOver perDevice({"Device", "Clear", "ClearDevice"});
    EXPECT_TRUE(perDevice.device.Clear(2));
    EXPECT_EQ(perDevice.log, (std::vector<std::string>{"ClearDevice 2"}));
}

TEST(PluginHardware, ClipDataKeepsTheSetFlagsAndAddsTheReturnedOnes)
{
    DeviceOver deck({"GetClipData", "SetClipData"});
    CClipData clip;
    clip.SetFlags(CClipData::kVideo, true);
    EXPECT_EQ(deck.device.GetClipData(&clip), S_OK);
    EXPECT_EQ(clip.GetFlags(), CClipData::kVideo | CClipData::kLoop);
    EXPECT_EQ(clip.GetClipName(), "news.avi");
    EXPECT_EQ(clip.GetDeviceName(), "Rondel Vexo");
    EXPECT_EQ(clip.GetPort(), 3);
    EXPECT_EQ(clip.GetDuration(), 500);
    EXPECT_EQ(clip.GetInPoint(), 10);
    EXPECT_EQ(clip.GetOutPoint(), 400);
    EXPECT_EQ(clip.GetKeyDelay(), 2);
    EXPECT_EQ(clip.GetAudioDelay(), 1);
    EXPECT_EQ(clip.GetLoopFrame(), 40);
    deck.log.clear();
    EXPECT_EQ(deck.device.SetClipData(&clip), S_OK);
    EXPECT_EQ(deck.log, (std::vector<std::string>{"SetClipData news.avi 3 5 500 10 400 2 1 40"}));

    EXPECT_EQ(deck.device.GetClipData(nullptr), E_INVALIDARG);
    DeviceOver without({"Play"});
    EXPECT_EQ(without.device.GetClipData(&clip), E_NOTIMPL);
    EXPECT_EQ(without.device.SetClipData(&clip), E_NOTIMPL);
}

TEST(PluginHardware, TrimOutFromThePluginOrOneBeforeItsDuration)
{
    DeviceOver deck({"Duration", "TrimOut"});
    deck.control->number = 120;
    EXPECT_EQ(deck.device.GetTrimOut(), 120);
    EXPECT_TRUE(deck.device.CanPlayToEnd());
    DeviceOver durationOnly({"Duration"});
    durationOnly.control->number = 120;
    EXPECT_EQ(durationOnly.device.GetTrimOut(), 119);
}

// The test plug-in "Rondel Vexo" loaded by the host's folder walk: its
// "ClipControl" deck is the clip device of clips that name it.
class PluginHardwareHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        const std::string folder = m_program.path() + "/Plugins";
        ::mkdir(folder.c_str(), 0755);
        for (const char* name : {"plugin_clip", "plugin_b"}) {
            std::filesystem::copy_file(buildDir() + "/tests/testplugins/" + name + ".so",
                                       folder + "/" + name + ".so", std::filesystem::copy_options::overwrite_existing);
        }
        m_clip = folder + "/plugin_clip.so";
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("AllowPluginMultiThread"),
                                                   0);
        m_host.InstallServices();
        m_host.LoadPluginFolder();
    }
    void TearDown() override { m_host.WithdrawServices(); }

    std::string Heard()
    {
        char resolved[PATH_MAX];
        if (!::realpath(m_clip.c_str(), resolved))
            return {};
        void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return {};
        auto heard = reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard"));
        ::dlclose(handle);
        return heard ? heard() : "";
    }

    TempDir m_program;
    std::string m_clip;
    plugins::CPluginHost m_host{m_program.path()};
};

TEST_F(PluginHardwareHost, AClipNamingThePluginPlaysOnItsDeck)
{
    plugins::CPluginClipDeviceList list(m_host);
    ScopedService<devices::IPluginClipDevices> installed(&list);
    devices::CDeviceRegistry registry;
    devices::CAllHardware* device = registry.FindDevice("Rondel Vexo");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsPlugin());
    const std::vector<std::string> titles = registry.PluginDeviceTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Rondel Vexo"), titles.end()) << "the clip panel lists it";
    EXPECT_TRUE(device->Load(2, "news.avi", 1, 10, 90, 0, 3, 4));
    EXPECT_TRUE(device->Play(2, -1, -1, 0, false));
    const std::string heard = Heard();
    EXPECT_NE(heard.find("deck Load on 2 news.avi 1 10 90 0 3 4\n"), std::string::npos) << heard;
    EXPECT_NE(heard.find("deck Play on 2 -1 -1 0 0\n"), std::string::npos) << heard;
    EXPECT_FALSE(device->Stop(2)); // the deck has no "Stop"

    // Numbers by reference come back; the name is the plug-in's answer.
    CClipData clip;
    EXPECT_EQ(device->GetClipData(&clip), S_OK);
    EXPECT_EQ(clip.GetClipName(), "deck.avi");
    EXPECT_EQ(clip.GetPort(), 101);
    EXPECT_EQ(clip.GetFlags(), 102u);
    EXPECT_EQ(clip.GetLoopFrame(), 108);
    EXPECT_EQ(clip.GetDeviceName(), "Rondel Vexo");
}

// A board's audio plug-in gets a frame's sound with the samples by
// reference, and its own result code back; one that throws gives E_FAIL,
// one without the method E_NOTIMPL.
TEST_F(PluginHardwareHost, TheAudioPluginGetsAFramesSamplesByReference)
{
    // The outputs' view of the host, as the program installs it at start-up.
    plugins::CPluginHostOutputs outputs(m_host);
    IOutputPlugins* plugins = &outputs;
    const OutputPluginIdentity vexo = plugins->FindPluginByTitle(QStringLiteral("Rondel Vexo"));
    ASSERT_FALSE(vexo.IsNull());
    const int16_t samples[6] = {-32768, 32767, 5, 6, 7, 8};
    OutputAudioBlock block;
    block.source = QStringLiteral("clip");
    block.samples = samples;
    block.frames = 3;
    block.channels = 2;
    block.sampleRate = 48000;
    block.first = true;
    block.frame = 0;
    block.gain = 0.5f;
    using SetFn = void (*)(const char*, int);
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath(m_clip.c_str(), resolved), nullptr);
    void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto set = reinterpret_cast<SetFn>(::dlsym(handle, "OrviaTestPluginSet"));
    ::dlclose(handle);
    ASSERT_NE(set, nullptr);
    set("loadAudioResult", 7);
    EXPECT_EQ(plugins->LoadAudio(vexo, block), 7);
    EXPECT_NE(Heard().find("LoadAudio clip 6 -32768 32767 3 2 48000 -1 0 0.500000\n"), std::string::npos) << Heard();
    set("throwLoadAudio", 1);
    EXPECT_EQ(plugins->LoadAudio(vexo, block), static_cast<int32_t>(E_FAIL));
    EXPECT_EQ(plugins->LoadAudio(OutputPluginIdentity{}, block), static_cast<int32_t>(E_NOTIMPL));
}

TEST_F(PluginHardwareHost, APluginWithoutClipControlHasNoDevice)
{
    const plugins::COrviaPlugin* other = m_host.FindPluginByTitle(QStringLiteral("Same Title"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ClipDevice(), nullptr);
    plugins::CPluginClipDeviceList list(m_host);
    EXPECT_TRUE(list.HasPlugin("Same Title"));
    EXPECT_EQ(list.FindClipDevice("Same Title"), nullptr);
}

} // namespace
} // namespace orvia::test
