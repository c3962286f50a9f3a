#pragma once

// CLegacy2DElement: the element (kind 8) that places a template
// (CLegacyRowBased, owned) in a window: its origin is the template's top left
// corner and its size the template's size. Templates are not part of the
// free-text rows; their row number is 0.

#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <memory>
#include <string>

class CLegacy2DElement : public CMyElementObj
{
public:
    explicit CLegacy2DElement(std::unique_ptr<CLegacyRowBased> rowBased);
    ~CLegacy2DElement() override;
    std::unique_ptr<CMyElementObj> Clone() const override;

    CLegacyRowBased* RowBased() const { return m_pRowBased.get(); }
    // Shown unless hidden or deleted.
    bool Visible() const { return !IsHidden() && !IsDeleted(); }
    // Fills `name` with the template's name (Windows-1252); the flag is unused.
    void TemplateName(std::string& name, int32_t flags = 0) const;

    std::string Name(const CMyDisplayData* dd = nullptr) const override;
    QString NameW(const CMyDisplayData* dd = nullptr) const override;

private:
    std::unique_ptr<CLegacyRowBased> m_pRowBased;
};
