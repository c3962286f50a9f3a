#include "playlist/objects/PlayListDocObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "platform/log/Logger.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/objects/PlayListData.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlayListView.h"

namespace orvia::playlist {

namespace {

using automation::EntryLine;
using automation::RunMember;

constexpr uint32_t kNoAirOrTake = 0xFFFF;
constexpr int kAirLineShift = 16;
constexpr int32_t kCueMarkOff = -2;
constexpr int32_t kNoLine = -1;
constexpr std::size_t kAddTextCount = 9;

QString Quoted(const char* name, const QString& value)
{
    return QStringLiteral(",%1=\"%2\"").arg(QLatin1String(name), value);
}

void AddDocMethod(CDispatchMap& map, const char* name, std::vector<VARTYPE> parameters, VARTYPE result,
                  std::function<Variant(CPlayListDocObject&, DispatchCall&)> body)
{
    automation::AddMethod<CPlayListDocObject>(map, name, std::move(parameters), result, std::move(body));
}

CDispatchMap MakePlayListDocMap()
{
    using Doc = CPlayListDocObject;
    CDispatchMap map;
    AddDocMethod(map, "Play", {VT_BOOL}, VT_EMPTY, [](Doc& doc, DispatchCall& call) {
        doc.Play(call.Bool(0));
        return Variant();
    });
    AddDocMethod(map, "Stop", {}, VT_EMPTY, [](Doc& doc, DispatchCall&) {
        doc.Stop();
        return Variant();
    });
    const auto step = [](Doc& doc, DispatchCall& call) {
        doc.Step(call.Bool(0));
        return Variant();
    };
    AddDocMethod(map, "Step", {VT_BOOL}, VT_EMPTY, step);
    AddDocMethod(map, "GetItem", {VT_I4}, VT_DISPATCH, [](Doc& doc, DispatchCall& call) {
        return DispatchValue(doc.GetItem(call.Long(0)));
    });
    AddDocMethod(map, "Delete", {VT_I4}, VT_EMPTY, [](Doc& doc, DispatchCall& call) {
        doc.Delete(call.Long(0));
        return Variant();
    });
    AddDocMethod(map, "DeleteAll", {}, VT_EMPTY, [](Doc& doc, DispatchCall&) {
        doc.DeleteAll();
        return Variant();
    });
    AddDocMethod(map, "Save", {VT_BSTR}, VT_EMPTY, [](Doc& doc, DispatchCall& call) {
        doc.Save(call.Text(0));
        return Variant();
    });
    std::vector<VARTYPE> addParameters(kAddTextCount, VT_BSTR);
    addParameters.push_back(VT_VARIANT);
    addParameters.push_back(VT_VARIANT);
    AddDocMethod(map, "Add", addParameters, VT_I4, [](Doc& doc, DispatchCall& call) {
        std::vector<QString> texts;
        for (std::size_t i = 0; i < kAddTextCount; ++i)
            texts.push_back(call.Text(i));
        return Variant::FromI4(doc.Add(texts, call.Arg(kAddTextCount), call.Arg(kAddTextCount + 1)));
    });
    AddDocMethod(map, "AddWithParam", {VT_BSTR, VT_VARIANT, VT_VARIANT}, VT_I4, [](Doc& doc, DispatchCall& call) {
        return Variant::FromI4(doc.AddWithParam(call.Text(0), call.Arg(1), call.Arg(2)));
    });
    automation::AddReadOnly<Doc>(map, "Count", VT_I4, [](Doc& doc) { return Variant::FromI4(doc.Count()); });
    automation::AddProperty<Doc>(
        map, "Caption", VT_BSTR, [](Doc& doc) { return Variant::FromString(doc.Caption()); },
        [](Doc& doc, const Variant& value) { doc.SetCaption(value.String()); });
    AddDocMethod(map, "AddField", {VT_BSTR, VT_BSTR, VT_BOOL, VT_BOOL, VT_VARIANT}, VT_I4,
                 [](Doc& doc, DispatchCall& call) {
                     return Variant::FromI4(
                         doc.AddField(call.Text(0), call.Text(1), call.Bool(2), call.Bool(3), call.Arg(4)));
                 });
    automation::AddProperty<Doc>(
        map, "MessageFolder", VT_BSTR, [](Doc& doc) { return Variant::FromString(doc.MessageFolder()); },
        [](Doc& doc, const Variant& value) { doc.SetMessageFolder(value.String()); });
    AddDocMethod(map, "Flash", {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](Doc& doc, DispatchCall& call) {
        doc.Flash(call.Long(0), call.Long(1), call.Long(2), call.Long(3), call.Long(4));
        return Variant();
    });
    automation::AddProperty<Doc>(
        map, "PreviewLine", VT_I4, [](Doc& doc) { return Variant::FromI4(doc.PreviewLine()); },
        [](Doc& doc, const Variant& value) { doc.SetPreviewLine(static_cast<int32_t>(value.Int64())); });
    automation::AddProperty<Doc>(
        map, "AirLine", VT_I4, [](Doc& doc) { return Variant::FromI4(doc.AirLine()); },
        [](Doc& doc, const Variant& value) { doc.SetAirLine(static_cast<int32_t>(value.Int64())); });
    AddDocMethod(map, "Take", {VT_BOOL}, VT_EMPTY, step);
    AddDocMethod(map, "ReleaseWaitForKey", {}, VT_BOOL, [](Doc& doc, DispatchCall&) {
        return Variant::FromBool(doc.ReleaseWaitForKey());
    });
    automation::AddReadOnly<Doc>(map, "TakeState", VT_I4, [](Doc& doc) { return Variant::FromI4(doc.TakeState()); });
    return map;
}

} // namespace

const CDispatchMap& CPlayListDocObject::Map()
{
    static const CDispatchMap map = MakePlayListDocMap();
    return map;
}

CPlayListDialog* CPlayListDocObject::Panel() const
{
    CPlayListView* view = m_document ? m_document->GetView() : nullptr;
    return view && view->IsInitialised() ? view->Panel() : nullptr;
}

CPlayListCtrl* CPlayListDocObject::Grid() const
{
    CPlayListDialog* panel = Panel();
    return panel ? panel->Grid() : nullptr;
}

void CPlayListDocObject::Repaint() const
{
    if (CPlayListCtrl* grid = Grid())
        grid->viewport()->repaint();
}

uint32_t CPlayListDocObject::ColourOf(const Variant& value, uint32_t fallback)
{
    int32_t number = 0;
    if (value.Type() == VT_EMPTY || value.IsMissing() || Failed(value.ChangeTypeToI4(&number)))
        return fallback;
    return static_cast<uint32_t>(number);
}

int32_t CPlayListDocObject::RepaintMode(const Variant& repaint)
{
    if (repaint.Type() == VT_EMPTY || repaint.Type() == VT_ERROR)
        return 0;
    int32_t number = 0;
    if (Failed(repaint.ChangeTypeToI4(&number)))
        return 0;
    if (number == 0)
        return 2;
    return number > 0 ? 1 : 0;
}

void CPlayListDocObject::Play(bool relative)
{
    RunMember(this, "CPlayListDoc::Play",
              EntryLine("CPlayListDoc::Play", this, QStringLiteral(",bUseRelativeTimecode=%1").arg(relative ? 1 : 0)),
              [this] {
                  if (CPlayListDialog* panel = Panel())
                      panel->OnPlay();
              });
}

void CPlayListDocObject::Stop()
{
    RunMember(this, "CPlayListDoc::Stop", EntryLine("CPlayListDoc::Stop", this), [this] {
        if (CPlayListDialog* panel = Panel())
            panel->OnStop();
    });
}

void CPlayListDocObject::Step(bool relative)
{
    RunMember(this, "CPlayListDoc::Step",
              EntryLine("CPlayListDoc::Step", this, QStringLiteral(",bUseRelativeTimecode=%1").arg(relative ? 1 : 0)),
              [this] {
                  if (CPlayListDialog* panel = Panel())
                      panel->OnTake();
              });
}

CDispatchObject* CPlayListDocObject::GetItem(int32_t index)
{
    return RunMember(this, "CPlayListDoc::GetItem",
                     EntryLine("CPlayListDoc::GetItem", this, QStringLiteral(",index=%1").arg(index)),
                     [&]() -> CDispatchObject* {
                         CPlayListCtrl* grid = Grid();
                         if (!grid || static_cast<uint32_t>(index) >= static_cast<uint32_t>(kMaxLines))
                             return nullptr;
                         const CPlayListLine* line = grid->Body().Line(index);
                         return line ? new CPlayListData(*line) : nullptr;
                     });
}

void CPlayListDocObject::Delete(int32_t index)
{
    RunMember(this, "CPlayListDoc::DeleteItem",
              EntryLine("CPlayListDoc::DeleteItem", this, QStringLiteral(",index=%1").arg(index)), [&] {
                  CPlayListDialog* panel = Panel();
                  if (!panel || index < 0 || index >= kMaxLines)
                      return;
                  panel->SetModifyLock();
                  if (panel->CanModifyLine(1, index))
                      panel->Grid()->DeleteLineForAutomation(index);
                  panel->ClearModifyLock();
              });
}

void CPlayListDocObject::DeleteAll()
{
    RunMember(this, "CPlayListDoc::DeleteAll", EntryLine("CPlayListDoc::DeleteAll", this), [this] {
        CPlayListDialog* panel = Panel();
        if (!panel)
            return;
        panel->SetModifyLock();
        if (panel->CanModifyLine(1, kNoLine))
            panel->Grid()->ResetAllLines();
        panel->ClearModifyLock();
    });
}

void CPlayListDocObject::Save(const QString& path)
{
    RunMember(this, "CPlayListDoc::SavePlayList",
              EntryLine("CPlayListDoc::SavePlayList", this, Quoted("pPathAndFile", path)), [&] {
                  if (!m_document || path.isEmpty())
                      return;
                  QString error;
                  if (!m_document->OnSaveDocument(path, &error))
                      CLogger::Instance().Log(7, "Playlist", "Cannot save %s: %s", path.toUtf8().constData(),
                                              error.toUtf8().constData());
              });
}

int32_t CPlayListDocObject::CountFilled() const
{
    CPlayListCtrl* grid = Grid();
    if (!grid)
        return 0;
    int32_t count = 0;
    for (int32_t row = 0; row < grid->Body().LineCount() && row < kMaxLines; ++row)
        count += grid->Body().Line(row)->IsFilled() ? 1 : 0;
    return count;
}

int32_t CPlayListDocObject::Count()
{
    return RunMember(this, "CPlayListDoc::GetCount", EntryLine("CPlayListDoc::GetCount", this),
                     [this] { return CountFilled(); });
}

QString CPlayListDocObject::Caption()
{
    return RunMember(this, "CPlayListDoc::GetWindowCaption", EntryLine("CPlayListDoc::GetWindowCaption", this),
                     [this] { return m_document ? m_document->GetTitle() : QString(); });
}

void CPlayListDocObject::SetCaption(const QString& caption)
{
    RunMember(this, "CPlayListDoc::SetWindowCaption",
              EntryLine("CPlayListDoc::SetWindowCaption", this, Quoted("caption", caption)), [&] {
                  if (m_document)
                      m_document->SetTitle(caption);
              });
}

QString CPlayListDocObject::MessageFolder()
{
    return RunMember(this, "CPlayListDoc::GetMessageFolder", EntryLine("CPlayListDoc::GetMessageFolder", this),
                     [this] { return m_document ? m_document->MessageFolder() : QString(); });
}

void CPlayListDocObject::SetMessageFolder(const QString& folder)
{
    RunMember(this, "CPlayListDoc::SetMessageFolder",
              EntryLine("CPlayListDoc::SetMessageFolder", this, Quoted("pMessageFolder", folder)), [&] {
                  if (m_document)
                      m_document->SetMessageFolder(folder);
              });
}

void CPlayListDocObject::Flash(int32_t line, int32_t onMs, int32_t offMs, int32_t rgb, int32_t durationMs)
{
    RunMember(this, "CPlayListDoc::Flash",
              EntryLine("CPlayListDoc::Flash", this,
                        QStringLiteral(",line=%1,msOn=%2,msOff=%3,rgb=%4,duration=%5")
                            .arg(line)
                            .arg(onMs)
                            .arg(offMs)
                            .arg(rgb)
                            .arg(durationMs)),
              [&] {
                  if (CPlayListCtrl* grid = Grid())
                      grid->Flash(line, onMs, offMs, static_cast<uint32_t>(rgb), durationMs);
              });
}

int32_t CPlayListDocObject::PreviewLine()
{
    return RunMember(this, "CPlayListDoc::GetPreviewLine", EntryLine("CPlayListDoc::GetPreviewLine", this), [this] {
        CPlayListCtrl* grid = Grid();
        return grid ? grid->CurrentLine() : kNoLine;
    });
}

void CPlayListDocObject::SetPreviewLine(int32_t line)
{
    RunMember(this, "CPlayListDoc::SetPreviewLine",
              EntryLine("CPlayListDoc::SetPreviewLine", this, QStringLiteral(",line=%1").arg(line)), [&] {
                  if (!m_document)
                      return;
                  if (line == kCueMarkOff) {
                      m_document->cueRowMark = kCueMarkOff;
                      return;
                  }
                  m_document->cueRowMark = kNoLine;
                  if (line == kNoLine)
                      return;
                  if (CPlayListDialog* panel = Panel())
                      panel->SetCueLine(line);
              });
}

int32_t CPlayListDocObject::AirLine()
{
    return RunMember(this, "CPlayListDoc::GetAirLine", EntryLine("CPlayListDoc::GetAirLine", this), [this] {
        CPlayListDialog* panel = Panel();
        return panel ? panel->AirLine() : kNoLine;
    });
}

void CPlayListDocObject::SetAirLine(int32_t line)
{
    RunMember(this, "CPlayListDoc::SetAirLine",
              EntryLine("CPlayListDoc::SetAirLine", this, QStringLiteral(",line=%1").arg(line)), [&] {
                  CPlayListDialog* panel = Panel();
                  if (!panel)
                      return;
                  m_document->SetTakeAirLines((static_cast<uint32_t>(line) << kAirLineShift) | kNoAirOrTake);
                  panel->SetAirLine(line);
              });
}

bool CPlayListDocObject::ReleaseWaitForKey()
{
    return RunMember(this, "CPlayListDoc::ReleaseWaitForKey", EntryLine("CPlayListDoc::ReleaseWaitForKey", this),
                     [this] {
                         CPlayListDialog* panel = Panel();
                         return panel && panel->ReleaseWaitForKey();
                     });
}

int32_t CPlayListDocObject::TakeState()
{
    return RunMember(this, "CPlayListDoc::GetTakeState", EntryLine("CPlayListDoc::GetTakeState", this), [this] {
        CPlayListDialog* panel = Panel();
        if (!panel || panel->TakeState() == 0)
            return 0;
        return panel->IsClipCued() ? 1 : 2;
    });
}

} // namespace orvia::playlist
