#include "xmltemplates/update/FileUpdateDiag.h"

#include "objects2d/data/UpdateEntry.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/texttools/WideRichEdit.h"

#include <QDir>
#include <QFileInfo>

namespace orvia::xmltemplates {

CFileUpdateDiag::CFileUpdateDiag(const QString& name, int primitiveType, const QString& assetKind,
                                 CTimelineDoc* document)
    : CUpdateAdjustingDiag(name, document), m_nPrimitiveType(primitiveType), m_strAssetKind(assetKind)
{
    m_bHasBrowse = true;
}

QString CFileUpdateDiag::BareName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

void CFileUpdateDiag::ShowValue(int row, int index, const QString& value, bool edited)
{
    CUpdateAdjustingDiag::ShowValue(row, index, BareName(value), edited);
}

void CFileUpdateDiag::StoreValue(int row, int index, const QString& value)
{
    CUpdateAdjustingDiag::StoreValue(row, index, MakeFullPath(index, value));
}

QString CFileUpdateDiag::MakeFullPath(int index, const QString& name) const
{
    if (index < 0 || index >= m_editedValues.size())
        return name;
    const QFileInfo stored(m_editedValues[index]);
    QString path = stored.path() == QLatin1String(".") && !m_editedValues[index].contains(QLatin1Char('/'))
                       ? QString()
                       : stored.path() + QLatin1Char('/');
    path += name;
    if (!stored.suffix().isEmpty())
        path += QLatin1Char('.') + stored.suffix();
    return path;
}

int CFileUpdateDiag::FileKindOf(int index) const
{
    const UpdateEntry* entry = index >= 0 ? m_entries.GetAt(static_cast<size_t>(index)) : nullptr;
    if (entry && entry->GetKind() == UpdateEntry::kNodeItemSubItem) {
        const QString suffix = QFileInfo(m_editedValues.value(index)).suffix().toLower();
        return suffix == QLatin1String("mov") || suffix == QLatin1String("avi") ? ::CMyFileDialog::kKindMovie
                                                                                : ::CMyFileDialog::kKindGraphic;
    }
    switch (m_nPrimitiveType) {
    case orvia::ptype::WavefrontObject:
    case orvia::ptype::StudioObject:
    case orvia::ptype::PictureObject: return ::CMyFileDialog::kKind3DObject;
    case orvia::ptype::Media: return ::CMyFileDialog::kKindMovie;
    default: return ::CMyFileDialog::kKindGraphic;
    }
}

QString CFileUpdateDiag::PickFile(int kind, const QString& current)
{
    return ::CMyFileDialog::ChooseFile(this, kind, current);
}

// The chosen file is stored with its own folder and extension.
void CFileUpdateDiag::Browse(int row)
{
    const int index = RowToIndex(row + 1);
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    if (!box)
        return;
    const QString current = MakeFullPath(index, box->GetWindowTextW());
    const QString chosen = PickFile(FileKindOf(index), current);
    if (chosen.isEmpty())
        return;
    if (index >= 0 && index < m_editedValues.size()) {
        CUpdateAdjustingDiag::StoreValue(row, index, chosen);
        ShowValue(row, index, chosen, true);
    } else {
        SetBoxText(row, chosen);
    }
}

} // namespace orvia::xmltemplates
