#include "ui/CanvasToggleButtons.h"

#include "document/commands/CommandIds.h"
#include "ui/ToolBarImages.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QSize>

namespace orvia::ui {

namespace {

constexpr int kToggleButtonsFramesShownImage = 15;
constexpr int kToggleButtonsFramesHiddenImage = 17;
const char* const kToggleButtonsImageIndex = "imageIndex";

} // namespace

bool IsCanvasToggleButton(uint32_t command)
{
    return command == orvia::cmd::ID_TOGGLE_CANVAS_BACKGROUND || command == orvia::cmd::ID_TOGGLE_WINDOW_FRAMES;
}

void UpdateCanvasToggleButton(QAction& button, CMfcglView* view, const QSize& imageSize)
{
    const uint32_t command = button.data().toUInt();
    if (command == orvia::cmd::ID_TOGGLE_CANVAS_BACKGROUND) {
        button.setCheckable(true);
        button.setChecked(view && view->ViewBackground().IsShown());
        return;
    }
    if (command != orvia::cmd::ID_TOGGLE_WINDOW_FRAMES)
        return;
    const bool shown = CMfcglView::AreTextFramesShown();
    const int image = shown ? kToggleButtonsFramesShownImage : kToggleButtonsFramesHiddenImage;
    if (button.property(kToggleButtonsImageIndex).toInt() == image)
        return;
    button.setIcon(shown ? ToolBarImage(command, button.text(), imageSize)
                         : ToolBarImageOn(command, button.text(), imageSize));
    button.setProperty(kToggleButtonsImageIndex, image);
}

} // namespace orvia::ui
