#pragma once

// ILegacyMessageTranslator: the translator of messages of the legacy
// character-generator format. It reads a legacy message text into the
// active canvas view (which the root object has just cleared), taking the
// message's fonts from a font folder; the legacy message and font formats
// are its own. The root object's ReadVaranox calls it; without one installed
// that member reads nothing and answers FALSE.
//
// Implemented by: src/app/LegacyMessageTranslatorAdapter.h over the legacy
// message reader (src/views/legacy/), installed at start-up
//
// Every call comes on the user-interface thread.

#include <QString>

#include <cstdint>

namespace orvia::automation {

class IActiveCanvasView;

class ILegacyMessageTranslator
{
public:
    virtual ~ILegacyMessageTranslator() = default;
    // The legacy message `message` read into `view`, its fonts looked up in
    // `fontFolder` (empty: the translator's own). A read that fails reports
    // nothing to the caller.
    virtual void ReadMessage(IActiveCanvasView& view, const QString& message, const QString& fontFolder) = 0;
    // The program's "Skip Warnings" choice, which the translator's own
    // warnings follow (its exported SaveWarningPref).
    virtual void SaveWarningPref(int32_t skip) { (void)skip; }
};

} // namespace orvia::automation
