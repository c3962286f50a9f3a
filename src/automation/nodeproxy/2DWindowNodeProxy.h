#pragma once

// C2DWindowNodeProxy: the node object of a text window as a row or a field
// of the window hands it out (their TextWindow and Node members). It is a
// node object of the window's node, with three members of its own over the
// window it holds: RowCount, Background and the write-only Justify. The
// node object's members are reached through the inherited table.
//
// The window is reached only while its node lives and still holds it; a
// window of no node is not held (nothing would say when it goes), so that
// proxy answers as a detached one: 0 rows, a background of no window.

#include "automation/nodeproxy/NodeProxy.h"

#include <atomic>
#include <cstdint>

class CPrimitive;
class CWindow2D;

namespace orvia::automation {

class C2DWindowNodeProxy : public CNodeProxy
{
public:
    // The dynamically created form: no window, no node.
    C2DWindowNodeProxy() = default;
    // The node object of `window`'s node, holding the window.
    C2DWindowNodeProxy(CWindow2D& window, CNode& node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C2DWindowNodeProxy"; }

    int32_t RowCount();
    CDispatchObject* Background();
    void SetJustify(int32_t justify);

    bool Detach() override;

protected:
    ~C2DWindowNodeProxy() override = default;

private:
    // Runs body(window) while the node lives and still holds the window
    // (null when none is held); false, body not run, once detached.
    bool WithWindow(const std::function<void(CWindow2D*, CNode&)>& body) const;

    std::atomic<CWindow2D*> m_window{nullptr}; // the node's primitive; null after Detach
};

// A new text-window node object (the caller's reference) of `primitive`
// when it is a text window with a node; null otherwise.
CDispatchObject* MakeTextWindowNodeProxy(CPrimitive* primitive);

} // namespace orvia::automation
