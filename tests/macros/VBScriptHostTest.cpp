// Scripts driving host objects through the dispatch layer: the named item
// and its global members, chains, property puts, the default member, empty
// and by-reference arguments, script arrays as list arguments, the interrupt
// request, code run while a host call runs, and MsgBox through the prompt
// service.

#include "macros/VBScriptFakeHost.h"
#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvia::test {

namespace {

class VBScriptHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.engine = &engine;
        ASSERT_EQ(engine.AddNamedItem(QStringLiteral("Orvia"), &host, true), S_OK);
    }

    HRESULT Run(const char* text) { return engine.ExecuteStatement(QString::fromUtf8(text)); }

    QString Value(const char* expression)
    {
        Variant value;
        if (Failed(engine.Evaluate(QString::fromUtf8(expression), &value)))
            return QStringLiteral("error: ") + engine.LastError().description;
        QString text;
        value.ChangeTypeToString(&text);
        return text;
    }

    CFakeHost host;
    vbscript::ScriptEngine engine;
};

struct HostCallCase
{
    const char* name;
    const char* script;
    const char* calls; // the host's calls joined with "; "
};

const HostCallCase kHostCalls[] = {
    {"member of the named item", "Orvia.Status \"a\"", "Status a"},
    {"global member", "Status \"b\"", "Status b"},
    {"call with parentheses", "Call Orvia.Status(\"c\")\nCall Status(\"d\")", "Status c; Status d"},
    {"parenthesised argument", "Status (\"e\")", "Status e"},
    {"empty first argument", "Orvia.Read ,True", "Read <missing>,True"},
    {"left-out last argument", "Orvia.Read \"x\"", "Read x,<missing>"},
    {"empty argument inside parentheses", "x = Orvia.Read(, 3)", "Read <missing>,3"},
    {"chain", "Orvia.GetEvent(1, 2).SetParam \"x\", 4", "SetParam(1,2) x=4"},
    {"chain through a variable", "Set e = GetEvent(3, 4)\ne.SetParam \"y\", \"z\"", "SetParam(3,4) y=z"},
    {"with block", "With Orvia\n.Status \"w\"\n.GetEvent(5, 6).SetParam \"k\", 1\nEnd With",
     "Status w; SetParam(5,6) k=1"},
    {"procedure calling the host", "Sub Tell(t)\nOrvia.Status t & \"!\"\nEnd Sub\nTell \"hi\"", "Status hi!"},
    {"loop of host calls", "For i = 1 To 3\nStatus i\nNext", "Status 1; Status 2; Status 3"},
};

} // namespace

TEST_F(VBScriptHost, CallsReachTheHost)
{
    for (const HostCallCase& c : kHostCalls) {
        host.calls.clear();
        EXPECT_EQ(Run(c.script), S_OK) << c.name << ": " << engine.LastError().description.toStdString();
        EXPECT_EQ(host.calls.join(QStringLiteral("; ")).toStdString(), c.calls) << c.name;
    }
    // The objects the chains made were given back; the one a variable holds goes with Reset.
    EXPECT_EQ(CFakeHost::liveEvents, 1);
    engine.Reset();
    EXPECT_EQ(CFakeHost::liveEvents, 0);
}

TEST_F(VBScriptHost, PropertyPutsAndTheDefaultMember)
{
    ASSERT_EQ(Run("Orvia.Mode 3"), S_OK);
    EXPECT_EQ(host.mode, 3);
    ASSERT_EQ(Run("Orvia.Mode = 5"), S_OK);
    EXPECT_EQ(host.mode, 5);
    ASSERT_EQ(Run("Mode = 6"), S_OK);
    EXPECT_EQ(host.mode, 6);
    EXPECT_EQ(Value("Orvia.Mode + 1"), QStringLiteral("7"));

    // Selection has no setter: the value goes to its object's default member.
    ASSERT_EQ(Run("Orvia.Selection = \"Hi\""), S_OK) << engine.LastError().description.toStdString();
    EXPECT_EQ(host.selectionText, QStringLiteral("Hi"));
    ASSERT_EQ(Run("Orvia.Selection \"Yo\""), S_OK) << engine.LastError().description.toStdString();
    EXPECT_EQ(host.selectionText, QStringLiteral("Yo"));
    // Read without Set: the default member's value.
    EXPECT_EQ(Value("Orvia.Selection & \"!\""), QStringLiteral("Yo!"));
    ASSERT_EQ(Run("Set s = Orvia.Selection\nt = s\ns = \"not an object now\""), S_OK);
    EXPECT_EQ(Value("t"), QStringLiteral("Yo"));
}

