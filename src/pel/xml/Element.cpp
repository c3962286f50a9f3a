#include "pel/xml/Element.h"

#include "pel/object/LiveCounters.h"
#include "pel/xml/PathStep.h"

#include <algorithm>

namespace orvia::pel {

namespace {

bool EqualsIgnoringCase(const WString& a, const WString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        WChar x = a[i];
        WChar y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<WChar>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<WChar>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// Whether the value begins with the name space, ignoring case.
bool BeginsWithIgnoringCase(const WString& value, const WString& nameSpace)
{
    return value.size() >= nameSpace.size() && EqualsIgnoringCase(value.substr(0, nameSpace.size()), nameSpace);
}

} // namespace

CElement::CElement(const WChar* tagName) : m_tagName(tagName ? tagName : u"")
{
    EnableNotifications(false);
    ++GetLiveCounters().elements;
}

CElement::~CElement()
{
    --GetLiveCounters().elements;
}

WString CElement::GetClassName() const
{
    return u"CElement";
}

HRESULT CElement::AppendChild(CElement* element)
{
    if (!element)
        return PEL_E_FAIL;
    // Refuse a cycle before leaving the old parent, so a refused element is not lost.
    for (CElement* walk = this; walk;) {
        if (walk == element) {
            if (walk != this)
                walk->Release();
            return PEL_E_FAIL;
        }
        CElement* up = walk->GetParentElement();
        if (walk != this)
            walk->Release();
        walk = up;
    }
    if (CObject* parent = element->GetParent()) {
        parent->DetachChild(element);
        parent->Release();
    }
    return AttachChild(element, -1) ? PEL_OK : PEL_E_FAIL;
}

void CElement::SetText(const WChar* text)
{
    SetText(WString(text ? text : u""));
}

void CElement::AppendText(const WChar* text)
{
    AppendText(WString(text ? text : u""));
}

void CElement::SetText(WString text)
{
    std::lock_guard guard(m_lock);
    m_text = std::move(text);
}

void CElement::AppendText(const WString& text)
{
    std::lock_guard guard(m_lock);
    m_text += text;
}

WString CElement::Text()
{
    std::lock_guard guard(m_lock);
    return m_text;
}

HRESULT CElement::Validate()
{
    HRESULT result = PEL_OK;
    const int count = GetChildCount();
    for (int i = 0; i < count; ++i) {
        CObject* child = GetChild(i);
        if (auto* element = dynamic_cast<CElement*>(child)) {
            result = element->Validate();
            if (Failed(result)) {
                child->Release();
                return result;
            }
        }
        SafeRelease(child);
    }
    return result;
}

HRESULT CElement::SetAttribute(const WChar* name, const WChar* value)
{
    const WString key(name ? name : u"");
    std::lock_guard guard(m_lock);
    const auto it = FindAttribute(key);
    if (it != m_attributes.end() && it->first == key)
        it->second = value ? value : u"";
    else
        m_attributes.emplace(it, key, value ? value : u"");
    return PEL_OK;
}

AttributeList::iterator CElement::FindAttribute(const WString& name)
{
    return std::lower_bound(m_attributes.begin(), m_attributes.end(), name,
                            [](const auto& entry, const WString& key) { return entry.first < key; });
}

AttributeList CElement::Attributes()
{
    std::lock_guard guard(m_lock);
    return m_attributes;
}

void CElement::SetQualifiedName(const WChar* name)
{
    std::lock_guard guard(m_lock);
    m_qualifiedName = name ? name : u"";
}

const WString& CElement::WrittenName(bool qualified) const
{
    return qualified ? m_qualifiedName : m_tagName;
}

int CElement::GetAttributeCount()
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_attributes.size());
}

HRESULT CElement::GetAttribute(const WChar* name, WString& value)
{
    if (!name)
        return PEL_E_NOTFOUND;
    std::lock_guard guard(m_lock);
    const auto it = FindAttribute(name);
    if (it == m_attributes.end() || it->first != name)
        return PEL_E_NOTFOUND;
    value = it->second;
    return PEL_OK;
}

int CElement::HasAttributeValue(const WChar* name, const WChar* value)
{
    if (!name || !value)
        return 0;
    WString actual;
    if (Failed(GetAttribute(name, actual)))
        return 0;
    return EqualsIgnoringCase(actual, value) ? 1 : 0;
}

HRESULT CElement::GetAttributeAt(int index, WString& name, WString& value)
{
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_attributes.size()))
        return PEL_E_NOTFOUND;
    name = m_attributes[static_cast<size_t>(index)].first;
    value = m_attributes[static_cast<size_t>(index)].second;
    return PEL_OK;
}

CElement* CElement::GetChildElement(int index)
{
    CObject* child = GetChild(index);
    auto* element = dynamic_cast<CElement*>(child);
    if (!element)
        SafeRelease(child);
    return element;
}

CElement* CElement::GetParentElement()
{
    CObject* parent = GetParent();
    auto* element = dynamic_cast<CElement*>(parent);
    if (!element)
        SafeRelease(parent);
    return element;
}

CElement* CElement::GetRootElement()
{
    AddRef();
    CElement* walk = this;
    while (CElement* up = walk->GetParentElement()) {
        walk->Release();
        walk = up;
    }
    return walk;
}

