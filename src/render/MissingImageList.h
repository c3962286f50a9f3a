#pragma once

// CMissingImageList: the process-wide list of image files that could not be
// located while a message or model was read, shown to the operator
// afterwards. The texture pool adds a name when a file it was asked for does
// not exist; loaders clear the list before they read and report it after.
//
// Names keep the order in which they were first missed; a name is listed once
// (names compare exactly). All members are thread-safe.

#include "platform/services/ServiceSlot.h"
#include "platform/threads/Guarded.h"

#include <QString>
#include <QStringList>

#include <string>

namespace orvia {
class PromptService;
}

class CMissingImageList
{
public:
    // The process's list when none is installed (ServiceOrDefault<CMissingImageList>()).
    static CMissingImageList* MakeProcessDefault();

    CMissingImageList() = default;
    CMissingImageList(const CMissingImageList&) = delete;
    CMissingImageList& operator=(const CMissingImageList&) = delete;

    // Not found: adds the name unless it is listed; found: removes it.
    void Update(const QString& name, bool found);
    void Clear();
    bool IsEmpty() const;
    QStringList Names() const;

    // When the list is not empty, shows the warning "The following %d images
    // for "%ls" could not be located:" followed by two line breaks and the
    // names, one a line, through the prompt service (`prompts`, null: the
    // process's). Answers whether anything was shown.
    bool Report(const QString& fileName, orvia::PromptService* prompts = nullptr) const;
    // The same with a narrow (Windows-1252) file name.
    bool Report(const std::string& fileName, orvia::PromptService* prompts = nullptr) const;

    // The text Report shows.
    QString ReportText(const QString& fileName) const;

private:
    orvia::Guarded<QStringList> m_names;
};
