#include "ui/controls/WideDialogText.h"

#include "platform/prompt/PromptService.h"

#include <QLineEdit>

namespace orvia::ui {

bool DDV_MaxCharsWide(bool saving, const QString& text, int maximum, QLineEdit* edit)
{
    if (saving && text.size() > maximum) {
        PromptRequest request;
        request.text = QString::asprintf(kTextTooLongFormat, maximum);
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return false;
    }
    if (edit)
        edit->setMaxLength(maximum);
    return true;
}

} // namespace orvia::ui
