#pragma once

// C3DTemplateTextProxy: the text of a 3D text template. It reads the
// template's plain text (the running template's current text while its
// scene runs), replaces the whole text and lays it out again, and hands
// out 3D font objects that own copies: the template's default font, one
// character's font, the selection's font. Its own members, after the text
// members: Selection (a character range object, CSelectionProxy) and
// SelectionFont.
//
// It reaches the template through the template node's liveness token: once
// the template is gone every member raises "invalid item".
//
// SelectionFont and Selection take only the objects they name: a 3D font
// (a 2D font will not do) or a selection object; any other object raises
// "invalid argument" (0xF105). Font set with anything but a 3D font changes
// no font and lays the text out anew. Reading Font puts the caret after the
// last character.

#include "automation/elements/ElementTarget.h"
#include "automation/textproxies/TextProxy.h"
#include "templates3d/template/Template3D.h"

class C3DTemplate;

namespace orvia {
struct LogFontA;
}

namespace orvia::automation {

class C3DTemplateTextProxy : public CTextProxy
{
public:
    explicit C3DTemplateTextProxy(C3DTemplate* text);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C3DTemplateTextProxy"; }

    QString FetchText(bool trim) override;
    void StoreText(const QString& text, bool update) override;
    void StoreUnicodeText(const Variant& text, bool update) override;
    bool IsUnicode() override;
    Variant GetUnicodeText() override;
    CDispatchObject* GetFont() override;
    void SetFont(CDispatchObject* font) override;
    CDispatchObject* GetCharsFont(int32_t index) override;

    CDispatchObject* GetSelection();
    void SetSelection(CDispatchObject* selection);
    CDispatchObject* GetSelectionFont();
    void SetSelectionFont(CDispatchObject* font);

protected:
    ~C3DTemplateTextProxy() override = default;

private:
    // Call inside the target's reach.
    C3DTemplate& Template() const;
    // The running template's text; false when its scene is not running.
    bool GetLiveText(QString* text) const;
    // `plain`: the text is the template's own, its markup characters are text.
    void Store(const QString& text, bool update, bool plain);
    // After a new text or font: the elements that follow the template's
    // size follow it; `update` tells the document's views (on the
    // user-interface thread only).
    void AnnounceText(bool update);
    // A new 3D font object owning a copy of the selection's font.
    CDispatchObject* SelectionFontCopy() const;
    // The 3D font object's font, extrusion with the mask of what it changed
    // and, when asked, its effect record and its borders (`carriesBorders`
    // says whether it names the template's edge effects); raises "invalid
    // argument" for any other object.
    static LogFontA FontOf3D(CDispatchObject* font, C3DTemplate::Extrusion* extrusion, uint32_t* mask,
                             EFFPAR* record = nullptr, CEdgeParamStore* borders = nullptr,
                             bool* carriesBorders = nullptr);

    CElementTarget m_target;
};

} // namespace orvia::automation
