#pragma once

// CMyElementObj: one element of a window's element list: a character
// (CMyCharObj, kind 0), an embedded image, flipbook or movie (CMyBitmapObj,
// kinds 1, 9, 10) or a template placed in the window (CLegacy2DElement, kind 8).
//
// Every element has a row number (the key of its free-text row, from 1; 0 for
// templates, which are placed, not flowed), an origin that the layout sets
// (the top left of its cell in client pixels), a size, and an offset that
// the caller may add (Move, the x and y commands of rich text). Its position
// (GetX, GetY) is origin plus offset.
//
// The flags: deleted (the element is kept but neither drawn nor measured; the
// 2D character object of advanced text effects sets it while it draws the
// element itself), animation mode (the element is drawn by its own scene
// node), mask, underline (an underline entry of a template row), hidden.
//
// Fields the program keeps in an element: its scene node and its blur
// element's (not owned: the text window releases nodes), and the chain of
// rich-text commands bound to it (owned: handed on with TakeTriggerChain,
// released with the element otherwise).

#include "text/engine2d/EngineTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class CMyDisplayData;
class CNode;
// The rich-text command record (src/text/rtf/RtfSink.h).
namespace orvia {
struct RtfEvent;
}
using CRtfCommand = orvia::RtfEvent;

class CMyElementObj
{
public:
    enum Flag : uint16_t {
        kFlagDeleted = 0x0001,
        kFlagAnimation = 0x0002,
        kFlagMask = 0x0004,
        kFlagUnderline = 0x0008,
        kFlagHidden = 0x0010,
        kFlagUpdated = 0x0020,
    };
    // The flags that the element's record keeps.
    static constexpr uint16_t kStoredFlags = kFlagDeleted | kFlagAnimation | kFlagMask | kFlagUnderline | kFlagHidden;

    // Frees a trigger chain that nobody took (set by the text window, which
    // owns the command type); without it chains are left to their owner.
    using TriggerChainReleaser = void (*)(CRtfCommand* chain);
    static void SetTriggerChainReleaser(TriggerChainReleaser releaser);

    explicit CMyElementObj(uint8_t kind);
    virtual ~CMyElementObj();
    CMyElementObj& operator=(const CMyElementObj&) = delete;

    // A copy of the element's content: kind, row, geometry, flags and key;
    // not its node, blur element or trigger chain.
    virtual std::unique_ptr<CMyElementObj> Clone() const = 0;

    uint8_t Kind() const { return m_nKind; }
    bool IsImage() const { return orvia::engine2d::IsEmbeddedKind(m_nKind); }
    int16_t Line() const { return m_nLine; }
    void SetLine(int16_t line) { m_nLine = line; }

    // Position: origin plus offset.
    int32_t GetX(const CMyDisplayData* dd = nullptr) const { return m_x0 + m_dx; }
    int32_t GetY(const CMyDisplayData* dd = nullptr) const { return m_y0 + m_dy; }
    int32_t GetX0() const { return m_x0; }
    int32_t GetY0() const { return m_y0; }
    orvia::engine2d::Point32 GetX0Y0(const CMyDisplayData* dd = nullptr) const { return {m_x0, m_y0}; }
    // The element's rectangle at its position (the cell for characters).
    virtual orvia::engine2d::Rect32 GetRect(const CMyDisplayData* dd = nullptr, bool displayUnits = true) const;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Set by the layout.
    void SetOrigin(int32_t x, int32_t y) { m_x0 = x; m_y0 = y; }
    void SetSize(int32_t width, int32_t height) { m_width = width; m_height = height; }

    // Adds to the offset.
    void Move(orvia::engine2d::Point32 offset, CMyDisplayData* dd = nullptr);
    orvia::engine2d::Point32 Offset() const { return {m_dx, m_dy}; }
    void SetOffset(orvia::engine2d::Point32 offset) { m_dx = offset.x; m_dy = offset.y; }
    // Sets the offset so that the position becomes the value.
    void SetPositionX(int32_t x) { m_dx = x - m_x0; }
    void SetPositionY(int32_t y) { m_dy = y - m_y0; }

    // Non-zero for a deleted element.
    int IsDeleted() const { return (m_wFlags & kFlagDeleted) ? 1 : 0; }
    void SetDelFlag(CMyDisplayData* dd = nullptr) { m_wFlags |= kFlagDeleted; }
    void DeSetDelFlag(CMyDisplayData* dd = nullptr) { m_wFlags &= static_cast<uint16_t>(~kFlagDeleted); }
    bool AnimationMode() const { return (m_wFlags & kFlagAnimation) != 0; }
    void AnimationMode(bool on) { SetFlag(kFlagAnimation, on); }
    bool IsHidden() const { return (m_wFlags & kFlagHidden) != 0; }
    void SetHidden(bool on) { SetFlag(kFlagHidden, on); }
    bool IsUpdated() const { return (m_wFlags & kFlagUpdated) != 0; }
    void SetUpdated(bool on) { SetFlag(kFlagUpdated, on); }
    uint16_t Flags() const { return m_wFlags; }
    void SetFlags(uint16_t flags) { m_wFlags = flags; }

    // The 16-bit key: the embedded object's key for kinds 1, 9, 10, the
    // rotation record's for characters; 0xFFFF none.
    uint16_t Key() const { return m_wKey; }
    void SetKey(uint16_t key) { m_wKey = key; }
    // A group word the program may use to tie elements together.
    uint16_t Group() const { return m_wGroup; }
    void SetGroup(uint16_t group) { m_wGroup = group; }

    // The element's own name: its character for characters ("Space" for a
    // blank, "U+%d" beyond Latin-1), the kind's name otherwise.
    virtual std::string Name(const CMyDisplayData* dd = nullptr) const;
    virtual QString NameW(const CMyDisplayData* dd = nullptr) const;

    CNode* Node() const { return m_pNode; }
    void SetNode(CNode* node) { m_pNode = node; }
    // Ties the element to the node it already has again: `animate` non-zero
    // hands the element's drawing to the node (animation mode on), 0 gives
    // it back to the window. Without a node nothing changes; returns whether
    // the element has a node.
    bool RefreshNode(int animate);
    CMyElementObj* GetBlurElement() const { return m_pBlur.get(); }
    void SetBlurElement(std::unique_ptr<CMyElementObj> blur) { m_pBlur = std::move(blur); }
    CRtfCommand* TriggerChain() const { return m_pTriggers; }
    void SetTriggerChain(CRtfCommand* chain);
    CRtfCommand* TakeTriggerChain();

protected:
    CMyElementObj(const CMyElementObj& other);   // content only (see Clone)
    void SetFlag(uint16_t flag, bool on);

private:
    uint8_t m_nKind;
    int16_t m_nLine = 0;
    int32_t m_x0 = 0;
    int32_t m_y0 = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_wKey = 0xFFFF;
    uint16_t m_wGroup = 0;
    CNode* m_pNode = nullptr;
    std::unique_ptr<CMyElementObj> m_pBlur;
    CRtfCommand* m_pTriggers = nullptr;
};