std::vector<CElement*> CElement::ChildElementsUntilOther()
{
    std::vector<CObject*> children;
    GetChildren(children);
    std::vector<CElement*> elements;
    bool ended = false;
    for (CObject* child : children) {
        auto* element = ended ? nullptr : dynamic_cast<CElement*>(child);
        if (element) {
            elements.push_back(element);
        } else {
            ended = true;
            child->Release();
        }
    }
    return elements;
}

int CElement::SelectElements(const WChar* step, std::vector<CElement*>& list, int max)
{
    const CPathStep parsed(step);
    if (!parsed.IsValid() || max <= 0)
        return 0;
    if (parsed.IsAttribute()) {
        WString value;
        if (Failed(GetAttribute(parsed.Attribute().c_str(), value)))
            return 0;
        auto* element = new CElement(parsed.Attribute().c_str());
        element->SetText(value);
        list.push_back(element);
        return 1;
    }
    std::vector<CObject*> children;
    GetChildren(children);
    int added = 0;
    for (CObject* child : children) {
        auto* element = dynamic_cast<CElement*>(child);
        if (added < max && element && parsed.Matches(*element)) {
            list.push_back(element);
            ++added;
        } else {
            child->Release();
        }
    }
    return added;
}

int CElement::SelectElements(const WChar* step, CObjectList& list, int max)
{
    std::vector<CElement*> found;
    const int added = SelectElements(step, found, max);
    for (CElement* element : found)
        list.Adopt(element);
    return added;
}

CElement* CElement::SelectFirst(const WChar* step)
{
    std::vector<CElement*> found;
    return SelectElements(step, found, 1) == 1 ? found.front() : nullptr;
}

CElement* CElement::Select(const WChar* path)
{
    if (!path)
        return nullptr;
    const WString all(path);
    const size_t slash = all.find(u'/');
    const WString first = all.substr(0, slash);
    const WString rest = slash == WString::npos ? WString() : all.substr(slash + 1);
    CElement* result = nullptr;
    if (first.empty()) {
        result = GetRootElement();
    } else if (first == u"..") {
        result = GetParentElement();
    } else if (first == u".") {
        AddRef();
        result = this;
    } else {
        result = SelectFirst(first.c_str());
    }
    if (!result || rest.empty())
        return result;
    CElement* next = result->Select(rest.c_str());
    result->Release();
    return next;
}

HRESULT CElement::GetValue(const WChar* path, WString& text)
{
    CElement* found = Select(path);
    if (!found)
        return PEL_E_NOTFOUND;
    text = found->Text();
    found->Release();
    return PEL_OK;
}

int CElement::FindElements(std::vector<CElement*>& list, const WChar* name, bool recursive)
{
    std::vector<CObject*> children;
    GetChildren(children);
    int added = 0;
    for (CObject* child : children) {
        auto* element = dynamic_cast<CElement*>(child);
        if (element && (!name || element->m_tagName == name)) {
            element->AddRef();
            list.push_back(element);
            ++added;
            if (recursive)
                added += element->FindElements(list, name, recursive);
        }
        child->Release();
    }
    return added;
}

HRESULT CElement::FindNamespacePrefix(const WChar* nameSpace, WString& prefix)
{
    const WString wanted(nameSpace ? nameSpace : u"");
    const WString declaration = u"xmlns:";
    bool defaultMatch = false;
    bool haveCandidate = false;
    size_t bestExtra = 0;
    WString bestPrefix;
    for (const auto& [name, value] : Attributes()) {
        if (name.compare(0, 5, u"xmlns") != 0)
            continue;
        if (name.compare(0, declaration.size(), declaration) == 0) {
            if (!BeginsWithIgnoringCase(value, wanted))
                continue;
            const size_t extra = value.size() - wanted.size();
            const WString candidate = name.substr(declaration.size());
            if (extra == 0) {
                prefix = candidate;
                return PEL_OK;
            }
            if (!haveCandidate || extra < bestExtra) {
                haveCandidate = true;
                bestExtra = extra;
                bestPrefix = candidate;
            }
        } else if (name == u"xmlns" && BeginsWithIgnoringCase(value, wanted)) {
            defaultMatch = true;
        }
    }
    if (haveCandidate) {
        prefix = bestPrefix;
        return PEL_OK;
    }
    CElement* parent = GetParentElement();
    if (!parent)
        return defaultMatch ? PEL_OK : PEL_E_NOTFOUND;
    const HRESULT fromParent = parent->FindNamespacePrefix(nameSpace, prefix);
    parent->Release();
    return defaultMatch ? PEL_OK : fromParent;
}

CElement* CElement::Clone(int deep)
{
    auto* copy = new CElement(m_tagName.c_str());
    {
        std::lock_guard guard(m_lock);
        copy->m_qualifiedName = m_qualifiedName;
        copy->m_text = m_text;
        copy->m_attributes = m_attributes;
    }
    if (deep == 1) {
        std::vector<CObject*> children;
        GetChildren(children);
        for (CObject* child : children) {
            if (auto* element = dynamic_cast<CElement*>(child)) {
                CElement* childCopy = element->Clone(deep);
                copy->AppendChild(childCopy);
                childCopy->Release();
            }
            child->Release();
        }
    }
    return copy;
}

} // namespace orvia::pel