TEST_F(VBScriptHost, ArgumentsByReferenceAndLists)
{
    ASSERT_EQ(Run("v = 1\nOrvia.Store v"), S_OK);
    EXPECT_EQ(Value("v"), QStringLiteral("42"));
    // A script array read member by member as a script object, and as a plain list.
    EXPECT_EQ(Value("Orvia.SumObject(Array(1, 2, 3))"), QStringLiteral("6"));
    EXPECT_EQ(Value("Orvia.JoinList(Split(\"a b c\"))"), QStringLiteral("a|b|c"));
    EXPECT_EQ(Value("Orvia.Twice(\"21\")"), QStringLiteral("42"));
}

TEST_F(VBScriptHost, InterruptDuringAHostCallStopsTheMacro)
{
    const HRESULT hr = Run("On Error Resume Next\nOrvia.Wait\nOrvia.Status \"after\"");
    EXPECT_EQ(hr, eorvErrAbort);
    EXPECT_EQ(engine.LastError().description, QStringLiteral("Macros Exiting"));
    EXPECT_EQ(engine.LastError().line, 2);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("Wait")});
    // The next macro runs again.
    EXPECT_EQ(Run("Orvia.Status \"next\""), S_OK);
    EXPECT_FALSE(engine.IsInterrupted());
}

TEST_F(VBScriptHost, InterruptFromAnotherThreadEndsALoop)
{
    std::thread escape([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine.Interrupt(eorvErrAbort, QStringLiteral("Macros Exiting"));
    });
    const HRESULT hr = Run("Do\nx = x + 1\nLoop");
    escape.join();
    EXPECT_EQ(hr, eorvErrAbort);
    EXPECT_FALSE(engine.IsRunning());
}

TEST_F(VBScriptHost, CodeRunWhileAHostCallRuns)
{
    // The inner statement reports its own error; the outer goes on.
    ASSERT_EQ(Run("r1 = Orvia.RunNested(\"Orvia.Status \"\"inner\"\"\")\nr2 = Orvia.RunNested(\"Foo\")\nStatus \"outer\""),
              S_OK);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("Status inner"), QStringLiteral("Status outer")}));
    EXPECT_EQ(Value("r1"), QStringLiteral("0"));
    EXPECT_EQ(Value("r2"), QString::number(vbscript::ScriptErrorCode(13)));
}

TEST_F(VBScriptHost, ResetWhileAStatementRuns)
{
    ASSERT_EQ(engine.AddCode(QStringLiteral("Sub A()\nx = 1\nEnd Sub")), S_OK);
    // The running statement finishes on what it had; afterwards all is gone.
    EXPECT_EQ(Run("For i = 1 To 2\nIf i = 1 Then Orvia.ResetEngine\nNext"), S_OK);
    EXPECT_FALSE(engine.HasProcedure(QStringLiteral("A")));
    EXPECT_EQ(host.RefCount(), 1u);
}

