// The engine as the script site drives it: code added, the procedure list,
// procedures run by name, Reset, and the named item's checks.

#include "macros/VBScriptFakeHost.h"
#include "macros/vbscript/ScriptEngine.h"

#include <gtest/gtest.h>

namespace orvia::test {

TEST(VBScriptEngine, ProceduresInTheOrderAdded)
{
    vbscript::ScriptEngine engine;
    ASSERT_EQ(engine.AddCode(QStringLiteral("Sub Alpha()\nEnd Sub\nFunction Beta(a, b)\nBeta = a & b\nEnd Function")),
              S_OK);
    ASSERT_EQ(engine.AddCode(QStringLiteral("Public Sub Gamma(x)\nEnd Sub\nPrivate Sub Alpha()\nEnd Sub")), S_OK);
    const std::vector<vbscript::ScriptProcedure> procedures = engine.Procedures();
    ASSERT_EQ(procedures.size(), 3u);
    EXPECT_EQ(procedures[0].name, QStringLiteral("Alpha"));
    EXPECT_EQ(procedures[0].argumentCount, 0);
    EXPECT_FALSE(procedures[0].hasReturnValue);
    EXPECT_EQ(procedures[1].name, QStringLiteral("Beta"));
    EXPECT_EQ(procedures[1].argumentCount, 2);
    EXPECT_TRUE(procedures[1].hasReturnValue);
    EXPECT_EQ(procedures[2].name, QStringLiteral("Gamma"));
    EXPECT_TRUE(engine.HasProcedure(QStringLiteral("beta")));

    Variant result;
    ASSERT_EQ(engine.Run(QStringLiteral("Beta"), {Variant::FromString(QStringLiteral("x")), Variant::FromI4(1)}, &result),
              S_OK);
    EXPECT_EQ(result.String(), QStringLiteral("x1"));
    EXPECT_EQ(engine.Run(QStringLiteral("Beta"), {}, &result), vbscript::ScriptErrorCode(450));
    EXPECT_EQ(engine.Run(QStringLiteral("Nope"), {}, &result), vbscript::ScriptErrorCode(13));
}

TEST(VBScriptEngine, ResetForgetsCodeAndVariables)
{
    vbscript::ScriptEngine engine;
    ASSERT_EQ(engine.AddCode(QStringLiteral("Public Const scCtrl = 1\r\nSub Macro1()\r\nEnd Sub\r\n")), S_OK);
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("Macro1")), S_OK);
    engine.Reset();
    EXPECT_TRUE(engine.Procedures().empty());
    // A macro of code not added again fails with the engine's error.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("Macro1")), vbscript::ScriptErrorCode(13));
    EXPECT_EQ(engine.LastError().description, QStringLiteral("Type mismatch: 'Macro1'"));
    Variant value;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("IsEmpty(scCtrl)"), &value), S_OK);
    EXPECT_NE(value.Bool(), 0);
}

TEST(VBScriptEngine, StatementsKeepTheirVariablesBetweenCalls)
{
    vbscript::ScriptEngine engine;
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("count = 1")), S_OK);
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("count = count + 1")), S_OK);
    Variant value;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("count"), &value), S_OK);
    EXPECT_EQ(value.Int64(), 2);
    // A statement's text that defines a procedure keeps it.
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("Sub Later()\ncount = 10\nEnd Sub")), S_OK);
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("Later")), S_OK);
    ASSERT_EQ(engine.Evaluate(QStringLiteral("count"), &value), S_OK);
    EXPECT_EQ(value.Int64(), 10);
}

TEST(VBScriptEngine, NamedItems)
{
    CFakeHost host;
    vbscript::ScriptEngine engine;
    EXPECT_EQ(engine.AddNamedItem(QString(), &host, false), E_INVALIDARG);
    EXPECT_EQ(engine.AddNamedItem(QStringLiteral("Orvia"), nullptr, false), E_INVALIDARG);
    ASSERT_EQ(engine.AddNamedItem(QStringLiteral("Orvia"), &host, false), S_OK);
    // Without global members only the item's name reaches them.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("Status \"x\"")), vbscript::ScriptErrorCode(13));
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("orvia.Status \"y\"")), S_OK);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("Status y")});
    // The item added again under the same name replaces the first.
    ASSERT_EQ(engine.AddNamedItem(QStringLiteral("ORVIA"), &host, true), S_OK);
    EXPECT_EQ(host.RefCount(), 2u);
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("Status \"z\"")), S_OK);
}

TEST(VBScriptEngine, PreludeConstantsAndTheActiveCanvasFunction)
{
    CFakeHost host;
    vbscript::ScriptEngine engine;
    ASSERT_EQ(engine.AddNamedItem(QStringLiteral("Orvia"), &host, true), S_OK);
    const QString prelude = QStringLiteral("Public Const scCtrl = 1\r\nPublic Const eorvErrAbort = &HA001F104\r\n"
                                           "Function ActiveCanvas\r\nSet ActiveCanvas = Orvia\r\nEnd Function\r\n");
    ASSERT_EQ(engine.AddCode(prelude), S_OK) << engine.LastError().description.toStdString();
    Variant value;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("eorvErrAbort"), &value), S_OK);
    EXPECT_EQ(value.Int64(), static_cast<int32_t>(0xA001F104u));
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("ActiveCanvas.Selection = \"Hi\"")), S_OK)
        << engine.LastError().description.toStdString();
    EXPECT_EQ(host.selectionText, QStringLiteral("Hi"));
    // The function's name outside its body takes no value.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("ActiveCanvas = 1")), vbscript::ScriptErrorCode(501));
}

} // namespace orvia::test
