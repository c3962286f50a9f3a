// Fuzz target: script text as the macro engine gets it (macro files, the
// remote 'E' command, automation clients' ExecuteMacro, recorded lines):
// parsed, added and run by the script interpreter under a step budget, with
// a host object that scripts reach as the named item "Orvia" (global
// members too) and a collection of its children that For Each walks.
//
// Input: one steering byte, then the text as UTF-8. The low bit of the byte
// says whether the text is added as code (its procedures then called, each
// with empty arguments) or executed as a statement.
//
// Promises checked:
// 1. Every call ends (the step budget and the nesting limits hold) and a
//    failure leaves an error with a description and a line that is 0 or one
//    of the text's lines.
// 2. A call that succeeds leaves no new error behind.
// 3. Reset gives back every reference the script took of the host object and
//    of the objects its members made, also those that objects of the
//    script's own classes held (one another included).

#include "FuzzSupport.h"

#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptCollector.h"

#include <QString>

#include <atomic>
#include <string>
#include <utility>

using orvia::fuzz::Fail;

namespace {

// Script steps one input may take.
constexpr uint64_t kFuzzStepBudget = 20000;

std::atomic<int> g_liveChildren{0};

orvia::DispatchMember FuzzMethod(const char* name, std::vector<orvia::VARTYPE> parameters,
                                 orvia::DispatchMember::Getter body)
{
    orvia::DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.parameters = std::move(parameters);
    member.get = std::move(body);
    return member;
}

class CFuzzChild : public orvia::CDispatchObject
{
public:
    CFuzzChild() { ++g_liveChildren; }
    ~CFuzzChild() override { --g_liveChildren; }
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap m;
            orvia::DispatchMember text;
            text.name = QStringLiteral("Text");
            text.kind = orvia::DispatchMemberKind::Property;
            text.result = orvia::VT_BSTR;
            text.get = [](orvia::CDispatchObject& o, orvia::DispatchCall&) {
                return orvia::Variant::FromString(static_cast<CFuzzChild&>(o).text);
            };
            text.put = [](orvia::CDispatchObject& o, orvia::DispatchCall&, const orvia::Variant& v) {
                static_cast<CFuzzChild&>(o).text = v.String().left(64);
            };
            m.Add(std::move(text));
            m.SetDefaultMember(QStringLiteral("Text"));
            return m;
        }();
        return map;
    }
    const char* ClassName() const override { return "CFuzzChild"; }
    QString text;
};

// A collection For Each walks: three children by Count and Item.
class CFuzzChildList : public orvia::CDispatchObject
{
public:
    CFuzzChildList() { ++g_liveChildren; }
    ~CFuzzChildList() override { --g_liveChildren; }
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap m;
            m.Add(FuzzMethod("Count", {}, [](orvia::CDispatchObject&, orvia::DispatchCall&) {
                return orvia::Variant::FromI4(3);
            }));
            m.Add(FuzzMethod("Item", {orvia::VT_I4}, [](orvia::CDispatchObject&, orvia::DispatchCall& c) -> orvia::Variant {
                if (c.Long(0) < 0 || c.Long(0) > 2)
                    throw orvia::CDispatchException(orvia::E_INVALIDARG, QStringLiteral("fuzz item out of range"));
                return orvia::DispatchValue(new CFuzzChild());
            }));
            m.SetEnumeration(QStringLiteral("Count"), QStringLiteral("Item"));
            return m;
        }();
        return map;
    }
    const char* ClassName() const override { return "CFuzzChildList"; }
};

