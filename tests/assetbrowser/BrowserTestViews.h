#pragma once

// Small kinds over the browser view bases for the tests: the document's
// messages as icons and as a report, each cell keyed by the record's id.

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/browserviews/BrowserTextView.h"

#include <vector>

namespace orvia::test {

class CTestMessageIcons : public assetbrowser::CBrowserIconView
{
public:
    CTestMessageIcons(assetbrowser::CBrowserDoc* document, assetbrowser::BrowserListForm form, QWidget* parent)
        : CBrowserIconView(document, form, assetbrowser::kAssetMessages, parent)
    {
    }
    int opened = 0;
    int deleted = 0;
    void OpenCurrent() override { ++opened; }
    void DeleteCurrent() override { ++deleted; }

protected:
    void FillCells(std::vector<assetbrowser::BrowserCell>* cells) override
    {
        if (!Document())
            return;
        for (const auto& record : Document()->Messages()) {
            assetbrowser::BrowserCell cell;
            cell.key = record.id;
            cell.name = record.title;
            cells->push_back(cell);
        }
    }
};

class CTestMessageReport : public assetbrowser::CBrowserTextView
{
public:
    CTestMessageReport(assetbrowser::CBrowserDoc* document, QWidget* parent)
        : CBrowserTextView(document, assetbrowser::kAssetMessages, parent)
    {
    }

protected:
    QStringList BuildColumnTitles() override { return {QStringLiteral("Title"), QStringLiteral("Number")}; }
    void FillRows(std::vector<assetbrowser::BrowserReportRow>* rows) override
    {
        for (const auto& record : Document()->Messages())
            rows->push_back({record.id, {record.title, QString::number(record.messageNumber)}, true});
    }
};

// A list of cells that needs no document.
class CTestCellIcons : public assetbrowser::CBrowserIconView
{
public:
    explicit CTestCellIcons(int count, assetbrowser::BrowserListForm form = assetbrowser::BrowserListForm::Icons)
        : CBrowserIconView(nullptr, form, assetbrowser::kAssetNone, nullptr)
        , m_count(count)
    {
    }

protected:
    void FillCells(std::vector<assetbrowser::BrowserCell>* cells) override
    {
        for (int i = 0; i < m_count; ++i) {
            assetbrowser::BrowserCell cell;
            cell.key = 1000 + i;
            cell.name = QStringLiteral("Item %1").arg(i);
            cells->push_back(cell);
        }
    }

private:
    int m_count;
};

} // namespace orvia::test
