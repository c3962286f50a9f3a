// The root object's records and saves of the canvas: Record and AltRecord
// (the canvas as its numbered message, or under its alternate name),
// CtrlRecord (what a file type names: the template data, the text of the
// active text window, or the record dialog), SaveAs (to a path) and
// SaveAsRange (a frame range of the current scene to a path).

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orvia::automation {

namespace {

// What CtrlRecord's file type names once it is lower-cased and its blanks
// are gone; tested in this order ("currentrow" only as the whole text).
enum class RecordTarget
{
    TemplateData,
    Dialog,
    AllText,
    FromCursor,
    CurrentRow,
};

constexpr int32_t kTextAll = 0;
constexpr int32_t kTextFromCursor = 1;
constexpr int32_t kTextCurrentRow = 2;
constexpr int32_t kNoRange = -1;

RecordTarget TargetOf(const QString& fileType)
{
    QString text = fileType.toLower();
    text.remove(u' ');
    if (text.contains(QLatin1String("templatedata")))
        return RecordTarget::TemplateData;
    if (text.contains(QLatin1String("scenetree")))
        return RecordTarget::Dialog;
    if (text.contains(QLatin1String("alltext")))
        return RecordTarget::AllText;
    if (text.contains(QLatin1String("cursor")))
        return RecordTarget::FromCursor;
    if (text == QLatin1String("currentrow"))
        return RecordTarget::CurrentRow;
    return RecordTarget::Dialog;
}

Variant DereferencedOrEmpty(const Variant& value)
{
    Variant target;
    return Succeeded(value.CopyDeref(&target)) ? target : Variant();
}

// A frame bound of SaveAsRange: a 16- or 32-bit integer that is not negative.
std::optional<int32_t> FrameBound(const Variant& argument)
{
    const Variant value = DereferencedOrEmpty(argument);
    if (value.Type() != VT_I2 && value.Type() != VT_I4)
        return std::nullopt;
    const int64_t frame = value.Int64();
    return frame < 0 ? std::nullopt : std::optional<int32_t>(static_cast<int32_t>(frame));
}

QString RecordingLogText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

// The canvas saved to a text path with the record range first to end.
void SaveTo(const Variant& pathAndFile, int32_t first, int32_t end)
{
    const Variant path = DereferencedOrEmpty(pathAndFile);
    IRootObjectHost* host = RootObjectHost();
    if (path.Type() != VT_BSTR || !host)
        return;
    // A failed save reports nothing to the caller (the document shows it).
    host->SaveCanvas(path.String(), first, end);
}

} // namespace

void COrviaObject::Record()
{
    RunMember(this, "COrviaObject::Record", EntryLine("COrviaObject::Record", this), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->RecordMessage(0);
    });
}

void COrviaObject::AltRecord()
{
    RunMember(this, "COrviaObject::AltRecord", EntryLine("COrviaObject::AltRecord", this), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->RecordMessage(IRootObjectHost::kRecordAlternate);
    });
}

bool COrviaObject::CtrlRecord(const Variant& fileType, const Variant& options)
{
    return RunMember(this, "COrviaObject::CtrlRecord",
                     EntryLine("COrviaObject::CtrlRecord", this,
                               QStringLiteral(",varFileType=\"") + RecordingLogText(fileType) + QStringLiteral("\",varOptions=\"")
                                   + RecordingLogText(options) + QStringLiteral("\"")),
                     [&] {
                         IRootObjectHost* host = RootObjectHost();
                         if (!host || !host->SetRecordPathToMessage())
                             return false;
                         // The type as it was passed: a reference to a text opens the dialog.
                         const RecordTarget target =
                             fileType.Type() == VT_BSTR ? TargetOf(fileType.String()) : RecordTarget::Dialog;
                         switch (target) {
                         case RecordTarget::TemplateData: return host->RecordTemplateData();
                         case RecordTarget::AllText: return host->RecordTextSelection(kTextAll);
                         case RecordTarget::FromCursor: return host->RecordTextSelection(kTextFromCursor);
                         case RecordTarget::CurrentRow: return host->RecordTextSelection(kTextCurrentRow);
                         case RecordTarget::Dialog: break;
                         }
                         return host->ShowRecordDialog();
                     });
}

void COrviaObject::SaveAs(const Variant& pathAndFile)
{
    RunMember(this, "COrviaObject::SaveAs",
              EntryLine("COrviaObject::SaveAs", this,
                        QStringLiteral(",varPathAndFile=\"") + RecordingLogText(pathAndFile) + QStringLiteral("\"")),
              [&] { SaveTo(pathAndFile, kNoRange, kNoRange); });
}

void COrviaObject::SaveAsRange(const Variant& pathAndFile, const Variant& start, const Variant& end)
{
    RunMember(this, "COrviaObject::SaveAs",
              EntryLine("COrviaObject::SaveAs", this,
                        QStringLiteral(",varPathAndFile=\"") + RecordingLogText(pathAndFile) + QStringLiteral("\",vStart=\"")
                            + RecordingLogText(start) + QStringLiteral("\",vEnd=\"") + RecordingLogText(end) + QStringLiteral("\"")),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  int32_t last = 0;
                  if (!host || !host->CurrentSceneEndFrame(&last) || DereferencedOrEmpty(pathAndFile).Type() != VT_BSTR)
                      return;
                  int32_t first = 0;
                  if (const std::optional<int32_t> from = FrameBound(start))
                      first = std::min(*from, last);
                  if (const std::optional<int32_t> to = FrameBound(end))
                      last = std::min(std::max(*to, first), last);
                  SaveTo(pathAndFile, first, last + 1);
              });
}

} // namespace orvia::automation
