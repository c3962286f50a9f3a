// The playlist object's members that fill lines: Add (nine texts), AddWithParam
// (name and value pairs, or a whole table) and AddField (a playlist written
// one field at a time).

#include "automation/AutomationMember.h"
#include "platform/log/Logger.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/PlayListTableUpdate.h"
#include "playlist/objects/PlayListDocObject.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"

namespace orvia::playlist {

namespace {

constexpr uint32_t kFillTextColour = 0xFFFFFF;
constexpr uint32_t kFillBackColour = 0x000000;
constexpr int32_t kFillCueMarkOff = -2;
constexpr int32_t kFillNoLine = -1;
constexpr const char* kFillEffectField = "Effect";
constexpr const char* kFillFileNameField = "File Name";

QString FillQuoted(const char* name, const QString& value)
{
    return QStringLiteral(",%1=\"%2\"").arg(QLatin1String(name), value);
}

QString FillVariant(const char* name, const Variant& value)
{
    return FillQuoted(name, QString::fromStdString(VariantToLogString(value)));
}

} // namespace

int32_t CPlayListDocObject::Add(const std::vector<QString>& texts, const Variant& colour, const Variant& backColour)
{
    static constexpr const char* kNames[] = {"pControl", "pParameter", "pEffect", "pSpeed", "pFileName",
                                             "pInTime",  "pOutTime",   "pChannel", "pZarn"};
    QString rest;
    for (std::size_t i = 0; i < texts.size() && i < std::size(kNames); ++i)
        rest += FillQuoted(kNames[i], texts[i]);
    rest += FillVariant("color", colour) + FillVariant("backColor", backColour);
    return automation::RunMember(
        this, "CPlayListDoc::AddPlayListItem", automation::EntryLine("CPlayListDoc::AddPlayListItem", this, rest),
        [&]() -> int32_t {
            CPlayListDialog* panel = Panel();
            if (!panel)
                return kFillNoLine;
            const int32_t row = panel->NextFreeRow();
            CPlayListLine* line = panel->Grid()->Body().Line(row);
            panel->SetModifyLock();
            if (!panel->CanModifyLine(0, row) || !line) {
                panel->ClearModifyLock();
                return kFillNoLine;
            }
            for (std::size_t i = 0; i < texts.size(); ++i)
                line->SetFieldText(static_cast<int32_t>(i) + 1, texts[i].toUtf8().toStdString());
            line->textColour = ColourOf(colour, kFillTextColour);
            line->backColour = ColourOf(backColour, kFillBackColour);
            panel->ClearModifyLock();
            Repaint();
            return row;
        });
}

int32_t CPlayListDocObject::AddWithParam(const QString& param, const Variant& colour, const Variant& backColour)
{
    return automation::RunMember(
        this, "CPlayListDoc::AddWithParam",
        automation::EntryLine("CPlayListDoc::AddWithParam", this,
                              FillQuoted("pParam", param) + FillVariant("color", colour)
                                  + FillVariant("backColor", backColour)),
        [&]() -> int32_t {
            CLogger::Instance().Log(1, "Playlist", "Received external playlist update");
            CPlayListDialog* panel = Panel();
            if (!panel)
                return kFillNoLine;
            // No pairs: the two values are a whole table.
            if (param.isEmpty())
                return static_cast<int32_t>(panel->Grid()->ExternalUpdate(&colour, &backColour));
            const int32_t row = panel->NextFreeRow();
            CPlayListLine* line = panel->Grid()->Body().Line(row);
            panel->SetModifyLock();
            if (!panel->CanModifyLine(0, row) || !line) {
                panel->ClearModifyLock();
                return kFillNoLine;
            }
            const uint32_t text = ColourOf(colour, kFillTextColour);
            const uint32_t back = ColourOf(backColour, kFillBackColour);
            for (const auto& [name, value] : ParseParamPairs(param.toUtf8())) {
                panel->Grid()->SetFieldByName(row, name, value);
                line->textColour = text;
                line->backColour = back;
            }
            panel->ClearModifyLock();
            Repaint();
            return row;
        });
}

int32_t CPlayListDocObject::AddField(const QString& field, const QString& value, bool first, bool last,
                                     const Variant& repaint)
{
    return automation::RunMember(
        this, "CPlayListDoc::AddField",
        automation::EntryLine("CPlayListDoc::AddField", this,
                              FillQuoted("pField", field) + FillQuoted("pValue", value)
                                  + QStringLiteral(",bFirst=%1,bLast=%2").arg(first ? 1 : 0).arg(last ? 1 : 0)
                                  + FillVariant("repaint", repaint)),
        [&]() -> int32_t {
            const int32_t mode = RepaintMode(repaint);
            if (!m_document || !m_document->GetView())
                return 0;
            CPlayListDialog* panel = Panel();
            if (!panel)
                return kFillNoLine;
            CPlayListCtrl* grid = panel->Grid();
            CPlayListDoc& document = *m_document;
            if (first) {
                if (!panel->CanModifyLine(1, kFillNoLine))
                    return kFillNoLine;
                if (document.cueRowMark != kFillCueMarkOff) {
                    document.cueRowMark = grid->CurrentLine();
                    const CPlayListLine* cue = grid->Body().Line(document.cueRowMark);
                    if (!cue) {
                        document.cueRowMark = kFillNoLine;
                        return kFillNoLine;
                    }
                    document.cueRowFileName = QString::fromUtf8(cue->Text(field::kFileName));
                }
                panel->ClearAllLineTexts();
                document.addFieldRow = 0;
            }
            const int32_t row = document.addFieldRow;
            if (!panel->CanModifyLine(0, row) || !grid->Body().Line(row))
                return kFillNoLine;
            const std::string text = value.toUtf8().toStdString();
            grid->SetFieldByName(row, field, text);
            if (field == QLatin1String(kFillEffectField))
                grid->Body().Line(row)->ParseTransitionPair(text);
            if (row == document.cueRowMark && field.compare(QLatin1String(kFillFileNameField), Qt::CaseInsensitive) == 0) {
                // The loaded take stays while the cue line keeps its file.
                if (value.compare(document.cueRowFileName, Qt::CaseInsensitive) != 0)
                    panel->UpdateTakeState(true);
                document.cueRowMark = kFillNoLine;
                document.cueRowFileName.clear();
            }
            panel->ClearModifyLock();
            if (last) {
                if (mode == 0 || mode == 1)
                    Repaint();
                ++document.addFieldRow;
            } else if (mode == 1) {
                Repaint();
            }
            return 0;
        });
}

} // namespace orvia::playlist
