#include "assetbrowser/fonts/BrowserFontStyles.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/DisplayRgbFontDialog.h"
#include "assetbrowser/records/CreateRgbFontDialog.h"
#include "assetbrowser/records/FontRecordDialog.h"
#include "assetdb/Thumbnails.h"
#include "platform/prompt/PromptService.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QUuid>

#include <cstring>

namespace orvia::assetbrowser {

namespace {

const char kRgbFontExtensions[] =
    ".BMP.301.CAL.CLP.DCX.EPS.GIF.ICA.ICO.IFF.IMT.JPG.MOD.PCT.PCX.PNG.PSD.NCR.RAS.SGI.TGA.TIF.XBM.XPM.XWD.RGB.VPB";
constexpr int kRgbFontExtensionLength = 4;
constexpr int kRgbFontCodes = 256;

void SetFaceName(LogFontA& font, const QString& name)
{
    const QByteArray bytes = name.toLatin1();
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, bytes.constData(),
                std::min(static_cast<size_t>(bytes.size()), sizeof font.lfFaceName - 1));
}

void NewStyleGuid(assetdb::FontStyleRecord& style)
{
    const QByteArray guid = QUuid::createUuid().toRfc4122();
    std::memcpy(style.effects.guid, guid.constData(), sizeof style.effects.guid);
}

bool TakeImageThumbnail(assetdb::FontStyleRecord& style, const QString& path)
{
    const QImage thumbnail = assetdb::MakeThumbnailFromImageFile(path);
    if (thumbnail.isNull() || !assetdb::ThumbnailBytesFromImage(thumbnail, &style.thumbnail))
        return false;
    style.sampleToMake = false;
    return true;
}

int32_t FontPrompt(const QString& text, PromptButtons buttons, PromptIcon icon = PromptIcon::None)
{
    PromptRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

bool IsRgbFontImageFile(const QString& fileName)
{
    if (fileName.size() < kRgbFontExtensionLength)
        return false;
    return QString::fromLatin1(kRgbFontExtensions).contains(fileName.right(kRgbFontExtensionLength).toUpper());
}

CBrowserFontStyles::CBrowserFontStyles(CBrowserDoc& document)
    : m_document(document)
{
}

QString CBrowserFontStyles::DefaultCharacterImage() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("rgba.bmp"));
}

void CBrowserFontStyles::Redraw()
{
    if (m_redraw)
        m_redraw();
}

const assetdb::FontStyleRecord* CBrowserFontStyles::GetFontStyle(int32_t index) const
{
    const auto& styles = m_document.FontStyles();
    if (index < 0 || index >= static_cast<int32_t>(styles.size()))
        return nullptr;
    return &styles[static_cast<size_t>(index)];
}

