#pragma once

// CTextProxy: the automation object of the text of one text-bearing element:
// it reads and replaces the text, tells whether it needs more than the ANSI
// page, and hands out font objects for the whole text or one character.
// The base fixes the members; each kind of text (a template field of a text
// window: TemplateTextProxy.h) overrides the operations below.
//
// Texts cross as the ANSI page: what a script sets and reads keeps only the
// characters of that page; UnicodeText alone carries wide text. The text is
// the object's default value.
//
// Members, in map order: Font, TextNoTrim, Text, TextNoUpdate, CharsFont,
// CharsRect, UnicodeText, IsUnicode, CharacterData.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

class CTextProxy : public CDispatchObject
{
public:
    CTextProxy() = default;

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTextProxy"; }

    // ---- inner operations (no frame of their own) ----
    // The text, trimmed when asked; empty when there is none.
    virtual QString FetchText(bool trim) { return QString(); }
    // Replaces the text with `text` (already on the ANSI page); `update`
    // refreshes the document's views too.
    virtual void StoreText(const QString& text, bool update) {}
    // Raises 0xF200 "Freeform text not yet supported" in the base.
    virtual void StoreUnicodeText(const Variant& text, bool update);

    // ---- members ----
    void SetTextWithUpdate(const QString& text);
    void SetTextNoUpdate(const QString& text);
    QString GetText();
    QString GetTextNoTrim();
    virtual bool IsUnicode();
    virtual Variant GetUnicodeText();
    virtual void SetUnicodeTextWithUpdate(const Variant& text);
    virtual CDispatchObject* GetFont();
    virtual void SetFont(CDispatchObject* font);
    virtual CDispatchObject* GetCharsFont(int32_t index);
    virtual CDispatchObject* GetCharsRect(int32_t index);
    virtual CDispatchObject* CharacterData(int32_t index);

    // `text` as it arrives through the ANSI page: characters outside it are lost.
    static QString ThroughAnsiPage(const QString& text);

protected:
    ~CTextProxy() override = default;
};

} // namespace orvia::automation
