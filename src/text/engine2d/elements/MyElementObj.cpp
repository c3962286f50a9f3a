#include "text/engine2d/elements/MyElementObj.h"

#include <atomic>

namespace {

std::atomic<CMyElementObj::TriggerChainReleaser> g_releaser{nullptr};

} // namespace

void CMyElementObj::SetTriggerChainReleaser(TriggerChainReleaser releaser)
{
    g_releaser.store(releaser);
}

CMyElementObj::CMyElementObj(uint8_t kind) : m_nKind(kind)
{
}

CMyElementObj::CMyElementObj(const CMyElementObj& other)
    : m_nKind(other.m_nKind), m_nLine(other.m_nLine), m_x0(other.m_x0), m_y0(other.m_y0), m_width(other.m_width),
      m_height(other.m_height), m_dx(other.m_dx), m_dy(other.m_dy), m_wFlags(other.m_wFlags), m_wKey(other.m_wKey),
      m_wGroup(other.m_wGroup)
{
}

CMyElementObj::~CMyElementObj()
{
    SetTriggerChain(nullptr);
}

orvia::engine2d::Rect32 CMyElementObj::GetRect(const CMyDisplayData* dd, bool displayUnits) const
{
    const int32_t x = GetX(dd);
    const int32_t y = GetY(dd);
    return {x, y, x + m_width, y + m_height};
}

void CMyElementObj::Move(orvia::engine2d::Point32 offset, CMyDisplayData* dd)
{
    m_dx += offset.x;
    m_dy += offset.y;
}

std::string CMyElementObj::Name(const CMyDisplayData* dd) const
{
    switch (m_nKind) {
    case orvia::engine2d::kElementImage:
        return "Image";
    case orvia::engine2d::kElementFlipbook:
        return "Flipbook";
    case orvia::engine2d::kElementMovie:
        return "Movie";
    case orvia::engine2d::kElementRowBased:
        return "Template";
    default:
        return "Element";
    }
}

QString CMyElementObj::NameW(const CMyDisplayData* dd) const
{
    return QString::fromStdString(Name(dd));
}

bool CMyElementObj::RefreshNode(int animate)
{
    if (!m_pNode)
        return false;
    // An element whose node draws it must not be drawn by the window as well,
    // and one the window draws again must not stay hidden behind its node.
    AnimationMode(animate != 0);
    return true;
}

void CMyElementObj::SetTriggerChain(CRtfCommand* chain)
{
    if (m_pTriggers && m_pTriggers != chain) {
        if (TriggerChainReleaser release = g_releaser.load())
            release(m_pTriggers);
    }
    m_pTriggers = chain;
}

CRtfCommand* CMyElementObj::TakeTriggerChain()
{
    CRtfCommand* chain = m_pTriggers;
    m_pTriggers = nullptr;
    return chain;
}

void CMyElementObj::SetFlag(uint16_t flag, bool on)
{
    if (on)
        m_wFlags |= flag;
    else
        m_wFlags &= static_cast<uint16_t>(~flag);
}