int32_t CBrowserFontStyles::FontStyleIndexFromId(int32_t id) const
{
    const auto& styles = m_document.FontStyles();
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const assetdb::FontStyleRecord* CBrowserFontStyles::FindFontStyleByHotKey(const QString& hotKey) const
{
    if (hotKey.isEmpty())
        return nullptr;
    for (const assetdb::FontStyleRecord& style : m_document.FontStyles()) {
        if (style.hotKey.compare(hotKey, Qt::CaseInsensitive) == 0)
            return &style;
    }
    return nullptr;
}

const assetdb::FontStyleRecord* CBrowserFontStyles::FindFontStyleByName(const QString& name) const
{
    for (const assetdb::FontStyleRecord& style : m_document.FontStyles()) {
        if (style.styleName == name)
            return &style;
    }
    return nullptr;
}

const assetdb::FontStyleRecord* CBrowserFontStyles::FindFontStyleByGuid(const uint8_t* guid) const
{
    if (!guid)
        return nullptr;
    for (const assetdb::FontStyleRecord& style : m_document.FontStyles()) {
        if (std::memcmp(style.effects.guid, guid, sizeof style.effects.guid) == 0)
            return &style;
    }
    return nullptr;
}

void CBrowserFontStyles::PrepareFontRecord(assetdb::FontStyleRecord* record)
{
    record->typeface = QString::fromLatin1(
        record->font.lfFaceName, static_cast<qsizetype>(strnlen(record->font.lfFaceName, sizeof record->font.lfFaceName)));
    record->lastModified = QDateTime::currentSecsSinceEpoch();
    static const char* const kEdgeTexts[] = {"None", "Border", "Shadow", "Offset"};
    const int32_t edge = record->effects.edgeCount > 0 ? record->effects.edgeType[0] : 0;
    if (edge >= 0 && edge < 4)
        record->edgeText = QString::fromLatin1(kEdgeTexts[edge]);
    record->heightText = QString::number(record->font.lfHeight);
}

bool CBrowserFontStyles::StoreBitmapFont(const assetdb::BitmapFontFiles& files, int32_t* fontId)
{
    QMutexLocker lock(&m_document.BrowserLock());
    const int32_t id = m_document.BitmapFontDatabase().SaveBitmapFont(files);
    if (id == 0)
        return false;
    *fontId = id;
    return true;
}

bool CBrowserFontStyles::AddFontRecord(assetdb::FontStyleRecord record, bool showDialog,
                                       const assetdb::BitmapFontFiles* bitmapFont)
{
    PrepareFontRecord(&record);
    if (showDialog) {
        CBrowserUpdateFontRecordDlg dialog(&record);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    bool stored = false;
    {
        QMutexLocker lock(&m_document.BrowserLock());
        if (bitmapFont) {
            SetFaceName(record.font, record.styleName);
            if (!StoreBitmapFont(*bitmapFont, &record.bitmapFontId))
                FontPrompt(QStringLiteral("An unknown error occurred adding the RGB character to the database.\n"
                                          "Refresh the browser to ensure an entry was created"),
                           PromptButtons::OK, PromptIcon::Warning);
            record.effects.bitmapFontId = record.bitmapFontId;
        }
        stored = m_document.FontDatabase().AddFontStyle(&record);
        if (!stored)
            FontPrompt(QStringLiteral("An unknown error occurred adding the RGB font to the database.\n"
                                      "Refresh the browser to ensure an entry was created"),
                       PromptButtons::OK, PromptIcon::Warning);
    }
    m_document.RefreshFonts(m_document.SortAscending());
    return stored;
}

bool CBrowserFontStyles::UpdateFontRecord(assetdb::FontStyleRecord record, const assetdb::BitmapFontFiles* bitmapFont)
{
    bool stored = false;
    {
        QMutexLocker lock(&m_document.BrowserLock());
        record.lastModified = QDateTime::currentSecsSinceEpoch();
        if (bitmapFont) {
            if (!StoreBitmapFont(*bitmapFont, &record.bitmapFontId))
                FontPrompt(QStringLiteral("An unknown error occurred adding the font to the database.\n"
                                          "Refresh the browser to ensure an entry was created"),
                           PromptButtons::OK, PromptIcon::Warning);
            record.effects.bitmapFontId = record.bitmapFontId;
        }
        stored = m_document.FontDatabase().UpdateFontStyle(&record);
    }
    m_document.RefreshFonts(m_document.SortAscending());
    return stored;
}

bool CBrowserFontStyles::EditFontRecord(assetdb::FontStyleRecord* record, bool detailsOnly, QWidget* parent)
{
    if (!record)
        return false;
    if (!detailsOnly && record->bitmapFontId != 0) {
        CDisplayRGBFont browser(&m_document, record->bitmapFontId, parent);
        browser.SetFontStyle(*record);
        browser.exec();
        return false;
    }
    CBrowserUpdateFontRecordDlg dialog(record, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (record->hotKey.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0)
        record->hotKey.clear();
    return true;
}

void CBrowserFontStyles::DeleteFontRecord(const assetdb::FontStyleRecord& record, bool reload, bool confirm)
{
    if (confirm) {
        const QString text = record.styleName.isEmpty()
                                 ? QStringLiteral("Delete this font from browser?")
                                 : QStringLiteral("Delete \"%1\" from browser?").arg(record.styleName);
        if (FontPrompt(text, PromptButtons::YesNo) != IDYES)
            return;
    }
    {
        QMutexLocker lock(&m_document.BrowserLock());
        m_document.FontDatabase().DeleteFontStyle(record.id);
        if (record.bitmapFontId != 0)
            m_document.BitmapFontDatabase().DeleteBitmapFont(record.bitmapFontId);
    }
    if (reload || confirm)
        m_document.RefreshFonts(m_document.SortAscending());
}

bool CBrowserFontStyles::CreateRGBFont(QWidget* parent)
{
    CCreateRGBFontDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return CreateRGBFont(dialog.Name(), dialog.HotKey());
}

bool CBrowserFontStyles::CreateRGBFont(const QString& name, const QString& hotKey)
{
    const QString image = DefaultCharacterImage();
    assetdb::FontStyleRecord style;
    TakeImageThumbnail(style, image);
    const assetdb::BitmapFontFiles files{{kSampleCharacter, image}};
    int32_t fontId = 0;
    if (!StoreBitmapFont(files, &fontId)) {
        FontPrompt(QStringLiteral("An unknown error occurred adding an RGB character to the database.\n"
                                  "Refresh the browser to ensure an entry was created"),
                   PromptButtons::OK, PromptIcon::Warning);
        return false;
    }
    style.font.lfHeight = kRgbFontHeight;
    style.font.lfWeight = 400;
    style.hotKey = hotKey;
    style.styleName = name;
    style.bitmapFontId = fontId;
    style.effects.bitmapFontId = fontId;
    SetFaceName(style.font, name);
    NewStyleGuid(style);
    return AddFontRecord(std::move(style), false);
}

bool CBrowserFontStyles::ImportRGBFontFolder(int32_t styleId, QWidget* parent)
{
    const assetdb::FontStyleRecord* style = GetFontStyle(FontStyleIndexFromId(styleId));
    if (!style || style->bitmapFontId == 0)
        return false;
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select path to RGB font files"));
    if (folder.isEmpty())
        return false;
    return ImportRGBFontFolder(styleId, folder);
}

bool CBrowserFontStyles::ImportRGBFontFolder(int32_t styleId, const QString& folder)
{
    const assetdb::FontStyleRecord* found = GetFontStyle(FontStyleIndexFromId(styleId));
    if (!found || found->bitmapFontId == 0)
        return false;
    assetdb::FontStyleRecord style = *found;
    assetdb::BitmapFontFiles files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!IsRgbFontImageFile(entry.fileName()))
            continue;
        bool whole = false;
        const int code = entry.completeBaseName().toInt(&whole, 10);
        if (!whole || code < 0 || code >= kRgbFontCodes)
            continue;
        files[static_cast<uint8_t>(code)] = entry.absoluteFilePath();
        if (code == kSampleCharacter)
            TakeImageThumbnail(style, entry.absoluteFilePath());
    }
    const bool stored = UpdateFontRecord(style, &files);
    Redraw();
    return stored;
}

bool CBrowserFontStyles::SetRGBCharacter(uint8_t code, const QString& path, int32_t fontId, bool replace)
{
    {
        QMutexLocker lock(&m_document.BrowserLock());
        if (!m_document.BitmapFontDatabase().SetCharacter(fontId, code, path, !replace))
            return false;
    }
    if (code == kSampleCharacter) {
        for (const assetdb::FontStyleRecord& each : m_document.FontStyles()) {
            if (each.bitmapFontId != fontId)
                continue;
            assetdb::FontStyleRecord style = each;
            TakeImageThumbnail(style, path);
            UpdateFontRecord(style);
            break;
        }
    }
    Redraw();
    return true;
}

void CBrowserFontStyles::DeleteRGBCharacter(uint8_t code, int32_t fontId)
{
    {
        QMutexLocker lock(&m_document.BrowserLock());
        m_document.BitmapFontDatabase().DeleteCharacter(fontId, code);
    }
    Redraw();
}

std::shared_ptr<BitmapFontRecord> CBrowserFontStyles::LoadBitmapFont(int32_t fontId)
{
    assetdb::BitmapFontFiles files;
    {
        QMutexLocker lock(&m_document.BrowserLock());
        files = m_document.BitmapFontDatabase().ReadBitmapFont(fontId);
    }
    auto font = std::make_shared<BitmapFontRecord>();
    font->Source(m_document.GetFontDSN().toStdString(), fontId);
    font->SetID(fontId);
    for (const auto& [code, path] : files)
        font->SetPathAndFile(code, path.toStdString());
    return font;
}

void CBrowserFontStyles::RepairFontStyles()
{
    {
        QMutexLocker lock(&m_document.BrowserLock());
        std::vector<assetdb::FontStyleRecord>& styles = m_document.MutableFontStyles();
        for (size_t i = 0; i < styles.size(); ++i) {
            for (size_t later = i + 1; later < styles.size(); ++later) {
                if (std::memcmp(styles[i].effects.guid, styles[later].effects.guid, sizeof styles[i].effects.guid))
                    continue;
                NewStyleGuid(styles[later]);
                styles[later].lastModified = QDateTime::currentSecsSinceEpoch();
                m_document.FontDatabase().UpdateFontStyle(&styles[later]);
            }
            if (styles[i].bitmapFontId == 0)
                continue;
            const assetdb::BitmapFontFiles files = m_document.BitmapFontDatabase().ReadBitmapFont(styles[i].bitmapFontId);
            const auto sample = files.find(kSampleCharacter);
            if (sample != files.end() && TakeImageThumbnail(styles[i], sample->second))
                m_document.FontDatabase().UpdateFontStyle(&styles[i]);
        }
    }
}

} // namespace orvia::assetbrowser