class CFuzzHost : public orvia::CDispatchObject
{
public:
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap m;
            m.Add(FuzzMethod("Status", {orvia::VT_BSTR},
                             [](orvia::CDispatchObject&, orvia::DispatchCall&) { return orvia::Variant(); }));
            // Returns its first argument as text: an object handed back as the
            // result would need a reference of its own (a result is adopted).
            m.Add(FuzzMethod("Read", {orvia::VT_VARIANT, orvia::VT_VARIANT},
                             [](orvia::CDispatchObject&, orvia::DispatchCall& c) {
                                 return c.Arg(0).Type() == orvia::VT_BSTR ? c.Arg(0) : orvia::Variant();
                             }));
            m.Add(FuzzMethod("Twice", {orvia::VT_I4}, [](orvia::CDispatchObject&, orvia::DispatchCall& c) {
                return orvia::Variant::FromI8(int64_t{c.Long(0)} * 2);
            }));
            m.Add(FuzzMethod("Child", {}, [](orvia::CDispatchObject&, orvia::DispatchCall&) {
                return orvia::DispatchValue(new CFuzzChild());
            }));
            m.Add(FuzzMethod("Children", {}, [](orvia::CDispatchObject&, orvia::DispatchCall&) {
                return orvia::DispatchValue(new CFuzzChildList());
            }));
            m.Add(FuzzMethod("Fail", {orvia::VT_I4}, [](orvia::CDispatchObject&, orvia::DispatchCall& c) -> orvia::Variant {
                throw orvia::CDispatchException(c.Long(0), QStringLiteral("fuzz host failure"));
            }));
            m.Add(FuzzMethod("Store", {orvia::VT_BYREF | orvia::VT_VARIANT},
                             [](orvia::CDispatchObject&, orvia::DispatchCall& c) {
                                 if (orvia::Variant* target = c.Arg(0).ByRef())
                                     *target = orvia::Variant::FromString(QStringLiteral("stored"));
                                 return orvia::Variant();
                             }));
            orvia::DispatchMember selection;
            selection.name = QStringLiteral("Selection");
            selection.kind = orvia::DispatchMemberKind::PropertyGet;
            selection.result = orvia::VT_DISPATCH;
            selection.get = [](orvia::CDispatchObject&, orvia::DispatchCall&) {
                return orvia::DispatchValue(new CFuzzChild());
            };
            m.Add(std::move(selection));
            return m;
        }();
        return map;
    }
    const char* ClassName() const override { return "CFuzzHost"; }

protected:
    void OnFinalRelease() override {}
};

void CheckFailure(const orvia::vbscript::ScriptEngine& engine, orvia::HRESULT hr, const QString& text, const char* what)
{
    const orvia::vbscript::ScriptError& error = engine.LastError();
    if (orvia::Succeeded(hr)) {
        if (error.code != orvia::S_OK)
            Fail("%s succeeded with an error left behind", what);
        return;
    }
    if (error.code != hr)
        Fail("%s answered 0x%08x with the error 0x%08x", what, static_cast<unsigned>(hr),
             static_cast<unsigned>(error.code));
    if (error.description.isEmpty())
        Fail("%s failed with 0x%08x and no description", what, static_cast<unsigned>(hr));
    // Lines end with CR LF, LF or CR alone.
    const qsizetype lines = text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r'))
                            - text.count(QLatin1String("\r\n")) + 1;
    if (error.line < 0 || error.line > lines + 1)
        Fail("%s failed on line %d of %lld", what, error.line, static_cast<long long>(lines));
    orvia::fuzz::Note("%s: 0x%08x line %d: %s", what, static_cast<unsigned>(hr), error.line,
                      error.description.toUtf8().constData());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const bool asCode = (reader.Byte() & 1) != 0;
    const std::span<const uint8_t> rest = reader.Take(size);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));

    // MsgBox and the like are answered unattended.
    orvia::PromptCollector prompts;
    CFuzzHost host;
    {
        orvia::vbscript::ScriptEngine engine;
        engine.SetStepBudget(kFuzzStepBudget);
        if (orvia::Failed(engine.AddNamedItem(QStringLiteral("Orvia"), &host, true)))
            Fail("the named item was refused");
        if (asCode) {
            const orvia::HRESULT hr = engine.AddCode(text);
            CheckFailure(engine, hr, text, "AddCode");
            for (const orvia::vbscript::ScriptProcedure& procedure : engine.Procedures()) {
                engine.ClearError();
                const orvia::HRESULT run = engine.Run(procedure.name,
                                               std::vector<orvia::Variant>(static_cast<size_t>(procedure.argumentCount)),
                                               nullptr);
                // A procedure's error may quote a line of any text added before.
                if (orvia::Succeeded(run) && engine.LastError().code != orvia::S_OK)
                    Fail("Run succeeded with an error left behind");
            }
        } else {
            const orvia::HRESULT hr = engine.ExecuteStatement(text);
            CheckFailure(engine, hr, text, "ExecuteStatement");
        }
        engine.Reset();
        if (host.RefCount() != 1)
            Fail("Reset left %u references of the named item", host.RefCount() - 1);
        if (g_liveChildren.load() != 0)
            Fail("Reset left %d objects the host made", g_liveChildren.load());
    }
    return 0;
}
