// The root object's opening of files: Open (a path, or the Open dialog for
// none) and FileSelect (the user picks a file: a filter made from a text
// such as "Images (*.bmp; *.png)" and a starting folder from the options),
// and CloseWindow, which closes a child window by its title.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/BrowserDatabase.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/dispatch/DispatchException.h"

#include <vector>

namespace orvia::automation {

namespace {

constexpr uint16_t kErrFileNotFound = 0xA104;
const QString kNotFound = QStringLiteral("File specified in Orvia.Open was not found");
// Asset links are looked up in the asset browser's database.
const QString kAssetLinkPrefix = QStringLiteral("GUID://");
const QString kFolderOption = QStringLiteral("folder=");
const QString kAllFilesText = QStringLiteral("All Files (*.*)");
const QString kAllFilesPattern = QStringLiteral("*.*");
const QString kSelectTitle = QStringLiteral("Select File");

// A boolean argument: missing or empty is false; any other value converts
// (a value that does not is the conversion error).
bool BooleanArgument(const Variant& argument)
{
    Variant value;
    HRESULT hr = argument.CopyDeref(&value);
    if (Succeeded(hr) && (value.Type() == VT_EMPTY || value.IsMissing()))
        return false;
    VARIANT_BOOL converted = 0;
    if (Succeeded(hr))
        hr = value.ChangeTypeToBool(&converted);
    if (Failed(hr))
        throw CDispatchException(hr, QString());
    return converted != 0;
}

// The starting folder the options name ("folder=<path>", in small letters;
// the last such option wins); empty for none.
QString FolderOption(const Variant& options)
{
    Variant value;
    std::vector<QString> texts;
    if (Succeeded(options.CopyDeref(&value))) {
        if (value.Type() == VT_BSTR)
            texts.push_back(value.String());
        else if (Failed(VariantToStringArray(value, &texts, -1)))
            texts.clear();
    }
    QString folder;
    for (const QString& text : texts) {
        const QString option = text.toLower();
        const qsizetype at = option.indexOf(kFolderOption);
        if (at >= 0)
            folder = option.mid(at + kFolderOption.size());
    }
    return folder;
}

// The filter entry of a filter argument: a text offers itself with the
// pattern between its parentheses (blanks removed), a text without both
// offers none, any other value all files. A ")" before the "(" is an
// invalid argument.
void ChooseFilter(const Variant& filter, FileChoice* choice)
{
    Variant value;
    if (Failed(filter.CopyDeref(&value)) || value.Type() != VT_BSTR) {
        choice->filterText = kAllFilesText;
        choice->pattern = kAllFilesPattern;
        return;
    }
    const QString text = value.String();
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < 0)
        return;
    if (close < open)
        throw CDispatchException(E_INVALIDARG, QString());
    choice->filterText = text;
    choice->pattern = text.mid(open + 1, close - open - 1).remove(u' ');
}

} // namespace

void COrviaObject::Open(const QString& path, const Variant& openAs)
{
    RunMember(this, "COrviaObject::Open",
              EntryLine("COrviaObject::Open", this, QStringLiteral(",path=\"%1\"").arg(path)), [&] {
                  const bool as = BooleanArgument(openAs);
                  IRootObjectHost* host = RootObjectHost();
                  if (!host)
                      return;
                  if (path.isEmpty()) {
                      host->PromptAndOpenFile();
                      return;
                  }
                  // An asset link opens the file its browser record names.
                  QString file = path;
                  if (path.startsWith(kAssetLinkPrefix, Qt::CaseInsensitive)) {
                      IBrowserDatabase* database = BrowserDatabase();
                      if (!database || !database->ResolveAssetLink(path, &file))
                          ThrowMacroError(kErrFileNotFound, kNotFound);
                  }
                  if (!host->OpenFile(file, as))
                      ThrowMacroError(kErrFileNotFound, kNotFound);
              });
}

void COrviaObject::CloseWindow(const QString& caption)
{
    RunMember(this, "COrviaObject::CloseWindowViaDispatch",
              EntryLine("COrviaObject::CloseWindowViaDispatch", this,
                        QStringLiteral(",windowCaption=\"%1\"").arg(caption)),
              [&] {
                  if (IRootObjectHost* host = RootObjectHost())
                      host->CloseChildWindow(caption);
              });
}

QString COrviaObject::FileSelect(const Variant& filter, const Variant& options)
{
    return RunMember(this, "COrviaObject::FileSelect", EntryLine("COrviaObject::FileSelect", this), [&] {
        FileChoice choice;
        choice.title = kSelectTitle;
        choice.folder = FolderOption(options);
        ChooseFilter(filter, &choice);
        IRootObjectHost* host = RootObjectHost();
        return host ? host->ChooseFile(choice) : QString();
    });
}

} // namespace orvia::automation
