#pragma once

// CTemplateData: one template field of a message as the primitives name it:
// the node, the primitive that holds the field (a text window, a 3D template,
// or an object embedded in one), the text window's row template of the field
// (null for a whole object) and the field's number (-1 for a whole object).
// CPrimitive::CreateTemplateData makes one for a name; whoever receives a
// record owns it.

#include <cstdint>

class CLegacyRowBased;
class CNode;
class CPrimitive;

class CTemplateData
{
public:
    CTemplateData(CNode* node, CPrimitive* primitive, CLegacyRowBased* field, int32_t index)
        : m_node(node), m_primitive(primitive), m_field(field), m_index(index)
    {
    }

    CNode* GetNode() const { return m_node; }
    CPrimitive* GetPrimitive() const { return m_primitive; }
    CLegacyRowBased* GetField() const { return m_field; }
    int32_t GetIndex() const { return m_index; }

private:
    CNode* m_node;               // not owned
    CPrimitive* m_primitive;     // not owned
    CLegacyRowBased* m_field;    // not owned
    int32_t m_index;
};
