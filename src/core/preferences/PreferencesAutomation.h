#pragma once

// CPreferencesAutomation: the preference store as automation clients and
// macros see it ("Preferences" of the root object; class name
// "CPreferences"). Its dispatch members, in this order (ids 1 to 11), are
// read-and-write properties over the store's 32-bit fields:
//
//   1 PromptToPlay          "PROMPT_TO_PLAY"
//   2 AutoPlay              "AUTOPLAY_ON_READ"
//   3 ConfirmOverwrite      "CONFIRMONOVERWRITE"
//   4 EnableNumberpad       "NUMBERPAD ENTRY"
//   5 ReturnToCanvas        "OSG SEND CANVAS"
//   6 EnableCGUndo          "DISABLE CG UNDO", inverted
//   7 PreviewMode           "PREVIEW_MODE": reads true only above 0
//   8 ExportAllTransitions  "EXPORT ALL TRANSITIONS"
//   9 DefaultPath(kind)     the asset kind's folder ("MESSAGES", "IMAGES", ...)
//  10 ShiftPageMode         "SHIFT PAGE": a put keeps the low byte
//  11 AutoIncrement         "AUTOINCREMENTONSAVE": a put keeps the low byte
//
// A get of 1 to 5 and 8 answers whether the field is not 0; a put stores the
// value given. A put changes only the field in memory: nothing is written to
// the settings store and nobody is told; the store's own save keeps it. The
// store is the one the main frame publishes (Service<CPreferences>()), found
// again at each call: without it a get answers false or an empty path and a
// put changes nothing. Each member runs in the automation method frame
// (logged on "KOVA", exceptions caught). User-interface thread only.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia {

class CPreferences;
enum class PrefInt : uint16_t;

class CPreferencesAutomation : public CDispatchObject
{
public:
    CPreferencesAutomation() = default;

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPreferences"; }

    bool GetSwitch(const char* member, PrefInt slot);
    void SetSwitch(const char* member, PrefInt slot, int32_t value);
    // The low byte of `value`, widened.
    void SetByteSwitch(const char* member, PrefInt slot, int32_t value);
    bool GetEnableCGUndo();
    void SetEnableCGUndo(int32_t value);
    bool GetPreviewMode();
    QString GetDefaultPath(const QString& kind);
    void SetDefaultPath(const QString& kind, const QString& folder);
};

} // namespace orvia
