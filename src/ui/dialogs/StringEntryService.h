#pragma once

// CStringEntryService: the general one-line entry (orvia::IStringEntryDialog)
// as a CStringEntryDlg made for each question over the main window and run
// modally. The application installs it with the main window.

#include "scene/ports/StringEntryDialog.h"

#include <QPointer>
#include <QWidget>

class CStringEntryService : public orvia::IStringEntryDialog
{
public:
    explicit CStringEntryService(QWidget* parent) : m_parent(parent) {}

    bool Ask(const QString& prompt, int maxLength, QString* text) override;

private:
    QPointer<QWidget> m_parent;
};
