// The root object's remote-command and macro members, called by name
// through its dispatch table: commands run on the program's one command
// processor as commands from automation (never answered on a port),
// texts sent out on a remote port, macros run now or queued behind the
// running one, and the macro embedded in the scene on air.

#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "document/ports/MacroEngine.h"
#include "platform/services/ServiceSlot.h"
#include "remote/MessageRoots.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class RemoteMembersTest : public ::testing::Test
{
protected:
    // M moves the message folder within the roots only: the test's folder is one.
    RemoteMembersTest() { processor.SetMessageRoots(MessageRoots({folder.path()})); }
    ~RemoteMembersTest() override { root->Release(); }
    Variant Call(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const std::string& text) { return Variant::FromString(QString::fromStdString(text)); }

    CVLCmdProcess processor;
    ScopedService<CVLCmdProcess> installed{&processor};
    test::TempDir folder;
    COrviaObject* root = new COrviaObject;
};

TEST_F(RemoteMembersTest, ACommandRunsWithoutAnyReply)
{
    const std::string messages = folder.file("messages");
    ASSERT_EQ(::mkdir(messages.c_str(), 0700), 0);
    processor.SetUnicodeIO(true);
    EXPECT_EQ(Call("VLCommand", {Text("M\\" + messages + "\\\\")}), Variant::FromI4(0));
    EXPECT_EQ(processor.MessageDirectory(), messages);
    EXPECT_EQ(processor.LastOutput().text, "") << "no acknowledgement went out on any connection";
    EXPECT_FALSE(processor.Enabled()) << "a processor not started stays so";
    EXPECT_TRUE(processor.UnicodeIO()) << "its Unicode switch comes back";

    std::string checked = "M\\" + messages + "\\\\";
    orvia::vexlan::AppendChecksum(checked);
    EXPECT_EQ(Call("VLCommand", {Text(checked)}), Variant::FromI4(0)) << "with its checksum";
}

TEST_F(RemoteMembersTest, ProtocolErrorsAreTheResult)
{
    std::string badChecksum = "M\\/tmp\\\\";
    orvia::vexlan::AppendChecksum(badChecksum);
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    const struct
    {
        const char* what;
        std::string command;
        int32_t code;
    } cases[] = {
        {"no closing double backslash", "M\\/tmp", 0x4190},
        {"a wrong checksum", badChecksum, 0x400B},
        {"a letter without a command", "Z\\x\\\\", 0x4192},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call("VLCommand", {Text(c.command)}), Variant::FromI4(c.code)) << c.what;
        EXPECT_EQ(processor.LastOutput().text, "") << c.what << ": nothing was sent";
    }
}

TEST_F(RemoteMembersTest, UnicodeCommandsRunOnTheWideDispatch)
{
    const std::string messages = folder.file("wide");
    ASSERT_EQ(::mkdir(messages.c_str(), 0700), 0);
    EXPECT_EQ(Call("VLCommandUnicode", {Text("M\\" + messages + "\\\\\r\n")}), Variant::FromI4(0));
    EXPECT_EQ(processor.MessageDirectory(), messages);
    EXPECT_FALSE(processor.UnicodeIO());
    EXPECT_EQ(Call("VLCommandUnicode", {Text("M\\" + messages)}), Variant::FromI4(0x4190));
}

TEST_F(RemoteMembersTest, AnEmptyTransmitSendsNothingAndLogsNothing)
{
    test::LogCapture log;
    EXPECT_EQ(Call("VLTransmit", {Text("")}), Variant::FromBool(false));
    EXPECT_EQ(log.Count("KOVA", "VLTransmit"), 0u);
    EXPECT_EQ(Call("VLTransmit", {Text("hello")}), Variant::FromBool(false)) << "no remote interface";
    EXPECT_EQ(log.Count("KOVA", "COrviaObject::VLTransmit"), 1u);
}

