#pragma once

// CNumericEntryRunner: the numeric entry box (CNumericEntryDlg) as the canvas
// view asks for a number (views::INumericEntry). Installed at start-up.
// User-interface thread only.

#include "views/ports/NumericEntry.h"

namespace orvia::ui {

class CNumericEntryRunner : public views::INumericEntry
{
public:
    bool AskNumber(QWidget* owner, const QString& title, int32_t minimum, int32_t maximum, int32_t& value) override;
};

} // namespace orvia::ui
