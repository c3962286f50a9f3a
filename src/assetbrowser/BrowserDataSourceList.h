#pragma once

// CBrowserDataSourceList: the browser's data sources as the "Browser"
// preference page lists and edits them (ui::IBrowserDataSources). A new
// source is a blank desktop database file the operator names and places; an
// imported one is an existing desktop browser database; deleting refuses
// "Browser", asks first, and then asks whether the database file goes too.
// The administrator is unixODBC's own data-source program when one is
// installed. Questions go through the prompt service; the file choices and
// the questions can be given by the caller (tests).

#include "ui/ports/BrowserDataSources.h"

#include "platform/prompt/PromptRequest.h"

#include <functional>

namespace orvia::assetbrowser {

class CBrowserDataSourceList : public ui::IBrowserDataSources
{
public:
    // The operator's choice of a file: to make (`existing` false) or to
    // open; empty when cancelled.
    using ChooseFile = std::function<QString(QWidget* parent, bool existing)>;
    using Ask = std::function<int32_t(const PromptRequest&)>;

    CBrowserDataSourceList();
    CBrowserDataSourceList(ChooseFile choose, Ask ask);

    std::vector<ui::BrowserDataSource> List() const override;
    std::optional<ui::BrowserDataSource> CreateSource(QWidget* parent) override;
    std::optional<ui::BrowserDataSource> ImportSource(QWidget* parent) override;
    bool DeleteSource(const QString& name, QWidget* parent) override;
    bool OpenAdministrator() override;

private:
    std::optional<ui::BrowserDataSource> AddSource(const QString& path, bool make);
    void Show(const QString& text) const;

    ChooseFile m_choose;
    Ask m_ask;
};

} // namespace orvia::assetbrowser
