// The canvas view's "Enter Scaling Increment": the step by which the text
// windows' squeeze and expand commands scale a row or word.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "views/ports/NumericEntry.h"

namespace {

constexpr int32_t kScalingIncrementLeast = 0;
constexpr int32_t kScalingIncrementMost = 100;

} // namespace

void CMfcglViewCommands::OnScalingIncrement(CMfcglView& view)
{
    orvia::views::INumericEntry* entry = orvia::Service<orvia::views::INumericEntry>();
    if (!entry)
        return;
    int32_t increment = CPelmar2dCGWnd::M_iScaleIncrement.load();
    if (!entry->AskNumber(&view, QStringLiteral("Enter Scaling Increment"), kScalingIncrementLeast,
                          kScalingIncrementMost, increment))
        return;
    CPelmar2dCGWnd::M_iScaleIncrement.store(increment);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.ScalingIncrement %1").arg(increment));
}
