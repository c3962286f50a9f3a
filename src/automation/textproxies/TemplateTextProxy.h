#pragma once

// CTemplateTextProxy: the text of a template field of a 2D text window (a
// lower third's name line). It reads the field's rows, or the running
// window's current text of the field, and replaces the text through the
// window. Font refers to the field's default font itself; CharsFont gives a
// copy of one character's font.
//
// It reaches the window through the window's node liveness token and finds
// the field again by its number at each call: a field the window no longer
// holds, or a window that is gone, is an invalid item. Font objects that
// refer to the field's font follow the same rule.
//
// Font set takes only a font object: any other object raises "invalid
// argument" (0xF105).

#include "automation/elements/ElementTarget.h"
#include "automation/textproxies/TextProxy.h"

#include <array>

class CLegacyRow;
class CLegacyRowBased;
class CMyCharObj;
class CWindow2D;

namespace orvia::automation {

class CTemplateTextProxy : public CTextProxy
{
public:
    // Justification codes whose rows lose their leading blanks when trimmed.
    static bool DropsLeadingBlanks(int32_t justification);

    CTemplateTextProxy(CWindow2D* window, CLegacyRowBased* field);

    // Its own table, empty, over the text members.
    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTemplateTextProxy"; }

    QString FetchText(bool trim) override;
    void StoreText(const QString& text, bool update) override;
    void StoreUnicodeText(const Variant& text, bool update) override;
    bool IsUnicode() override;
    Variant GetUnicodeText() override;
    CDispatchObject* GetFont() override;
    void SetFont(CDispatchObject* font) override;
    CDispatchObject* GetCharsFont(int32_t index) override;
    // The character at `index` over the whole field (rows counted in
    // order): its rectangle in pixels from the field's origin, and its
    // character object (TemplateTextProxyCharacters.cpp). Null past the end.
    CDispatchObject* GetCharsRect(int32_t index) override;
    CDispatchObject* CharacterData(int32_t index) override;

    // The field's rows as text on the ANSI page: each character is the low
    // byte of its code, embedded objects are left out, each row after the
    // first starts with a carriage return (a wrapped row continues its
    // line). Trimmed, blanks inside a row stay only before a character,
    // rows lose their leading blanks under the justifications that drop
    // them, and the whole text loses white space at both ends.
    static QString ReadRows(const CLegacyRowBased& field, bool trim);

protected:
    ~CTemplateTextProxy() override = default;

private:
    // The field when the window still holds it (raises "invalid item"
    // otherwise); call inside the target's reach.
    CLegacyRowBased* Field() const;
    CWindow2D* Window() const;
    // The running window's text of the field; false when the scene is not running.
    bool GetLiveText(QString* text) const;
    void Store(const QString& text, bool update);
    // The character at `index` over the field's rows and the row holding
    // it; null past the end or for an entry without a character.
    static CMyCharObj* FieldCharacter(CLegacyRowBased& field, int32_t index, CLegacyRow** row);
    // The character's rectangle in pixels from the field's origin.
    static std::array<int32_t, 4> FieldCharacterRect(CMyCharObj& character, CWindow2D& window,
                                                     const CLegacyRowBased& field);

    CElementTarget m_target;
    CLegacyRowBased* m_field;
    int32_t m_fieldNumber;
};

} // namespace orvia::automation
