#pragma once

// What the data-source dialogs ask of the operator besides their own
// fields: questions and messages (the prompt service), an existing browser
// database file (the open-file dialog, which refuses a file that is no
// browser database), a folder, and the modal run of a dialog. Each may be
// given by the caller (tests); an empty one takes the program's own.

#include "platform/prompt/PromptRequest.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace orvia::assetbrowser {

struct DataSourceDialogHooks
{
    std::function<int32_t(const PromptRequest&)> ask;
    // An existing browser database file; empty when cancelled.
    std::function<QString(QWidget* parent)> chooseDatabaseFile;
    // A folder; none when cancelled (an empty folder is a choice).
    std::function<std::optional<QString>(QWidget* parent)> chooseFolder;
    // Runs a dialog modally; its result.
    std::function<int(QDialog& dialog)> run;

    int32_t Ask(const PromptRequest& request) const;
    // A plain message box with `text` (a warning when `warning`).
    void Show(const QString& text, bool warning = false, const QString& caption = QString()) const;
    QString ChooseDatabaseFile(QWidget* parent) const;
    std::optional<QString> ChooseFolder(QWidget* parent) const;
    int Run(QDialog& dialog) const;
};

// Why the file chooser refuses `path`: "Invalid file type" for an
// extension other than ".db" (any case), "Invalid Orvia Database" for a
// file that is no browser database; empty when it is taken.
QString DatabaseFileRefusal(const QString& path);

} // namespace orvia::assetbrowser
