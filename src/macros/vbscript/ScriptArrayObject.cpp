#include "macros/vbscript/ScriptArrayObject.h"

#include "platform/dispatch/DispatchEnumerator.h"

#include <utility>

namespace orvia::vbscript {

namespace {

// Element i has the id i + 1; named members count from this id.
constexpr DISPID kFirstNamedMemberId = 0x40000000;
// The most elements an ensured index may add.
constexpr uint32_t kMaxEnsuredElements = 1u << 20;

void TakeReferencesIn(const Variant& value)
{
    if (CDispatchObject* object = DispatchOf(value)) {
        object->AddRef();
        return;
    }
    if (value.IsArray()) {
        for (const Variant& element : value.Array())
            TakeReferencesIn(element);
    }
}

// The elements of a script array object, each handed out with a reference of its own.
class ScriptArrayElementWalk : public CDispatchEnumerator
{
public:
    explicit ScriptArrayElementWalk(std::vector<ScriptValue> elements) : m_elements(std::move(elements)) {}

    HRESULT Next(Variant* item, DispatchError*) override
    {
        if (!item)
            return E_POINTER;
        if (m_next >= m_elements.size())
            return S_FALSE;
        *item = m_elements[m_next++].ToVariant();
        // The caller owns a reference of every object the item carries.
        TakeReferencesIn(*item);
        return S_OK;
    }
    void Reset() override { m_next = 0; }

private:
    std::vector<ScriptValue> m_elements;
    size_t m_next = 0;
};

} // namespace

CScriptArrayObject::CScriptArrayObject(std::vector<ScriptValue> elements) : m_elements(std::move(elements)) {}

const CDispatchMap& CScriptArrayObject::DispatchMap() const
{
    static const CDispatchMap map;
    return map;
}

HRESULT CScriptArrayObject::GetDispID(const QString& name, bool ensure, DISPID* id)
{
    if (!id)
        return E_POINTER;
    bool isIndex = false;
    const uint32_t index = name.toUInt(&isIndex, 10);
    if (isIndex && QString::number(index) == name) {
        if (index >= m_elements.size()) {
            if (!ensure || index >= kMaxEnsuredElements)
                return DISP_E_UNKNOWNNAME;
            m_elements.resize(static_cast<size_t>(index) + 1);
        }
        *id = static_cast<DISPID>(index + 1);
        return S_OK;
    }
    for (size_t i = 0; i < m_named.size(); ++i) {
        if (m_named[i].name == name) {
            *id = kFirstNamedMemberId + static_cast<DISPID>(i);
            return S_OK;
        }
    }
    if (!ensure)
        return DISP_E_UNKNOWNNAME;
    m_named.push_back({name, ScriptValue()});
    *id = kFirstNamedMemberId + static_cast<DISPID>(m_named.size() - 1);
    return S_OK;
}

HRESULT CScriptArrayObject::GetProperty(DISPID id, Variant* value)
{
    if (!value)
        return E_POINTER;
    if (id >= kFirstNamedMemberId) {
        const size_t named = static_cast<size_t>(id - kFirstNamedMemberId);
        if (named >= m_named.size())
            return DISP_E_MEMBERNOTFOUND;
        *value = m_named[named].value.ToVariant();
        return S_OK;
    }
    if (id < 1 || static_cast<size_t>(id) > m_elements.size())
        return DISP_E_MEMBERNOTFOUND;
    *value = m_elements[static_cast<size_t>(id) - 1].ToVariant();
    return S_OK;
}

HRESULT CScriptArrayObject::NewEnum(std::unique_ptr<CDispatchEnumerator>* enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = std::make_unique<ScriptArrayElementWalk>(m_elements);
    return S_OK;
}

} // namespace orvia::vbscript
