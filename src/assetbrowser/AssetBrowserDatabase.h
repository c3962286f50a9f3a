#pragma once

// CAssetBrowserDatabase: the asset browser's databases as automation
// reaches them (IBrowserDatabase): short-lived database objects connected
// to the data source each call names. Font-style and bitmap-font work is
// serialised by the browser lock, as the browser's own windows do.

#include "automation/ports/BrowserDatabase.h"

#include <QRecursiveMutex>

namespace orvia::assetbrowser {

class CAssetBrowserDatabase : public automation::IBrowserDatabase
{
public:
    QStringList DataSources() override;
    std::vector<automation::BrowserAssetRecord> LoadAssets(const QString& dataSource, automation::BrowserAssetKind kind,
                                                           const std::vector<automation::BrowserCriterion>& criteria,
                                                           int32_t limit) override;
    bool AddFontStyle(const QString& dataSource, const automation::BrowserAssetRecord& style) override;
    bool UpdateFontStyle(const QString& dataSource, const automation::BrowserAssetRecord& style) override;
    bool DeleteFontStyle(const QString& dataSource, int32_t id) override;
    int32_t AddBitmapFont(const QString& dataSource, const QString& name,
                          const std::map<uint8_t, QString>& files) override;
    QString BitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code) override;
    std::map<uint8_t, QString> BitmapFontFiles(const QString& dataSource, int32_t fontId) override;
    bool SetBitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code, const QString& file) override;
    bool ResolveAssetLink(const QString& link, QString* path) override;

    // The browser lock itself: the browser windows' documents take it too.
    QRecursiveMutex& BrowserLock() { return m_browserLock; }

private:
    // The browser lock: every font-style and bitmap-font operation.
    QRecursiveMutex m_browserLock;
};

} // namespace orvia::assetbrowser
