#pragma once

// C3DTemplateProxy: the automation object of a 3D text template taken as a
// whole: its frame's size in output pixels, size to fit, justification,
// word wrap, rows, typing direction, language and rendering options, and its
// rectangles on the output. Each setter hands the value to the template and
// then redraws the canvas view as the member needs (an invalidate, or an
// invalidate and the view's refresh message); each getter reads the
// template. The proxy keeps no template state of its own.
//
// Codes: the proxy numbers justifications 1 centre, 2 left, 4 right (X) and
// 1 top, 2 middle, 3 bottom, 4 first baseline (Y); digit substitution 0
// none, 1 by context, 2 national; supersampling 0 off, 1 four samples, 2
// eight. Values outside a table change nothing and redraw nothing.
//
// Rectangles: integer rectangles are output pixels with top the upper edge;
// the fraction rectangles NDCTemplateRect (the text's extents) and NDCRect
// (the template's frame) are over the frame buffer's raster with Top the
// lower edge and Bottom the upper one (Top > Bottom for an upright
// template). Without a scene camera or an output they are null.
//
// The template is reached through its node's liveness token: once it is
// gone every member raises "invalid item".
//
// Members after the element's, in map order: TemplateRect, Background,
// DBLink, Width, TextWidth, SetActive, NextTemplate, Height, SizeToFitWidth,
// SizeToFitHeight, TemplateID, JustificationX, JustificationY, AutoErase,
// WordWrap, Numeric, VLUpdateEnable, ExternalUpdateEnable, AllCaps,
// ResetClipBounds, SetDefaultLang, RTLMode, AnimateElements,
// HorizontalTyping, JustifyClipBounds, Homogenous, RectReference,
// TemplateRectReference, Supersample, CorrectForOverlap, TilingMode,
// NDCTemplateRect, UseTemplateRect, Region, UseOutlineAA, RowCount,
// MaxRows, SizeToFitMinimum, SizeToFitScaleWidth, SizeToFitScaleHeight,
// IsEmpty, CopyContents, DigitSubstitution, NDCRect.
//
// Files: Template3DProxy.cpp (settings), Template3DProxyRects.cpp (the
// rectangles), Template3DProxyMap.cpp (the member table).

#include "automation/elements/ElementProxy.h"

class C3DTemplate;

namespace orvia::automation {

class C3DTemplateProxy : public CElementProxy
{
public:
    // The boolean settings, each read and written through one table row.
    enum class Switch : int32_t {
        kSizeToFitWidth,
        kSizeToFitHeight,
        kAutoErase,
        kWordWrap,
        kNumeric,
        kAllCaps,
        kRTLMode,
        kAnimateElements,
        kHorizontalTyping,
        kJustifyClipBounds,
        kHomogenous,
        kCorrectForOverlap,
        kUseTemplateRect,
        kUseOutlineAA,
    };
    // The canvas view's redraws after a change: invalidate, and with the
    // refresh message too.
    static constexpr uint32_t kRedrawInvalidate = 1;
    static constexpr uint32_t kRedrawRefresh = 3;

    C3DTemplateProxy(C3DTemplate* textTemplate, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C3DTemplateProxy"; }

    // ---- members of its own ----
    CDispatchObject* TemplateRect();
    CDispatchObject* Background();
    CDispatchObject* DBLink();
    int32_t GetWidth();
    void SetWidth(int32_t width);
    int32_t TextWidth();
    void SetActive();
    CDispatchObject* NextTemplate();
    int32_t GetHeight();
    void SetHeight(int32_t height);
    bool GetSwitch(Switch which);
    void SetSwitch(Switch which, bool on);
    int32_t GetTemplateID();
    void SetTemplateID(int32_t id);
    int32_t GetJustificationX();
    void SetJustificationX(int32_t code);
    int32_t GetJustificationY();
    void SetJustificationY(int32_t code);
    void ResetClipBounds();
    void SetDefaultLang(const Variant& language);
    CDispatchObject* RectReference();
    CDispatchObject* TemplateRectReference();
    int32_t GetSupersample();
    void SetSupersample(int32_t code);
    int32_t GetTilingMode();
    void SetTilingMode(int32_t mode);
    CDispatchObject* NDCTemplateRect();
    CDispatchObject* NDCRect();
    int32_t GetRegion();
    int32_t RowCount();
    int32_t GetMaxRows();
    void SetMaxRows(int32_t rows);
    double GetSizeToFitMinimum();
    void SetSizeToFitMinimum(double minimum);
    double SizeToFitScaleWidth();
    double SizeToFitScaleHeight();
    bool IsEmpty();
    bool CopyContents(const Variant& source);
    int32_t GetDigitSubstitution();
    void SetDigitSubstitution(int32_t code);

    // ---- the element's operations ----
    CDispatchObject* Rect() override;
    CDispatchObject* Text() override;
    CDispatchObject* GetImage() override;
    Variant GetName() override;
    void SetName(const Variant& name) override;
    CDispatchObject* GetNode() override;
    QString GetUniqueID() override;
    CDispatchObject* Properties(const QString& name) override;
    bool GetVLUpdateEnable() override;
    void SetVLUpdateEnable(bool enable) override;
    bool GetExternalUpdateEnable() override;
    void SetExternalUpdateEnable(bool enable) override;

    // The template's text (false when the template is gone or missing). For
    // CopyContents of other elements.
    bool TemplateText(QString* text) const;

protected:
    ~C3DTemplateProxy() override = default;

private:
    // Runs body(template) while the template lives; `empty` without one.
    template <class Result, class Body>
    Result WithTemplate(Result empty, Body&& body);
    template <class Body>
    void WithTemplate(Body&& body);
    // Runs change(template) while the template lives and then redraws the
    // view with `flags`; nothing, and no redraw, without one.
    template <class Body>
    void ChangeTemplate(uint32_t flags, Body&& change);
    // Redraws the canvas view for the template (null: none) with `flags`.
    void Redraw(uint32_t flags);
    // The frame (or the text's extents) on the output in pixels; null
    // without a camera or an output.
    CDispatchObject* ScreenRect(bool frame, bool relativeToOrigin);
    CDispatchObject* FractionRect(bool frame);
    // The template's frame size in pixels, the axis `height` or width.
    int32_t BoxSize(bool height);
    void SetBoxSize(int32_t width, int32_t height);
};

} // namespace orvia::automation
