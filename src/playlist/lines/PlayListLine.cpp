#include "playlist/lines/PlayListLine.h"

#include <algorithm>
#include <stdexcept>

namespace orvia::playlist {

namespace {

constexpr const char* kNoTransition = "None";
constexpr const char* kLineEffectMark = "(LE)";

std::string WithoutLineBreaks(const std::string& text)
{
    std::string kept = text;
    std::erase_if(kept, [](char c) { return c == '\r' || c == '\n'; });
    return kept;
}

} // namespace

CPlayListLine::CPlayListLine(const std::vector<ColumnInfo>& columns) : m_columns(columns)
{
    m_fields.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_fields[i].text = columns[i].defaultText;
        m_fields[i].enabled = columns[i].visible;
    }
}

CPlayListLine::~CPlayListLine() = default;

CPlayListField* CPlayListLine::Field(int32_t index)
{
    if (index < 0)
        throw std::invalid_argument("negative playlist field index");
    return index < FieldCount() ? &m_fields[static_cast<std::size_t>(index)] : nullptr;
}

const CPlayListField* CPlayListLine::Field(int32_t index) const
{
    return const_cast<CPlayListLine*>(this)->Field(index);
}

bool CPlayListLine::GetFieldText(int32_t index, std::string* text) const
{
    const CPlayListField* cell = Field(index);
    if (!cell)
        return false;
    *text = cell->text;
    return true;
}

std::string CPlayListLine::Text(int32_t index) const
{
    const CPlayListField* cell = Field(index);
    return cell ? cell->text : std::string();
}

bool CPlayListLine::SetFieldText(int32_t index, const std::string& text)
{
    CPlayListField* cell = Field(index);
    if (!cell)
        return false;
    cell->text = WithoutLineBreaks(text);
    return true;
}

bool CPlayListLine::SetEnabled(int32_t index, bool enabled)
{
    CPlayListField* cell = Field(index);
    if (!cell)
        return false;
    cell->enabled = enabled;
    return true;
}

bool CPlayListLine::IsEnabled(int32_t index) const
{
    const CPlayListField* cell = Field(index);
    return cell && cell->enabled;
}

void CPlayListLine::SelectAll(bool selected)
{
    for (CPlayListField& cell : m_fields)
        cell.selected = selected;
}

void CPlayListLine::Clear()
{
    for (CPlayListField& cell : m_fields)
        cell.text.clear();
}

void CPlayListLine::Reset()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].text = i < m_columns.size() ? m_columns[i].defaultText : std::string();
        m_fields[i].selected = false;
    }
}

bool CPlayListLine::IsBlank() const
{
    for (std::size_t i = 1; i < m_fields.size(); ++i) {
        const bool shown = i < m_columns.size() && m_columns[i].visible;
        if (shown && m_fields[i].enabled && !m_fields[i].text.empty())
            return false;
    }
    return true;
}

bool CPlayListLine::IsFilled() const
{
    return !Text(field::kControl).empty() || !Text(field::kEffect).empty() || !Text(field::kFileName).empty();
}

void CPlayListLine::SplitPair(const std::string& effect, std::string* in, std::string* out)
{
    const std::size_t slash = effect.find('/');
    *in = effect.substr(0, slash);
    *out = slash == std::string::npos ? std::string() : effect.substr(slash + 1);
}

std::string CPlayListLine::WithoutLineEffectMarks(const std::string& effect)
{
    std::string text = effect;
    const std::string mark = kLineEffectMark;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
    return text;
}

bool CPlayListLine::ParseTransitionPair(const std::string& effect)
{
    std::string in;
    std::string out;
    SplitPair(effect, &in, &out);
    m_pairName.clear();
    // The in side is drawn first, the out side last.
    const auto make = [this, &effect](const std::string& name, bool outSide) -> std::unique_ptr<CCutEffectParams> {
        if (name.empty() || name == kNoTransition)
            return nullptr;
        std::unique_ptr<CCutEffectParams> params = CCutEffectParams::CreateParams(QString::fromStdString(name));
        if (!params)
            return nullptr;
        params->m_bPrimary = outSide;
        m_pairName = QString::fromStdString(effect);
        return params;
    };
    m_inParams = make(in, false);
    m_outParams = make(out, true);
    return effect.find('/') != std::string::npos;
}

std::string CPlayListLine::SetTransitionPair(std::unique_ptr<CCutEffectParams> in,
                                             std::unique_ptr<CCutEffectParams> out)
{
    m_inParams = std::move(in);
    m_outParams = std::move(out);
    m_pairName.clear();
    if (m_inParams || m_outParams) {
        const QString none = QString::fromLatin1(kNoTransition);
        m_pairName = (m_inParams ? m_inParams->GetKind() : none) + QLatin1Char('/')
                     + (m_outParams ? m_outParams->GetKind() : none);
    }
    return m_pairName.toStdString();
}

void CPlayListLine::ApplyChannelRule(const std::string& channel)
{
    if (m_saved) {
        SetEnabled(field::kEffect, true);
        SetFieldText(field::kEffect, m_savedEffect);
        m_saved = false;
        return;
    }
    if (!channel.empty()) {
        SetEnabled(field::kEffect, true);
        return;
    }
    m_savedEffect = Text(field::kEffect);
    m_savedSpeed = Text(field::kSpeed);
    SetFieldText(field::kEffect, std::string());
    SetFieldText(field::kSpeed, std::string());
    SetEnabled(field::kEffect, false);
    SetEnabled(field::kSpeed, false);
    m_saved = true;
}

} // namespace orvia::playlist
