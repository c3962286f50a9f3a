#include "automation/appproxies/browser/BrowserSearchFields.h"

#include <utility>

namespace orvia::automation {

namespace {

using SearchField = std::pair<const char*, BrowserFieldKind>;

constexpr SearchField kAssetFields[] = {
    {"Author", BrowserFieldKind::Text},           {"Title", BrowserFieldKind::Text},
    {"Comments", BrowserFieldKind::CommentWords}, {"Keywords", BrowserFieldKind::KeywordWords},
    {"Subject", BrowserFieldKind::Text},          {"LastModified", BrowserFieldKind::Date},
};
constexpr SearchField kFontStyleFields[] = {
    {"StyleName", BrowserFieldKind::Text},        {"Typeface", BrowserFieldKind::Text},
    {"Comments", BrowserFieldKind::CommentWords}, {"Keywords", BrowserFieldKind::KeywordWords},
    {"Height", BrowserFieldKind::Number},         {"Edge", BrowserFieldKind::Text},
    {"LastModified", BrowserFieldKind::Date},
};

template <size_t N>
bool FindSearchField(const SearchField (&fields)[N], const QString& name, BrowserCriterion* criterion)
{
    for (size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(fields[i].first), Qt::CaseInsensitive) == 0) {
            criterion->field = QString::fromLatin1(fields[i].first);
            criterion->fieldIndex = static_cast<int32_t>(i);
            criterion->fieldKind = fields[i].second;
            return true;
        }
    }
    return false;
}

} // namespace

bool CBrowserSearchFields::Find(BrowserAssetKind kind, const QString& name, BrowserCriterion* criterion)
{
    return kind == BrowserAssetKind::FontStyles ? FindSearchField(kFontStyleFields, name, criterion)
                                                : FindSearchField(kAssetFields, name, criterion);
}

} // namespace orvia::automation