TEST(TransmitPortChoice, TheSettingNamesTheConnection)
{
    const struct
    {
        const char* name;
        TransmitPortChoice::Kind kind;
        int32_t port;
    } cases[] = {
        {"COM2", TransmitPortChoice::kSerial, 2},
        {"com1", TransmitPortChoice::kSerial, 1},
        {"com12", TransmitPortChoice::kSerial, 1},
        {"Telnet", TransmitPortChoice::kTelnet, 0},
        {"", TransmitPortChoice::kDefault, 0},
        {"serial", TransmitPortChoice::kDefault, 0},
    };
    for (const auto& c : cases) {
        const TransmitPortChoice choice = ChooseTransmitPort(c.name);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.serialPort, c.port) << c.name;
    }
}

class FakeMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString& text) override
    {
        ran.push_back(text);
        return result;
    }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return executing; }

    bool executing = false;
    int32_t result = 0;
    std::vector<QString> ran;
};

class MacroHost : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return nullptr; }
    void SetStatusText(const QString&) override {}
    void ToggleLogging() override {}
    bool IsModalSuppressorOn() const override { return false; }
    void EnableModalSuppressor(bool) override {}
    bool FlexibleTemplates() const override { return false; }
    void SetFlexibleTemplates(bool) override {}
    bool EmbeddedCommands() const override { return false; }
    void SetEmbeddedCommands(bool) override {}
    void SetTouchLiftoff(bool) override {}
    bool HasCanvasDocument() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    void SetMessageNumber(int32_t) override {}
    void SetMessageDescription(const QString&) override {}
    bool ReadCurrentMessage(bool) override { return false; }
    void ReadNextMessage(bool) override {}
    void NameCanvas(const QString&) override {}
    bool ActiveCanvasFrameRate(float*) const override { return false; }
    bool IsModalDialogOpen() const override { return false; }
    bool OpenFile(const QString&, bool) override { return false; }
    void PromptAndOpenFile() override {}
    QString ChooseFile(const FileChoice&) override { return {}; }
    bool CloseChildWindow(const QString&) override { return false; }
    QString EmbeddedMacroOnAir() const override { return embedded; }
    bool DeferMacro(const QString& macro) override
    {
        deferred.push_back(macro);
        return true;
    }

    QString embedded;
    std::vector<QString> deferred;
};

class MacroMembersTest : public RemoteMembersTest
{
protected:
    FakeMacroEngine engine;
    ScopedService<IMacroEngine> engineInstalled{&engine};
    MacroHost host;
    ScopedService<IRootObjectHost> hostInstalled{&host};
};

TEST_F(MacroMembersTest, AMacroRunsAtOnceOrAfterTheRunningOne)
{
    engine.result = static_cast<int32_t>(0xA001F105u);
    EXPECT_EQ(Call("ExecuteMacro", {Text("Main")}), Variant::FromI4(engine.result));
    ASSERT_EQ(engine.ran.size(), 1u);
    EXPECT_EQ(engine.ran[0], QStringLiteral("Main"));

    engine.executing = true;
    EXPECT_NE(Call("ExecuteMacro", {Text("Next")}).Int64(), 0);
    EXPECT_EQ(engine.ran.size(), 1u) << "not inside the running macro";
    ASSERT_EQ(host.deferred.size(), 1u);
    EXPECT_EQ(host.deferred[0], QStringLiteral("Next"));
}

TEST_F(MacroMembersTest, TheEmbeddedMacroOfTheSceneOnAir)
{
    EXPECT_EQ(Call("ExecuteEmbeddedMacro"), Variant::FromI4(static_cast<int32_t>(0xA001F20Du)));
    EXPECT_TRUE(engine.ran.empty());
    host.embedded = QStringLiteral("ShowLowerThird");
    EXPECT_EQ(Call("ExecuteEmbeddedMacro"), Variant::FromI4(0));
    ASSERT_EQ(engine.ran.size(), 1u);
    EXPECT_EQ(engine.ran[0], QStringLiteral("ShowLowerThird"));
}

} // namespace
