// A playlist's lines replaced from a table an automation client sends: the
// column names (an array of texts) and the rows (an array of arrays of
// texts).

#include "playlist/lines/PlayListTableUpdate.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"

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

bool IsUpdateTextArray(const Variant& value)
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

bool SetFieldByColumnName(CPlayListBody& body, int32_t row, const QString& name, const std::string& text)
{
    static const std::pair<const char*, int32_t> kFixedNames[] = {
        {"FILE NAME", field::kFileName}, {"PARAMETER", field::kParameter}, {"CONTROL", field::kControl},
        {"SPEED", field::kSpeed},        {"CHANNEL", field::kChannel},     {"EFFECT", field::kEffect},
    };
    CPlayListLine* line = body.Line(row);
    if (!line)
        return false;
    int32_t target = -1;
    for (const ColumnInfo& column : body.Columns()) {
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

bool ApplyTableUpdate(CPlayListBody& body, int32_t* externalRows, const Variant& namesValue, const Variant& rowsValue)
{
    const Variant* names = &namesValue;
    const Variant* rows = &rowsValue;
    CLogger& log = CLogger::Instance();
    if (names->Type() == VT_EMPTY && rows->Type() == VT_EMPTY) {
        for (int32_t row = 0; row < *externalRows; ++row) {
            if (CPlayListLine* line = body.Line(row))
                line->Clear();
        }
        *externalRows = 0;
        log.Log(1, kUpdateChannel, "Playlist cleared");
        return true;
    }
    if (!IsUpdateTextArray(*names) || rows->Type() != (VT_ARRAY | VT_VARIANT))
        return false;

    // The shown columns by header text.
    std::map<std::string, int32_t> byName;
    for (const ColumnInfo& column : body.Columns()) {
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
        CPlayListLine* line = body.Line(written);
        if (!line || !IsUpdateTextArray(rowValue))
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
    for (int32_t row = written; row < *externalRows; ++row) {
        if (CPlayListLine* line = body.Line(row))
            line->Clear();
    }
    const auto tableCount = static_cast<int32_t>(tableRows.size());
    *externalRows = tableCount;
    log.Log(1, kUpdateChannel, "Playlist update completed; %d entries processed", written < tableCount ? -1 : tableCount);
    return true;
}

std::vector<std::pair<QString, std::string>> ParseParamPairs(const QByteArray& bytes)
{
    std::vector<std::pair<QString, std::string>> pairs;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', at);
        if (cr < 0)
            break;
        const qsizetype lf = bytes.indexOf('\n', cr + 1);
        if (lf < 0)
            break;
        pairs.emplace_back(QString::fromUtf8(bytes.mid(at, cr - at)), bytes.mid(cr + 1, lf - cr - 1).toStdString());
        at = lf + 1;
    }
    return pairs;
}

} // namespace orvia::playlist
