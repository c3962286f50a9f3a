#include "render/MissingImageList.h"

#include "core/strings/StringConversions.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "render/TextureNames.h"

CMissingImageList* CMissingImageList::MakeProcessDefault()
{
    return new CMissingImageList();
}

void CMissingImageList::Update(const QString& name, bool found)
{
    // A texture its owner fills has no file that could be missing.
    if (IsOwnerFilledTextureName(name))
        return;
    m_names.With([&](QStringList& names) {
        if (found)
            names.removeAll(name);
        else if (!names.contains(name))
            names.append(name);
    });
}

void CMissingImageList::Clear()
{
    m_names.Set({});
}

bool CMissingImageList::IsEmpty() const
{
    return m_names.With([](const QStringList& names) { return names.isEmpty(); });
}

QStringList CMissingImageList::Names() const
{
    return m_names.Get();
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
    (prompts ? *prompts : orvia::ServiceOrDefault<orvia::PromptService>()).Prompt(request);
    return true;
}

bool CMissingImageList::Report(const std::string& fileName, orvia::PromptService* prompts) const
{
    return Report(AnsiToWide(fileName), prompts);
}
