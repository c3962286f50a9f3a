#include "render/MissingImageList.h"

#include "core/strings/StringConversions.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "render/TextureNames.h"

CMissingImageList& CMissingImageList::Instance()
{
    static CMissingImageList* const list = new CMissingImageList();
    return *list;
}

void CMissingImageList::Update(const QString& name, bool found)
{
    // A texture its owner fills has no file that could be missing.
    if (IsOwnerFilledTextureName(name))
        return;
    std::lock_guard<std::mutex> lock(m_namesLock);
    if (found)
        m_names.removeAll(name);
    else if (!m_names.contains(name))
        m_names.append(name);
}

void CMissingImageList::Clear()
{
    std::lock_guard<std::mutex> lock(m_namesLock);
    m_names.clear();
}

bool CMissingImageList::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_namesLock);
    return m_names.isEmpty();
}

QStringList CMissingImageList::Names() const
{
    std::lock_guard<std::mutex> lock(m_namesLock);
    return m_names;
}

QString CMissingImageList::ReportText(const QString& fileName) const
{
    const QStringList names = Names();
    QString list;
    for (const QString& name : names)
        list += name + QLatin1Char('\n');
    // The count is the number of line breaks in the list: one a name.
    return QStringLiteral("The following %1 images for \"%2\" could not be located:\n\n%3")
        .arg(list.count(QLatin1Char('\n')))
        .arg(fileName, list);
}

bool CMissingImageList::Report(const QString& fileName, orvia::PromptService* prompts) const
{
    if (IsEmpty())
        return false;
    orvia::PromptRequest request;
    request.text = ReportText(fileName);
    request.icon = orvia::PromptIcon::Warning;
    request.buttons = orvia::PromptButtons::OK;
    request.defaultAnswer = orvia::IDOK;
    (prompts ? *prompts : orvia::PromptService::Instance()).Prompt(request);
    return true;
}

bool CMissingImageList::Report(const std::string& fileName, orvia::PromptService* prompts) const
{
    return Report(AnsiToWide(fileName), prompts);
}
