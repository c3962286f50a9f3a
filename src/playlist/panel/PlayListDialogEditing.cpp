// The panel's part in editing lines: the rule a changed Control or File
// Name runs, the defaults a new line takes, the menu commands the panel
// keeps (time-code offset, set as default line), the drop-frame warning
// and a message file dropped on a line.

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/timing/PlayListTimeCodeOffset.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace orvia::playlist {

namespace {

constexpr const char* kEditingGpiControl = "GPI";
constexpr const char* kDelayControl = "Delay";
constexpr const char* kEditingTimecodeControl = "Timecode";
constexpr const char* kCutEffect = "cut";
constexpr const char* kEditingZeroTimeCode = "00:00:00:00";
constexpr const char* kZeroLoop = "000,000";
constexpr const char* kChannelLink = "->";
constexpr const char* kPlayRelative = "Play";
// A message file: its version's low byte, then at offset 4 its length in frames.
constexpr qint64 kMessageHeadBytes = 8;
constexpr uint8_t kFirstVersionWithLength = 9;
constexpr float kDropTimeCodeRate = 30.0F;

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ')
            out += c;
    }
    return out;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

int32_t CPlayListDialog::OnFieldChanged(int32_t row, int32_t field)
{
    CPlayListLine* line = m_grid->Body().Line(row);
    if (!line)
        return 0;
    if (field == field::kFileName) {
        ApplyLineDefaults(row);
        return 0;
    }
    if (field != field::kControl)
        return 0;
    const std::string control = line->Text(field::kControl);
    if (!line->firstOfGroup && control != kEditingGpiControl) {
        // Only a GPI waits inside a group.
        m_grid->SetCell(row, field::kControl, std::string());
        m_grid->SetCell(row, field::kParameter, std::string());
        line->SetEnabled(field::kParameter, false);
        return 1;
    }
    const CellEditor editor = ParameterEditorFor(control);
    const bool enabled = editor != CellEditor::Column;
    std::string parameter;
    if (editor == CellEditor::TimeCode)
        parameter = kEditingZeroTimeCode;
    else if (editor == CellEditor::Loop)
        parameter = kZeroLoop;
    line->SetEnabled(field::kParameter, enabled);
    if (enabled)
        line->Field(field::kParameter)->editor = editor;
    // An undo or a load writes the Parameter it kept itself.
    if (!m_grid->IsUndoing() && !m_loading)
        m_grid->SetCell(row, field::kParameter, parameter);
    if (line->IsEnabled(field::kInTime)) {
        line->SetEnabled(field::kInTime, false);
        line->SetEnabled(field::kOutTime, false);
    }
    return 1;
}

void CPlayListDialog::ApplyLineDefaults(int32_t row)
{
    CPlayListLine* line = m_grid->Body().Line(row);
    if (!line || line->Text(field::kFileName).empty())
        return;
    const PlayListLineDefaults& defaults = m_data->settings.defaults;
    bool changed = false;
    if (line->Text(field::kControl).empty()) {
        if (defaults.control.empty()) {
            m_grid->SetCell(row, field::kControl, kDelayControl);
        } else {
            m_grid->SetCell(row, field::kControl, defaults.control);
            if (!defaults.parameter.empty())
                m_grid->SetCell(row, field::kParameter, defaults.parameter);
        }
        changed = true;
    }
    if (line->Text(field::kChannel).empty() && !m_loading) {
        const std::string channel = WithoutBlanks(defaults.channel);
        line->SetFieldText(field::kChannel, channel);
        if (channel.find(kChannelLink) == std::string::npos && (channel.empty() || channel == "0")) {
            line->SetFieldText(field::kEffect, std::string());
            line->SetFieldText(field::kSpeed, std::string());
            line->SetEnabled(field::kEffect, false);
            line->SetEnabled(field::kSpeed, false);
        }
        changed = true;
    }
    if (line->Text(field::kEffect).empty() && line->IsEnabled(field::kEffect) && !m_loading) {
        line->SetFieldText(field::kEffect, defaults.effect);
        line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(defaults.effect));
        if (!EqualsNoCase(defaults.effect, kCutEffect)) {
            std::string speed = WithoutBlanks(line->Text(field::kSpeed));
            line->SetFieldText(field::kSpeed, speed.empty() ? defaults.speed : speed);
        }
        changed = true;
    }
    if (changed)
        m_grid->viewport()->update();
}

std::optional<bool> CPlayListDialog::CommandEnabled(uint32_t id) const
{
    if (id != cmd::ID_PLAYLIST_ADD_OFFSET)
        return std::nullopt;
    const int32_t column = m_grid->CursorColumn();
    if (column == field::kParameter || column == field::kInTime || column == field::kOutTime)
        return true;
    const CPlayListBody& body = m_grid->Body();
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        const CPlayListLine* line = body.Line(row);
        const CPlayListField* in = line->Field(field::kInTime);
        const CPlayListField* parameter = line->Field(field::kParameter);
        if ((in->selected && in->enabled)
            || (parameter->selected && parameter->enabled && line->Text(field::kControl) == kEditingTimecodeControl))
            return true;
    }
    return false;
}

