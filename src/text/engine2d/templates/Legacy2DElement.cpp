#include "text/engine2d/templates/Legacy2DElement.h"

#include "platform/codepages/CodePage.h"

CLegacy2DElement::CLegacy2DElement(std::unique_ptr<CLegacyRowBased> rowBased)
    : CMyElementObj(orvia::engine2d::kElementRowBased), m_pRowBased(std::move(rowBased))
{
    if (!m_pRowBased)
        m_pRowBased = std::make_unique<CLegacyRowBased>();
    m_pRowBased->SetElement(this);
}

CLegacy2DElement::~CLegacy2DElement() = default;

std::unique_ptr<CMyElementObj> CLegacy2DElement::Clone() const
{
    auto copy = std::make_unique<CLegacy2DElement>(m_pRowBased->Clone(m_pRowBased->Owner()));
    copy->SetLine(Line());
    copy->SetOrigin(GetX0(), GetY0());
    copy->SetSize(Width(), Height());
    copy->SetOffset(Offset());
    copy->SetFlags(Flags());
    copy->SetKey(Key());
    copy->SetGroup(Group());
    return copy;
}

void CLegacy2DElement::TemplateName(std::string& name, int32_t flags) const
{
    name = orvia::Utf16ToCp1252(m_pRowBased->Name());
}

std::string CLegacy2DElement::Name(const CMyDisplayData* dd) const
{
    return orvia::Utf16ToCp1252(NameW(dd));
}

QString CLegacy2DElement::NameW(const CMyDisplayData* dd) const
{
    if (!m_pRowBased->Name().isEmpty())
        return m_pRowBased->Name();
    return QStringLiteral("Template %1").arg(m_pRowBased->Number());
}
