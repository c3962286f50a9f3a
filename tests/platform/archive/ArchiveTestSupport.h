#pragma once

// Small serializable classes and byte helpers shared by the archive tests.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvia::test {
// Objects of the test classes made so far (a back-reference makes none).
extern int g_objectsMade;
struct CountMade
{
    CountMade() { ++g_objectsMade; }
};
} // namespace orvia::test

// Two 32-bit coordinates.
class CTestPoint : public CObject
{
    ORVIA_DECLARE_SERIAL(CTestPoint)
public:
    CTestPoint() = default;
    CTestPoint(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override;

    int32_t m_x = 0;
    int32_t m_y = 0;
    orvia::test::CountMade m_made;
};

// A base that cannot be stored itself; CTestLabel derives from it.
class CTestShape : public CObject
{
    ORVIA_DECLARE_DYNAMIC(CTestShape)
};

class CTestLabel : public CTestShape
{
    ORVIA_DECLARE_SERIAL(CTestLabel)
public:
    void Serialize(CArchive& ar) override;

    QString m_text;
    std::string m_code;
    orvia::test::CountMade m_made;
};

// A node that owns its children (of any class) and points at a peer it does
// not own (stored as a reference to an object elsewhere in the stream). A
// damaged stream may put a new object where the peer's reference should be:
// the node then owns that object, so that tests of damaged input leak nothing.
class CTestNode : public CObject
{
    ORVIA_DECLARE_SERIAL(CTestNode)
public:
    CTestNode();
    explicit CTestNode(QString name);
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;

    template <class T>
    T* AddChild(std::unique_ptr<T> child)
    {
        T* added = child.get();
        m_children.push_back(std::move(child));
        return added;
    }

    QString m_name;
    std::vector<std::unique_ptr<CObject>> m_children;
    CObject* m_peer = nullptr;
    std::unique_ptr<CObject> m_ownedPeer;
    orvia::test::CountMade m_made;
    static int s_live;
};

// Versionable: records the schema the archive hands to Serialize.
class CTestVersioned : public CObject
{
    ORVIA_DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override;

    uint32_t m_value = 0;
    uint32_t m_schemaSeen = 0;
    uint32_t m_schemaSeenTwice = 0;
    orvia::test::CountMade m_made;
};

// Refuses a stored marker of 0xBAD, as a record of a later version would be.
class CTestThrowing : public CObject
{
    ORVIA_DECLARE_SERIAL(CTestThrowing)
public:
    CTestThrowing() { ++s_live; }
    ~CTestThrowing() override { --s_live; }
    void Serialize(CArchive& ar) override;

    uint32_t m_marker = 1;
    orvia::test::CountMade m_made;
    static int s_live;
};

namespace orvia::test {

// "0A FF" style, upper case, one space between bytes.
std::string Hex(std::string_view bytes);
// Parses hex digits, ignoring spaces.
std::string Unhex(std::string_view hex);

// The bytes a storing archive writes on a memory file.
std::string StoreBytes(const std::function<void(CArchive&)>& write);
// Runs `read` with a loading archive over the bytes.
void LoadBytes(const std::string& bytes, const std::function<void(CArchive&)>& read);

} // namespace orvia::test
