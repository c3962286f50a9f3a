#pragma once

// The dialogs through which the main frame holds a sequence for the
// operator (the key pause) and the outputs' video capture tool window,
// installed with the editor's windows on the main window and removed with
// them.

#include <functional>

class QWidget;

namespace orvia {
class IFrameBufferManager;
}

namespace orvia::app {

// `managers` answers the outputs' manager (null without a document).
void InstallOperatorDialogs(QWidget* parent, std::function<IFrameBufferManager*()> managers);
void RemoveOperatorDialogs();

} // namespace orvia::app
