#pragma once

// An XML element: tag name, text, qualified name and attributes (in name
// order), with its child elements as CObject children. Elements take no part
// in links or notifications, and their CObject name stays unset so that
// siblings never clash.
//
// Queries return their matches with a reference that the caller releases.
// Paths are '/'-separated steps: "" (the root element), "..", ".", a tag
// name, name[@attribute='value'] (value compared ignoring case) or @attribute
// (a new element named after the attribute with its value as text).

#include "pel/object/Object.h"
#include "pel/object/ObjectList.h"
#include "pel/object/Result.h"

#include <utility>
#include <string>
#include <vector>

namespace orvia::pel {

class IStream;

// Attributes as (name, value), kept sorted by name (ordinal), one per name.
using AttributeList = std::vector<std::pair<WString, WString>>;

class CElement : public CObject {
public:
    explicit CElement(const WChar* tagName);

    WString GetClassName() const override;

    virtual HRESULT AppendChild(CElement* element);
    virtual void SetText(const WChar* text);
    virtual void AppendText(const WChar* text);
    virtual HRESULT Validate();
    virtual HRESULT SetAttribute(const WChar* name, const WChar* value);
    // The stream format: 8-bit text, attributes and text escaped.
    virtual bool WriteStartTag(IStream* stream, int depth, bool qualified);
    virtual void WriteContent(IStream* stream, int depth, bool qualified);
    virtual void WriteEndTag(IStream* stream, int depth, bool qualified);

    // Text of known length (the SAX reader's character runs).
    void SetText(WString text);
    void AppendText(const WString& text);

    const WChar* GetTagName() const { return m_tagName.c_str(); }
    const WChar* GetText() const { return m_text.c_str(); }
    const WChar* GetQualifiedName() const { return m_qualifiedName.c_str(); }
    void SetQualifiedName(const WChar* name);
    int GetAttributeCount();
    HRESULT GetAttribute(const WChar* name, WString& value);
    int HasAttributeValue(const WChar* name, const WChar* value);
    HRESULT GetAttributeAt(int index, WString& name, WString& value);
    CElement* GetChildElement(int index);
    CElement* GetRootElement();
    CElement* GetParentElement();

    int SelectElements(const WChar* step, std::vector<CElement*>& list, int max);
    int SelectElements(const WChar* step, CObjectList& list, int max);
    CElement* SelectFirst(const WChar* step);
    CElement* Select(const WChar* path);
    HRESULT GetValue(const WChar* path, WString& text);
    int FindElements(std::vector<CElement*>& list, const WChar* name, bool recursive);
    HRESULT FindNamespacePrefix(const WChar* nameSpace, WString& prefix);
    CElement* Clone(int deep);

    HRESULT WriteToString(std::string& out, int depth, bool qualified);
    // The escaped wide format.
    void AppendXml(WString& out, int depth, bool qualified);
    HRESULT ToXml(WString& out, int depth, bool qualified, const WChar* encoding);

    // The child elements in order, up to the first child that is no element.
    std::vector<CElement*> ChildElementsUntilOther();
    AttributeList Attributes();
    WString Text();

protected:
    ~CElement() override;

private:
    const WString& WrittenName(bool qualified) const;

    WString m_tagName;
    WString m_text;
    WString m_qualifiedName;
    AttributeList m_attributes; // sorted by name
    AttributeList::iterator FindAttribute(const WString& name);
    int32_t m_userValue = 0;
};

} // namespace orvia::pel
