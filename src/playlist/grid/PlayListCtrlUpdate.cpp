// A playlist's lines replaced from a table an automation client sends: the
// column names (an array of texts) and the rows (an array of arrays of
// texts). The names are the header texts of the shown columns, compared
// with their letter case; "Speed" also sets the length of the line's cut
// effects. The lines are written from the top; lines the last table wrote
// and this one does not are emptied. Two empty values empty exactly the
// lines the last table wrote.

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "playlist/grid/PlayListCtrl.h"

#include <cstdlib>
#include <map>

namespace orvia::playlist {

namespace {

constexpr const char* kUpdateChannel = "Playlist";
constexpr std::size_t kMaxUpdateColumns = 32;
constexpr int32_t kUpdateDefaultSpeed = 15;
constexpr const char* kUpdateSpeedName = "Speed";
constexpr const char* kUpdateEffectName = "Effect";
constexpr const char* kUpdateCutPair = "Cut/Cut";
constexpr const char* kUpdateNoPair = "None/None";

bool IsTextArray(const Variant& value)
{
    return value.Type() == (VT_ARRAY | VT_BSTR);
}

// Where one table column goes.
struct UpdateColumn
{
    int32_t field = -1; // -1: its cells are ignored
    bool effect = false;
    bool speed = false;
};

} // namespace

bool CPlayListCtrl::SetFieldByName(int32_t row, const QString& name, const std::string& text)
{
    static const std::pair<const char*, int32_t> kFixedNames[] = {
        {"FILE NAME", field::kFileName}, {"PARAMETER", field::kParameter}, {"CONTROL", field::kControl},
        {"SPEED", field::kSpeed},        {"CHANNEL", field::kChannel},     {"EFFECT", field::kEffect},
    };
    const auto held = LockLines();
    CPlayListLine* line = m_body.Line(row);
    if (!line)
        return false;
    int32_t target = -1;
    for (const ColumnInfo& column : m_body.Columns()) {
        if (column.visible && !column.header.isEmpty() && column.header.compare(name, Qt::CaseInsensitive) == 0) {
            target = column.fieldIndex;
            break;
        }
    }
    for (const auto& [fixed, index] : kFixedNames) {
        if (target < 0 && name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
            target = index;
    }
    if (target < 0)
        return false;
    return line->SetFieldText(target, text);
}

intptr_t CPlayListCtrl::ExternalUpdate(const Variant* names, const Variant* rows)
{
    if (!names || !rows)
        return 0;
    CLogger& log = CLogger::Instance();
    log.Log(1, kUpdateChannel, "Playlist update Received");
    const auto held = LockLines();
    if (names->Type() == VT_EMPTY && rows->Type() == VT_EMPTY) {
        for (int32_t row = 0; row < m_externalRows; ++row) {
            if (CPlayListLine* line = m_body.Line(row))
                line->Clear();
        }
        m_externalRows = 0;
        viewport()->update();
        log.Log(1, kUpdateChannel, "Playlist cleared");
        return 0;
    }
    if (!IsTextArray(*names) || rows->Type() != (VT_ARRAY | VT_VARIANT))
        return 0;

    // The shown columns by header text.
    std::map<std::string, int32_t> byName;
    for (const ColumnInfo& column : m_body.Columns()) {
        if (column.visible && !column.header.isEmpty())
            byName.emplace(column.header.toUtf8().toStdString(), column.fieldIndex);
    }
    std::vector<UpdateColumn> columns;
    const std::vector<Variant>& nameCells = names->Array();
    for (std::size_t i = 0; i < nameCells.size() && i < kMaxUpdateColumns; ++i) {
        const std::string name = nameCells[i].String().toUtf8().toStdString();
        UpdateColumn column;
        column.speed = name == kUpdateSpeedName;
        if (const auto found = byName.find(name); found != byName.end()) {
            column.field = found->second;
            column.effect = name == kUpdateEffectName;
            log.Log(1, kUpdateChannel, "Adding column %02d \"%s\"", column.field, name.c_str());
        }
        columns.push_back(column);
    }

    const std::vector<Variant>& tableRows = rows->Array();
    int32_t written = 0;
    for (const Variant& rowValue : tableRows) {
        CPlayListLine* line = m_body.Line(written);
        if (!line || !IsTextArray(rowValue))
            break;
        line->SetInParams(nullptr);
        line->SetOutParams(nullptr);
        line->ParseTransitionPair(kUpdateNoPair);
        int32_t speed = kUpdateDefaultSpeed;
        const std::vector<Variant>& cells = rowValue.Array();
        for (std::size_t j = 0; j < cells.size() && j < columns.size(); ++j) {
            const std::string text = cells[j].String().toUtf8().toStdString();
            if (columns[j].speed)
                speed = std::atoi(text.c_str());
            if (columns[j].field < 0)
                continue;
            if (columns[j].effect) {
                const std::string effect = text == kUpdateCutPair ? std::string(kUpdateNoPair) : text;
                line->SetFieldText(columns[j].field, effect);
                if (text != kUpdateCutPair)
                    line->ParseTransitionPair(effect);
            } else {
                line->SetFieldText(columns[j].field, text);
            }
            log.Log(1, kUpdateChannel, "Setting [%d,%d] to \"%s\"", written, columns[j].field, text.c_str());
        }
        if (line->InParams())
            line->InParams()->m_nFrames = speed;
        if (line->OutParams())
            line->OutParams()->m_nFrames = speed;
        ++written;
    }
    for (int32_t row = written; row < m_externalRows; ++row) {
        if (CPlayListLine* line = m_body.Line(row))
            line->Clear();
    }
    const auto tableCount = static_cast<int32_t>(tableRows.size());
    m_externalRows = tableCount;
    viewport()->update();
    log.Log(1, kUpdateChannel, "Playlist update completed; %d entries processed", written < tableCount ? -1 : tableCount);
    return 0;
}

} // namespace orvia::playlist
