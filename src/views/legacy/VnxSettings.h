#pragma once

// The legacy exchange's own settings: "Skip Warnings" (section
// "VNXFNTSaveOptions", "SkipWarnings"), which silences the export's
// warnings, and the legacy vertical offset ("VnxYOffset" in section
// "VnxTrans", 0 unless set: the export then takes 20, or 33 on a page of
// more than 486 lines).

#include <cstdint>

namespace orvia::legacy {

bool IgnoreVnxFontErrors();
void SaveWarningPref(bool skip);
int32_t VnxYOffset();

} // namespace orvia::legacy
