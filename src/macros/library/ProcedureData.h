#pragma once

// CProcedureData: one macro of a macro document: its elements (owned), the
// document whose text holds it, its hot-key value (copied from its "HKEY"
// element whenever that changes) and its ordinal (the catalogue's count of
// procedures plus one when it was made; the shot box registers its hot key
// under it). A procedure whose first element is a GLOBAL element is its
// document's global procedure: one element per global declaration.
//
// CReserved: a procedure of a macro document that is not a macro (a
// Function, or a Sub with arguments).

#include "macros/library/ProcedureElement.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::macros {

class CScriptEditorDoc;

class CProcedureData
{
public:
    // Indexes below this are taken as indexes by FindElement, as names otherwise.
    static constexpr int kElementIndexLimit = 32;

    CProcedureData(CScriptEditorDoc* document, int32_t ordinal) : m_document(document), m_ordinal(ordinal) {}

    CProcedureElement* FindElement(const QString& name) const;
    CProcedureElement* ElementAt(size_t index) const;
    CProcedureElement& AddElement(std::unique_ptr<CProcedureElement> element);
    void RemoveElement(const CProcedureElement* element);
    size_t ElementCount() const { return m_elements.size(); }
    // Sums over the elements.
    int32_t TotalLength() const;
    int32_t TotalLines() const;
    bool IsGlobalProcedure() const;

    CScriptEditorDoc* Document() const { return m_document; }
    int32_t Ordinal() const { return m_ordinal; }
    uint32_t HotKey() const { return m_hotKey; }
    // The value of the "HKEY" element (0 without one).
    void TakeHotKeyFromElement();

private:
    std::vector<std::unique_ptr<CProcedureElement>> m_elements;
    CScriptEditorDoc* m_document;
    int32_t m_ordinal;
    uint32_t m_hotKey = 0;
};

struct CReserved
{
    CScriptEditorDoc* document = nullptr;
    QString name;
};

} // namespace orvia::macros
