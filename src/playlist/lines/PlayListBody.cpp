#include "playlist/lines/PlayListBody.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia::playlist {

CPlayListBody::CPlayListBody(std::vector<ColumnInfo> columns) : m_columns(std::move(columns)) {}

CPlayListBody::~CPlayListBody() = default;

ColumnInfo* CPlayListBody::Column(int32_t index)
{
    return index >= 0 && index < ColumnCount() ? &m_columns[static_cast<std::size_t>(index)] : nullptr;
}

const ColumnInfo* CPlayListBody::Column(int32_t index) const
{
    return const_cast<CPlayListBody*>(this)->Column(index);
}

CPlayListLine* CPlayListBody::Line(int32_t row)
{
    return row >= 0 && row < LineCount() ? m_lines[static_cast<std::size_t>(row)].get() : nullptr;
}

const CPlayListLine* CPlayListBody::Line(int32_t row) const
{
    return const_cast<CPlayListBody*>(this)->Line(row);
}

CPlayListLine& CPlayListBody::AppendLine()
{
    m_lines.push_back(std::make_unique<CPlayListLine>(m_columns));
    CPlayListLine& line = *m_lines.back();
    line.groupNumber = LineCount() - 1;
    return line;
}

void CPlayListBody::MoveLine(int32_t from, int32_t to)
{
    if (!Line(from) || !Line(to) || from == to)
        return;
    std::unique_ptr<CPlayListLine> moved = std::move(m_lines[static_cast<std::size_t>(from)]);
    m_lines.erase(m_lines.begin() + from);
    m_lines.insert(m_lines.begin() + to, std::move(moved));
}

void CPlayListBody::SwapLines(int32_t a, int32_t b)
{
    if (Line(a) && Line(b))
        std::swap(m_lines[static_cast<std::size_t>(a)], m_lines[static_cast<std::size_t>(b)]);
}

void CPlayListBody::ClearLines()
{
    m_lines.clear();
}

void CPlayListBody::InsertDefaultLines(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AppendLine().SetEnabled(field::kSpeed, false);
    RefreshGroupMarks();
}

void CPlayListBody::RefreshGroupMarks()
{
    for (std::size_t row = 0; row < m_lines.size(); ++row) {
        m_lines[row]->groupNumber = static_cast<int32_t>(row);
        m_lines[row]->firstOfGroup = true;
    }
}

bool IsSqueezeEffect(const std::string& effect)
{
    const QString text = QString::fromStdString(effect);
    return text.compare(QLatin1String("Sqz-In"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Sqz-Out"), Qt::CaseInsensitive) == 0;
}

void CPlayListBody::Serialize(CArchive& ar, bool oldFormat)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar, oldFormat);
}

} // namespace orvia::playlist
