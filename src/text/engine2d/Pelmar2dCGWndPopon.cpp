// CPelmar2dCGWnd: pop-on files.

#include "text/engine2d/Pelmar2dCGWnd.h"

#include "platform/log/Logger.h"
#include "text/engine2d/records/EngineRecord.h"
#include "text/engine2d/records/PoponFile.h"

namespace {

// The undo code of a pop-on page (a text replacement).
constexpr int32_t kEditText = 2;

} // namespace

bool CPelmar2dCGWnd::ReadPoponFile(const char* path)
{
    m_strPoponError.clear();
    if (!path || !*path) {
        m_strPoponError = "no file name";
        CLogger::Instance().Log(3, "Main", "Pop-on file not read: %s", m_strPoponError.c_str());
        return false;
    }
    CPoponFile popon;
    if (!popon.ReadFile(path, &m_strPoponError)) {
        CLogger::Instance().Log(3, "Main", "Pop-on file %s not read: %s", path, m_strPoponError.c_str());
        return false;
    }
    return ApplyPopon(popon);
}

bool CPelmar2dCGWnd::ReadPoponData(std::span<const uint8_t> bytes)
{
    m_strPoponError.clear();
    CPoponFile popon;
    if (!popon.Read(bytes, &m_strPoponError)) {
        CLogger::Instance().Log(3, "Main", "Pop-on file not read: %s", m_strPoponError.c_str());
        return false;
    }
    return ApplyPopon(popon);
}

bool CPelmar2dCGWnd::ApplyPopon(const CPoponFile& popon)
{
    LOGFONTA font = popon.Font() ? *popon.Font() : m_dl.CurrentFont();
    EFFPAR effects = popon.Effects() ? *popon.Effects() : m_dl.CurrentEffects();
    if (popon.Leading())
        effects.leading = *popon.Leading();
    // The content as it was, put back when the text does not go in completely.
    const std::vector<uint8_t> before = orvia::engine2d::EngineRecord::ContentBytes(m_data, m_dl.Caret());
    const orvia::engine2d::CaretState caret = m_dl.Caret();
    m_dl.CreateUndoModel();
    if (m_dl.InTemplate())
        m_dl.InTemplate(false);
    m_dl.SetFont(font);
    m_dl.SetEff(effects);
    if (m_dl.SetWideText(popon.Text()) != 0) {
        m_dl.DestroyUndoModel();
        orvia::engine2d::CaretState restored = caret;
        orvia::engine2d::EngineRecord::RestoreContent(before, m_data, restored);
        m_dl.Caret() = restored;
        m_strPoponError = "the text does not fit the window";
        CLogger::Instance().Log(3, "Main", "Pop-on file not read: %s", m_strPoponError.c_str());
        return false;
    }
    if (popon.Justification() > 0)
        m_dl.RowJustifyEx(popon.Justification(), 0);
    m_dl.BuildUndoEntry(kEditText);
    m_bContentChanged = true;
    return true;
}
