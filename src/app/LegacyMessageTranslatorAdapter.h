#pragma once

// CLegacyMessageTranslatorAdapter: the root object's ReadVaranox reaches the
// legacy message reader through it (automation::ILegacyMessageTranslator):
// the message file is read into the active canvas view with its fonts
// looked up in the font folder (empty: the font set's own), and the "Skip
// Warnings" choice goes to the legacy exchange's setting. A message that
// cannot be read is logged on "Plugin"; the canvas stays as it was.

#include "automation/ports/LegacyMessageTranslator.h"

namespace orvia {

class CLegacyMessageTranslatorAdapter : public automation::ILegacyMessageTranslator
{
public:
    void ReadMessage(automation::IActiveCanvasView& view, const QString& message, const QString& fontFolder) override;
    void SaveWarningPref(int32_t skip) override;
};

} // namespace orvia