bool CPlayListDialog::OnCommand(uint32_t id)
{
    switch (id) {
    case cmd::ID_PLAYLIST_ADD_OFFSET: {
        CPlayListTimeCodeOffset dialog(this, true, static_cast<int32_t>(std::lround(m_data->frameRate)));
        if (dialog.exec() == QDialog::Accepted)
            AddTimeCodeOffset(dialog.Text(), dialog.IsPositive());
        return true;
    }
    case cmd::ID_PLAYLIST_SET_AS_DEFAULT:
        SetAsDefaultLine();
        return true;
    case cmd::ID_PLAYLIST_EFFECT_PROPERTIES:
        EditLineEffect(nullptr);
        return true;
    default:
        return false;
    }
}

bool CPlayListDialog::AddTimeCodeOffset(const std::string& offsetText, bool positive)
{
    const CPlayListTimeCode offset(offsetText, kDropTimeCodeRate);
    CPlayListBody& body = m_grid->Body();
    bool any = false;
    // The whole offset is one undo step.
    m_grid->UndoStack().BeginUndoGroup();
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        CPlayListLine* line = body.Line(row);
        for (const int32_t index : {field::kInTime, field::kOutTime, field::kParameter}) {
            const CPlayListField* cell = line->Field(index);
            if (index == field::kParameter && line->Text(field::kControl) != kEditingTimecodeControl)
                continue;
            if (!cell->selected || !cell->enabled)
                continue;
            any = true;
            CPlayListTimeCode value(line->Text(index), kDropTimeCodeRate);
            if (positive)
                value.Add(offset);
            else
                value.Subtract(offset);
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", value.Hours(), value.Minutes(), value.Seconds(),
                          value.Frames());
            m_grid->SetCell(row, index, text);
        }
    }
    if (any)
        m_grid->viewport()->update();
    return any;
}

void CPlayListDialog::SetAsDefaultLine()
{
    const CPlayListLine* line = m_grid->Body().Line(m_grid->CursorRow());
    if (!line)
        return;
    PlayListLineDefaults& defaults = m_data->settings.defaults;
    const std::pair<int32_t, std::string*> targets[] = {
        {field::kChannel, &defaults.channel}, {field::kEffect, &defaults.effect}, {field::kSpeed, &defaults.speed},
        {field::kParameter, &defaults.parameter}, {field::kControl, &defaults.control}};
    for (const auto& [index, value] : targets) {
        if (line->Field(index)->selected)
            *value = line->Text(index);
    }
    m_data->settings.LoadSaveLineDefaults(orvia::ServiceOrDefault<CRegistryStore>(), true);
}

bool CPlayListDialog::IsDropFrame(const std::string& text) const
{
    // Only while the system's time code is drop frame (the hardware
    // sheet's "Timecode" page) do some frame labels not exist.
    const CMainFrame* frame = Service<CMainFrame>();
    if (!frame || !frame->GetDropFrame())
        return false;
    CPlayListTimeCode code(text, m_data->frameRate);
    if (!m_relativeTo.empty() && m_relativeTo != kPlayRelative)
        code.Add(CPlayListTimeCode(m_relativeTo, m_data->frameRate));
    return code.IsDropFrameLabel();
}

bool CPlayListDialog::WarnDropFrame(const std::string& text)
{
    if (!IsDropFrame(text))
        return false;
    const bool relative = !m_relativeTo.empty() && m_relativeTo != kPlayRelative;
    PromptRequest request;
    request.caption = QStringLiteral("Play List Timecode");
    request.text = relative ? QStringLiteral("Timecode %1 (Relative to %2) is a drop frame. Please modify")
                                  .arg(QString::fromStdString(text), QString::fromStdString(m_relativeTo))
                            : QStringLiteral("Timecode %1 is a drop frame. Please modify").arg(QString::fromStdString(text));
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
    return true;
}

bool CPlayListDialog::DropFileOnLine(int32_t row, const QString& path)
{
    CPlayListLine* line = m_grid->Body().Line(row);
    if (!line || path.isEmpty())
        return false;
    m_grid->SetCell(row, field::kFileName, path.toUtf8().toStdString());
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(kMessageHeadBytes);
        if (head.size() == kMessageHeadBytes && static_cast<uint8_t>(head[0]) >= kFirstVersionWithLength) {
            int32_t frames = 0;
            std::memcpy(&frames, head.constData() + 4, sizeof frames);
            // The length counts at 30 frames a second whatever the video standard.
            const CPlayListTimeCode length(frames, kDropTimeCodeRate);
            m_grid->SetCell(row, field::kOutTime, length.Text());
        }
    }
    ApplyLineDefaults(row);
    m_grid->viewport()->update();
    return true;
}

} // namespace orvia::playlist
