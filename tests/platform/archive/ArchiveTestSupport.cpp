#include "ArchiveTestSupport.h"

#include <cctype>
#include <stdexcept>

ORVIA_IMPLEMENT_SERIAL(CTestPoint, CObject, 1)
ORVIA_IMPLEMENT_DYNAMIC(CTestShape, CObject)
ORVIA_IMPLEMENT_SERIAL(CTestLabel, CTestShape, 2)
ORVIA_IMPLEMENT_SERIAL(CTestNode, CObject, 1)
ORVIA_IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 3)
ORVIA_IMPLEMENT_SERIAL(CTestThrowing, CObject, 1)

int orvia::test::g_objectsMade = 0;
int CTestNode::s_live = 0;
int CTestThrowing::s_live = 0;

void CTestPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_x << m_y;
    } else {
        ar >> m_x >> m_y;
    }
}

void CTestLabel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_text << m_code;
    } else {
        ar >> m_text >> m_code;
    }
}

CTestNode::CTestNode()
{
    ++s_live;
}

CTestNode::CTestNode(QString name)
    : m_name(std::move(name))
{
    ++s_live;
}

CTestNode::~CTestNode()
{
    --s_live;
}

void CTestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name;
        ar.WriteCount(m_children.size());
        for (const auto& child : m_children) {
            ar << child.get();
        }
        ar << m_peer;
        return;
    }
    ar >> m_name;
    const uint64_t count = ar.ReadCount(1000);
    for (uint64_t i = 0; i < count; ++i) {
        m_children.push_back(ar.ReadOwnedObject<CObject>());
    }
    const int madeBefore = orvia::test::g_objectsMade;
    m_peer = ar.ReadObject(nullptr);
    if (m_peer != nullptr && orvia::test::g_objectsMade != madeBefore) {
        m_ownedPeer.reset(m_peer);
    }
}

void CTestVersioned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_value;
        return;
    }
    m_schemaSeen = ar.GetObjectSchema();
    m_schemaSeenTwice = ar.GetObjectSchema();
    ar >> m_value;
}

void CTestThrowing::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_marker;
        return;
    }
    ar >> m_marker;
    if (m_marker == 0xBAD) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
}

namespace orvia::test {

std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string Unhex(std::string_view hex)
{
    std::string out;
    int pending = -1;
    for (char c : hex) {
        if (c == ' ') {
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            throw std::invalid_argument("not a hex digit");
        }
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<char>(pending * 16 + v));
            pending = -1;
        }
    }
    if (pending >= 0) {
        throw std::invalid_argument("odd number of hex digits");
    }
    return out;
}

std::string StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

void LoadBytes(const std::string& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

} // namespace orvia::test
