#include "assetdb/DataSourceWritable.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <QFile>
#include <QFileInfo>

namespace orvia::assetdb {

namespace {

const QString kWritableServerMark = QStringLiteral("::");
const QString kJournalSuffix = QStringLiteral("-journal");
constexpr QFileDevice::Permissions kWritableOwner = QFileDevice::WriteOwner | QFileDevice::WriteUser;

bool IsReadOnlyFile(const QString& path)
{
    // The owner's write permission is the file's read-only mark (whoever
    // runs the program: the file's owner may be another user).
    const QFileInfo info(path);
    return info.isFile() && !info.permission(QFileDevice::WriteOwner);
}

bool MakeWritable(const QString& path)
{
    return QFile::setPermissions(path, QFile::permissions(path) | kWritableOwner) && !IsReadOnlyFile(path);
}

int32_t AskWritable(const WritableAsk& ask, const PromptRequest& request)
{
    return ask ? ask(request) : orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void ShowWritableFailure(const WritableAsk& ask, const QString& text)
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    AskWritable(ask, request);
}

} // namespace

bool CheckDataSourceWritable(const QString& location, const WritableAsk& ask)
{
    if (location.contains(kWritableServerMark))
        return true;
    if (IsReadOnlyFile(location)) {
        PromptRequest question;
        question.text = QStringLiteral("Data source cannot be read-only!\nMake %1 writable?").arg(location);
        question.caption = QStringLiteral("Read-only DSN!");
        question.buttons = PromptButtons::OKCancel;
        question.icon = PromptIcon::Question;
        question.defaultAnswer = IDCANCEL;
        if (AskWritable(ask, question) != IDOK)
            return false;
        if (!MakeWritable(location)) {
            CLogger::Instance().Log(7, "Browser", "\"%s\" could not be made writable", qPrintable(location));
            ShowWritableFailure(ask, QStringLiteral("Cannot make writable!"));
            return false;
        }
    }
    const QString journal = location + kJournalSuffix;
    if (IsReadOnlyFile(journal) && !MakeWritable(journal)) {
        ShowWritableFailure(ask, QStringLiteral("Cannot make locking file writable!"));
        return false;
    }
    return true;
}

} // namespace orvia::assetdb
