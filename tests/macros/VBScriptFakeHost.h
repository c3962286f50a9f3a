#pragma once

// A host object for the interpreter's tests: a dispatch object whose members
// record their calls, return child objects, raise errors, write into a
// by-reference argument, read list arguments, hand out a collection, run code of the engine while
// they run, and request an interrupt as the Escape key does during a wait.

#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>
#include <QStringList>

namespace orvia::test {

class CFakeHost;

// What the host's Selection gives: an object whose default member Text takes puts.
class CFakeSelection : public CDispatchObject
{
public:
    explicit CFakeSelection(CFakeHost* host) : m_host(host) {}
    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CFakeSelection"; }
    CFakeHost* m_host;
};

// What GetEvent gives: SetParam records its arguments with the event's numbers.
class CFakeEvent : public CDispatchObject
{
public:
    CFakeEvent(CFakeHost* host, int32_t a, int32_t b) : m_host(host), m_a(a), m_b(b) {}
    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CFakeEvent"; }
    CFakeHost* m_host;
    int32_t m_a;
    int32_t m_b;
};

// What Events gives: a collection of three events (Count and Item), which
// For Each walks; Item 1 fails while the host's mode is -1.
class CFakeEventList : public CDispatchObject
{
public:
    explicit CFakeEventList(CFakeHost* host) : m_host(host) {}
    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CFakeEventList"; }
    CFakeHost* m_host;
};

class CFakeHost : public CDispatchObject
{
public:
    CFakeHost() = default;
    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CFakeHost"; }

    QStringList calls;
    int32_t mode = 0;
    QString selectionText;
    vbscript::ScriptEngine* engine = nullptr;
    static int liveEvents;

protected:
    // The test owns the host on its stack.
    void OnFinalRelease() override {}
};

} // namespace orvia::test
