#pragma once

// CBackgroundProxy: the automation object of a background: a text window's
// (handed out for a text-window element, a template field or a 3D
// template, its owner element) or the canvas background (no owner). A
// script sets a solid colour or a palette entry, and reads or sets the
// background image's file and how it is applied.
//
// It is an element proxy of no kind (13) without a primitive of its own.
// Members after the element's: SetColor, SetPaletteEntry, FileName,
// ApplyMode. Its Name is always "BackgroundProxy"; Properties answers null.
//
// It holds one reference on its owner element; the owner reaches its
// element through its own liveness token.

#include "automation/elements/ElementProxy.h"

#include <memory>

class CBackground;
class CPrimitive;

namespace orvia::automation {

class CBackgroundProxy : public CElementProxy
{
public:
    // Apply modes, the picture's fit modes: filling the rectangle, or
    // centred at the picture's own size. Other values are refused.
    static constexpr int32_t kApplySizeToFit = 0;
    static constexpr int32_t kApplyCentred = 1;
    static constexpr int32_t kPaletteCount = 7;
    static constexpr int32_t kPaletteEntries = 16;

    // The background of `owner` (null: the canvas background).
    explicit CBackgroundProxy(CElementProxy* owner = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBackgroundProxy"; }

    bool SetColor(int32_t color, int32_t transparency);
    // Raises "invalid item" for a palette outside 1-7 or an entry outside 1-16.
    bool SetPaletteEntry(int32_t palette, int32_t entry);
    Variant GetFileName();
    void SetFileName(const Variant& file);
    int32_t GetApplyMode();
    void SetApplyMode(int32_t mode);

    CDispatchObject* Rect() override;
    CDispatchObject* GetImage() override;
    void SetImage(CDispatchObject* image) override;
    Variant GetName() override;
    void SetName(const Variant& name) override;
    CDispatchObject* Properties(const QString& name) override;

protected:
    ~CBackgroundProxy() override;

private:
    // Hands the new background to the owner's window or the canvas.
    bool Apply(std::unique_ptr<CBackground> background);
    bool ApplyToOwner(std::unique_ptr<CBackground> background);
    // The apply mode, the background picture's own when there is one.
    int32_t RefreshApplyMode();
    // Runs body(image or null) with the background image in reach.
    void WithBackgroundImage(const std::function<void(CPrimitive*)>& body);

    CElementProxy* m_owner; // one reference; null for the canvas background
    int32_t m_applyMode = kApplySizeToFit;
};

} // namespace orvia::automation
