#pragma once

// One step of an element path: name, name[@attribute='value'] or @attribute.
// White space is allowed after '[', around '=' and before ']'; the value may
// be quoted with ' or " (the same at both ends). A step that fits none of the
// forms matches nothing.

#include "pel/object/WideString.h"

namespace orvia::pel {

class CElement;

class CPathStep {
public:
    explicit CPathStep(const WChar* step);

    bool IsValid() const { return m_valid; }
    bool IsAttribute() const { return m_attributeOnly; }
    const WString& Attribute() const { return m_attribute; }
    // Whether a child element fits the step (name and attribute filter).
    bool Matches(CElement& element) const;

private:
    bool ParseFilter(const WString& filter);

    bool m_valid = false;
    bool m_attributeOnly = false;
    bool m_hasFilter = false;
    WString m_name;
    WString m_attribute;
    WString m_value;
};

} // namespace orvia::pel
