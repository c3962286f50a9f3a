#pragma once

// CRowBasedElementProxy: the automation object of one template field of a
// 2D text window (a lower third's name line): its rectangles and size, the
// field being edited in the canvas, its text, database link, background
// and its batch settings object (CRowBasedOrviaProperties).
//
// Sizes: Width is in output pixels (window units times the window's
// horizontal scale), Height in window units. Rectangles are in output
// pixels: window units times the window's scales, moved by the window's
// origin on the canvas.
//
// The proxy reaches the window through its node's liveness token and the
// field through the window's list of fields at each call: a field the
// window no longer holds, or a window that is gone, is an invalid item.
//
// Members after the element's, in map order: OrviaProperties,
// TemplateRect, UseTemplateRect, Background, DBLink, Width, TextWidth,
// SetActive, NextTemplate, TextWindow, DisplayCaret, Height, Region,
// IsEmpty, CopyContents, NDCTemplateRect.

#include "automation/elements/EmbeddableElementProxy.h"

#include <functional>

class CLegacyRowBased;

namespace orvia::automation {

class CRowBasedElementProxy : public CEmbeddableElementProxy
{
public:
    // The field `region` of `window`; `node` is the window's node (null: its owner node).
    CRowBasedElementProxy(CWindow2D* window, CLegacyRowBased* region, CNode* node = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CRowBasedElementProxy"; }

    // ---- members of its own ----
    CDispatchObject* OrviaProperties();
    CDispatchObject* TemplateRect();
    bool GetUseTemplateRect();
    void SetUseTemplateRect(bool use);
    CDispatchObject* Background();
    CDispatchObject* DBLink();
    int32_t GetWidth();
    void SetWidth(int32_t width);
    int32_t TextWidth();
    void SetActive();
    CDispatchObject* NextTemplate();
    CDispatchObject* TextWindow();
    void DisplayCaret();
    int32_t GetHeight();
    void SetHeight(int32_t height);
    int32_t GetRegion();
    bool IsEmpty();
    bool CopyContents(const Variant& source);
    CDispatchObject* NDCTemplateRect();

    // ---- the element's operations ----
    CDispatchObject* Rect() override;
    CDispatchObject* Text() override;
    Variant GetName() override;
    void SetName(const Variant& name) override;
    CDispatchObject* GetNode() override;
    QString GetUniqueID() override;
    void Update() override;
    bool GetVLUpdateEnable() override;
    void SetVLUpdateEnable(bool enable) override;
    bool GetExternalUpdateEnable() override;
    void SetExternalUpdateEnable(bool enable) override;
    // The field's own property set: kind 30, keyed by the field's
    // identifier (RowBasedElementProxyProperties.cpp).
    CDispatchObject* Properties(const QString& name) override;

    // Runs body(window, field) while both live; false without a field. A
    // gone window or field raises "invalid item".
    bool ReachField(const std::function<void(CWindow2D&, CLegacyRowBased&)>& body) const;

protected:
    ~CRowBasedElementProxy() override = default;
    CMyElementObj* GetEmbeddedElement(CWindow2D& window) const override;

private:
    // A new text-window node object of the field's window; null without one.
    CDispatchObject* WindowNodeProxy() const;
    // The template rectangle in output pixels (left, top, right, bottom).
    static void TemplatePixels(CWindow2D& window, CLegacyRowBased& field, int32_t out[4]);

    CLegacyRowBased* m_region; // not owned; checked against the window at each call
};

} // namespace orvia::automation
