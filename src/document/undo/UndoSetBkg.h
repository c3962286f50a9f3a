#pragma once

// CUndoSetBkg: a background set or cleared on the canvas or on a text
// window. The event keeps the background that was there and the one that
// came, and exchanges them: Undo puts the old one back, Redo the new one.
//
// A background concerns one place: the canvas's background (one object, a
// solid or ramp colour background or an image), or a text window's image or
// its colour background object (the image when either side is an image).
// The event owns the side that is not in place; the side in place belongs to
// its holder (the canvas's message entry, or the window when it took the
// object over). A window background the window did not own is never deleted
// by the event.
//
// Built by the background setters with the background in place and the new
// one; Finish (its Redo) puts the new one in place.

#include "document/undo/UndoEvent.h"

#include <memory>

class CPrimitive;
class CWindow2D;

class CUndoSetBkg : public CUndoEvent
{
public:
    static constexpr int32_t kTargetCanvas = 25;
    static constexpr int32_t kTargetTemplate = 26;
    static constexpr int32_t kTargetWindow = 27;
    // Background kinds.
    static constexpr int32_t kKindNone = 0;
    static constexpr int32_t kKindSolid = 2;
    static constexpr int32_t kKindRamp = 3;
    static constexpr int32_t kKindImage = 4;

    // `oldBackground` is in place now (not owned); `newBackground` comes.
    CUndoSetBkg(int32_t target, CNode* node, int32_t oldKind, CPrimitive* oldBackground, int32_t newKind,
                std::unique_ptr<CPrimitive> newBackground, const QString& imageName);
    ~CUndoSetBkg() override;

    bool Undo() override;
    bool Redo() override;
    bool Matches(int32_t categories) const override;

    bool IsApplied() const { return m_applied; }
    int32_t GetTarget() const { return m_target; }
    // The background of the side (old or new), in place or kept.
    CPrimitive* GetBackground(bool newSide) const { return (newSide ? m_new : m_old).object; }

private:
    struct Side
    {
        int32_t kind = kKindNone;
        CPrimitive* object = nullptr;
        std::unique_ptr<CPrimitive> owned; // set while the side is out of place and ours
    };

    void BuildName(const QString& imageName);
    // Puts `in` in place of `out`; false when the target holds nothing.
    bool Apply(Side& in, Side& out);
    bool ApplyToCanvas(Side& in, Side& out);
    bool ApplyToWindow(CWindow2D& window, Side& in, Side& out);

    int32_t m_target;
    bool m_imageSlot; // a window's image rather than its colour background
    Side m_old;
    Side m_new;
    bool m_applied = false;
};
