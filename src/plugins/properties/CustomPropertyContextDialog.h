#pragma once

// CCustomPropertyContextDialog: the built-in editor of one custom-property
// namespace of an object, opened from the object's context-menu entry when
// no editor component serves the namespace. A grid of "Property" and
// "Value" rows shows the namespace's visible properties under their
// conditional names, members of a group right after their group switch:
// text and number cells are edited in place, choices and procedure names
// are drop-down lists, a group switch ("[Name]" open, "[]" closed) flips
// with a double click, and a script shows its first printable characters.
// Edits go to a working copy of the namespace; "&Apply" and "OK" write them
// to the object and have it refreshed. The group switches' state is never
// written.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class CCustProps;
class CPrimitive;
class QTableWidget;

namespace orvia::plugins {

class CCustomProperties;

class CCustomPropertyContextDialog : public QDialog
{
public:
    // The grid's columns.
    static constexpr int kNameColumn = 0;
    static constexpr int kValueColumn = 1;
    // The most characters of a script a cell shows.
    static constexpr int kScriptPreviewLength = 20;

    // Opens empty when there is no registry, the command names no
    // namespace or the object has none of that name.
    CCustomPropertyContextDialog(CPrimitive* primitive, const CCustomProperties* registry, int32_t commandId,
                                 QWidget* parent = nullptr);
    ~CCustomPropertyContextDialog() override;

    // Writes the grid's values to the object's namespace ("&Apply").
    void Apply();

private:
    CCustProps* ObjectNamespace() const;
    void FillGrid();
    void AddRow(const QString& fullName, const QString& displayName);
    void OnCellDoubleClicked(int row, int column);
    // A cell's new text into the working copy's record of its row; the grid
    // is filled again once the edit has ended.
    void StoreText(int row, const QString& text);
    QString FullNameOfRow(int row) const;

    CPrimitive* m_primitive = nullptr;
    QString m_namespace;
    std::unique_ptr<CCustProps> m_working;
    QTableWidget* m_grid = nullptr;
    // Set while the grid is being filled: its own changes are no edits.
    bool m_filling = false;
};

} // namespace orvia::plugins
