#include "ui/dialogs/TimelineDialogsRunner.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ModifyAnimLengthDlg.h"
#include "ui/dialogs/TransitionOptionsDlg.h"
#include "ui/dialogs/TransitionPickDlg.h"

#include <QApplication>

namespace orvia::ui {

bool CTimelineDialogsRunner::ModifyAnimationLength()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    const CCurrentTime* time = Service<CCurrentTime>();
    const float rate = time ? time->GetFramesPerSecond() : CCurrentTime::kDefaultFramesPerSecond;
    CModifyAnimLengthDlg dialog(document ? document->GetCurrentScene() : nullptr, rate, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void CTimelineDialogsRunner::PickTransition(CSceneGraph& scene, QPoint at)
{
    TransitionPickDlg dialog(&scene, at, QApplication::activeWindow());
    dialog.exec();
}

void CTimelineDialogsRunner::TransitionOptions(CSceneGraph& /*scene*/)
{
    // One fallback for the whole program, whichever scene asks.
    TransitionOptionsDlg dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace orvia::ui