TEST_F(VBScriptHost, ForEachWalksAHostCollection)
{
    ASSERT_EQ(Run("For Each e In Orvia.Events\ne.SetParam \"n\", 1\nNext"), S_OK)
        << engine.LastError().description.toStdString();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("SetParam(0,0) n=1"), QStringLiteral("SetParam(1,0) n=1"),
                                       QStringLiteral("SetParam(2,0) n=1")}));
    // Exit For, and the item variable holding the last one until it is let go.
    ASSERT_EQ(Run("For Each e In Events\nIf e Is Nothing Then Exit For\nn = n + 1\nIf n = 2 Then Exit For\nNext"),
              S_OK);
    EXPECT_EQ(Value("n"), QStringLiteral("2"));
    EXPECT_EQ(CFakeHost::liveEvents, 1);
    ASSERT_EQ(Run("Set e = Nothing"), S_OK);
    EXPECT_EQ(CFakeHost::liveEvents, 0);

    // An item the host cannot give stops the loop with the host's error, at the loop's line.
    host.mode = -1;
    EXPECT_EQ(Run("x = 1\nFor Each e In Events\nk = k + 1\nNext"), static_cast<HRESULT>(0xA001F200u));
    EXPECT_EQ(engine.LastError().description, QStringLiteral("No such event"));
    EXPECT_EQ(engine.LastError().line, 2);
    EXPECT_EQ(Value("k"), QStringLiteral("1"));
    host.mode = 0;

    // An object that is no collection.
    EXPECT_EQ(Run("For Each e In Orvia\nNext"), vbscript::ScriptErrorCode(451));
    // A stop asked for inside the loop ends it after the host call.
    host.calls.clear();
    EXPECT_EQ(Run("For Each e In Events\nOrvia.Wait\nNext"), eorvErrAbort);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("Wait")});
    engine.Reset();
    EXPECT_EQ(CFakeHost::liveEvents, 0);
}

TEST_F(VBScriptHost, ForEachWalksAScriptArrayAHostGaveBack)
{
    ASSERT_EQ(Run("For Each v In Orvia.Echo(Array(1, 2, 3))\ns = s + v\nNext"), S_OK)
        << engine.LastError().description.toStdString();
    EXPECT_EQ(Value("s"), QStringLiteral("6"));
    // Objects inside it come out with their references.
    ASSERT_EQ(Run("For Each o In Orvia.Echo(Array(GetEvent(7, 8)))\no.SetParam \"a\", 2\nNext\nSet o = Nothing"), S_OK);
    EXPECT_EQ(host.calls.last(), QStringLiteral("SetParam(7,8) a=2"));
    EXPECT_EQ(CFakeHost::liveEvents, 0);
}

TEST_F(VBScriptHost, ArrayElementsByReferenceAndNamedArguments)
{
    ASSERT_EQ(Run("Dim a(2)\nOrvia.Store a(1)"), S_OK) << engine.LastError().description.toStdString();
    EXPECT_EQ(Value("a(1)"), QStringLiteral("42"));
    // A host member knows no names of its parameters.
    EXPECT_EQ(Run("Orvia.Status text:=\"x\""), vbscript::ScriptErrorCode(448));
    EXPECT_EQ(engine.LastError().description, QStringLiteral("Named argument not found: 'text'"));
}

TEST_F(VBScriptHost, ScriptObjectsHandedToTheHost)
{
    // A host sees an object of a script class as an object without members;
    // the script still reaches its own members when the host gives it back.
    ASSERT_EQ(Run("Class K\nPublic V\nEnd Class\nSet k = New K\nk.V = 3\nSet back = Orvia.Echo(k)\nr = back.V"),
              S_OK)
        << engine.LastError().description.toStdString();
    EXPECT_EQ(Value("r"), QStringLiteral("3"));
    EXPECT_EQ(Run("Orvia.Mode = k"), vbscript::ScriptErrorCode(438));
}

TEST_F(VBScriptHost, MessageBoxGoesThroughThePromptService)
{
    PromptCollector collector;
    EXPECT_EQ(Value("MsgBox(\"Go on?\", vbYesNo + vbQuestion, \"Macro\")"), QString::number(IDNO));
    ASSERT_EQ(collector.Count(), 1u);
    EXPECT_EQ(collector.Records().front().text, QStringLiteral("Go on?"));
    EXPECT_EQ(collector.Records().front().caption, QStringLiteral("Macro"));
}

TEST_F(VBScriptHost, ReferencesGoBack)
{
    ASSERT_EQ(Run("Set o = Orvia\nSet e = Orvia.GetEvent(1, 1)"), S_OK);
    EXPECT_GT(host.RefCount(), 1u);
    EXPECT_EQ(CFakeHost::liveEvents, 1);
    engine.Reset();
    EXPECT_EQ(host.RefCount(), 1u);
    EXPECT_EQ(CFakeHost::liveEvents, 0);
    // After Reset the named item is gone too.
    EXPECT_EQ(Run("Orvia.Status \"x\""), vbscript::ScriptErrorCode(424));
}

} // namespace orvia::test
