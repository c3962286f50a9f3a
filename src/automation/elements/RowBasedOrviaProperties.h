#pragma once

// CRowBasedOrviaProperties: batch settings of one template field of a 2D
// text window. It keeps its own copy of the field's settings record (the
// text engine's tagTemplate0); its setters change only the copy, and
// EndUpdate hands the whole copy back to the window, which lays the field
// out once. Getters read the field's live settings, so a setting reads its
// old value until EndUpdate.
//
// A value outside a setter's range is ignored. Releasing the object with
// changes pending applies them (with an active canvas view); StartUpdate
// drops them and takes a fresh copy. Without an active canvas view
// EndUpdate keeps the changes for a later EndUpdate or the release.
//
// It reaches the window through the window's node liveness token and the
// field through the window's list of fields: a gone window or field is an
// invalid item (the release then applies nothing).
//
// Members, in map order: SizeToFit, TemplateID, TextLines, Priority,
// Justification, AutoErase, WordWrap, Numeric, VLUpdateEnable,
// ExternalUpdateEnable, AllCaps, StartUpdate, EndUpdate, EnableAutoFollow,
// AutoFollow.

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"
#include "text/engine2d/templates/tagTemplate0.h"

#include <cstdint>
#include <functional>

class CLegacyRowBased;
class CWindow2D;

namespace orvia::automation {

class CRowBasedOrviaProperties : public CDispatchObject
{
public:
    static constexpr int32_t kMaxJustification = 7;
    static constexpr int32_t kMinTemplateId = -1;
    static constexpr int32_t kMaxTemplateId = 9999;
    static constexpr int32_t kMinCount = 1; // text lines and priority
    static constexpr int32_t kMaxCount = 999;

    CRowBasedOrviaProperties(CWindow2D* window, CLegacyRowBased* region);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CRowBasedOrviaProperties"; }

    bool GetSizeToFit();
    void SetSizeToFit(bool on);
    int32_t GetTemplateID();
    void SetTemplateID(int32_t id);
    int32_t GetTextLines();
    void SetTextLines(int32_t lines);
    int32_t GetPriority();
    void SetPriority(int32_t priority);
    int32_t GetJustification();
    void SetJustification(int32_t justification);
    bool GetOption(const char* logName, int32_t option);
    void SetOption(const char* logName, int32_t option, bool on);
    bool GetWordWrap();
    void SetWordWrap(bool on);
    bool GetVLUpdateEnable();
    void SetVLUpdateEnable(bool on);
    bool GetExternalUpdateEnable();
    void SetExternalUpdateEnable(bool on);
    bool GetAllCaps();
    void SetAllCaps(bool on);
    void StartUpdate();
    void EndUpdate();
    bool GetEnableAutoFollow();
    void SetEnableAutoFollow(bool on);
    int32_t GetAutoFollow();
    void SetAutoFollow(int32_t spacing);

    bool HasPendingChanges() const { return m_pending; }

protected:
    ~CRowBasedOrviaProperties() override = default;
    void OnFinalRelease() override;

private:
    // Runs body(window, field) while both live; false without them. A gone
    // window or field raises "invalid item".
    bool ReachField(const std::function<void(CWindow2D&, CLegacyRowBased&)>& body) const;
    // Reads a value of the live field; `empty` without one.
    int32_t ReadField(const char* logName, int32_t empty, const std::function<int32_t(const CLegacyRowBased&)>& read);
    // Changes the pending record and marks it changed.
    void Change(const char* logName, int32_t value, const std::function<void(tagTemplate0&)>& change);
    void ApplyPending();

    CElementTarget m_target;
    CLegacyRowBased* m_region; // not owned; checked against the window at each call
    tagTemplate0 m_record;     // the pending copy
    bool m_pending = false;
};

} // namespace orvia::automation
