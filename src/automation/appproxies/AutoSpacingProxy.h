#pragma once

// CAutoSpacingProxy: the element proxy of an auto-spacing group (type 39,
// CAutoSpacingPrimitive): the reference node or pixel area the group
// spaces its children in, the direction, alignment, default and minimum
// spacing (as magnitudes: a vertical group stores them negated), and the
// overflow switch. Every change lays the group out again at once and
// announces its node (change code 2; the name, 13).
//
// Name is the group's region name: its node's name (cut to 128 characters;
// an empty name is ignored), or without a node the text the last Name set
// on any group stored. Update refreshes the group and lays it out before
// the element's redraw.
//
// Members after the element's, in map order: ReferenceNode, IsVertical,
// Alignment, DefaultSpacing, MinimumSpacing, RegionBounds, AllowOverflow.

#include "automation/elements/ElementProxy.h"

class CAutoSpacingPrimitive;

namespace orvia::automation {

class CAutoSpacingProxy : public CElementProxy
{
public:
    // The change announced after a setter, and after a rename.
    static constexpr uint32_t kSpacingChangeCode = 2;
    static constexpr uint32_t kRenameChangeCode = 13;

    CAutoSpacingProxy(CPrimitive* primitive, CNode* node) : CElementProxy(primitive, node) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CAutoSpacingProxy"; }

    Variant GetReferenceNode();
    void SetReferenceNode(const Variant& which);
    bool GetVertical();
    void SetVertical(bool vertical);
    int32_t GetAlignment();
    void SetAlignment(int32_t alignment);
    double GetDefaultSpacing();
    void SetDefaultSpacing(double spacing);
    double GetMinimumSpacing();
    void SetMinimumSpacing(double spacing);
    // A new double rectangle holding a copy of the area; null without a group.
    CDispatchObject* GetRegion();
    // Takes the area from an integer, float or double rectangle; anything
    // else changes nothing.
    void SetRegion(CDispatchObject* rectangle);
    bool GetAllowOverflow();
    void SetAllowOverflow(bool allow);

    Variant GetName() override;
    void SetName(const Variant& name) override;
    void Update() override;

protected:
    ~CAutoSpacingProxy() override = default;

private:
    // Runs body(group) when the element is an auto-spacing group; answers
    // `empty` otherwise.
    template <class Result, class Body>
    Result WithGroup(Result empty, Body&& body);
    // Lays the group out and announces its node.
    void AfterChange(CAutoSpacingPrimitive& group, uint32_t code);
};

} // namespace orvia::automation
