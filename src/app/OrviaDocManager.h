#pragma once

// COrviaDocManager: the application's file dialog for the File Open
// command. It offers the message files first, then the import kinds (FBX
// scenes, node files) and every file; it opens in the folder chosen last,
// at first the message folder, and remembers the folder of every file
// chosen. The dialog is our own (the same on every desktop); it is not
// shown while prompts are suppressed or the program runs headless.
// User-interface thread only.

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

class COrviaDocManager
{
public:
    COrviaDocManager() = default;

    // The window the dialog belongs to (null: none).
    void SetParent(QWidget* parent) { m_parent = parent; }
    // The open dialog with `title`: the chosen file, empty when cancelled.
    QString PromptOpenFileName(const QString& title);
    // The open dialog's name filters, in the order it lists them.
    static QStringList OpenFilters();
    // The folder the next open dialog starts in (empty: the message folder).
    const QString& GetRememberedFolder() const { return m_folder; }

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true accepts the file it then has selected.
    void SetAnswer(std::function<bool(QFileDialog&)> answer) { m_answer = std::move(answer); }

private:
    QWidget* m_parent = nullptr;
    QString m_folder;
    std::function<bool(QFileDialog&)> m_answer;
};
