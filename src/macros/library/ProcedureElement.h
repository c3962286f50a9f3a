#pragma once

// CProcedureElement: one named span of a macro procedure's text: "SUB0"
// (the Sub line through End Sub), "NAME" (the Sub line), "DESC", "ICON",
// "HKEY" (the comment lines after the Sub line), "CODE" (the body), or
// "GLOBAL%02d" (one global declaration line). Offsets and lengths count
// characters of the document's text (line breaks included); a first line of
// -1 means the part is absent. The text is the element's value, not the raw
// span. CHotKeyElement, the "HKEY" element, also keeps the hot-key value its
// text names.

#include <QString>

#include <cstdint>

namespace orvia::macros {

class CProcedureElement
{
public:
    CProcedureElement(QString name, int32_t firstLine, int32_t lineCount, int32_t offset, int32_t length,
                      QString text);
    virtual ~CProcedureElement() = default;
    CProcedureElement(const CProcedureElement&) = delete;
    CProcedureElement& operator=(const CProcedureElement&) = delete;

    virtual void SetText(const QString& text) { m_text = text; }

    const QString& Name() const { return m_name; }
    const QString& Text() const { return m_text; }
    int32_t firstLine;
    int32_t lineCount;
    int32_t offset;
    int32_t length;

private:
    QString m_name;
    QString m_text;
};

class CHotKeyElement : public CProcedureElement
{
public:
    CHotKeyElement(int32_t firstLine, int32_t lineCount, int32_t offset, int32_t length, const QString& text);

    // The text and the value it names.
    void SetText(const QString& text) override;
    uint32_t HotKey() const { return m_hotKey; }

private:
    uint32_t m_hotKey = 0;
};

} // namespace orvia::macros
