#pragma once
// A table as a real .xlsx workbook: one sheet "Blatt 1", the title in A1,
// the table from row 3 (its first line bold as the header). Cells that read as
// numbers are stored as numbers, everything else as text; cells are
// trimmed, cut to 250 characters and lose a leading "=", so no text becomes
// a formula.
#include <QString>
#include <QStringList>
#include <QVector>

namespace zedora {

inline const QString kXlsxSheetName = QStringLiteral("Blatt 1");

struct XlsxTable {
    QString title;
    QVector<QStringList> rows;   // rows[0] is the header
};

// Writes beside the target and renames at the end, so a failed export never
// leaves a broken file under the name. Returns an empty string on success,
// else a German message.
QString writeXlsx(const QString& path, const XlsxTable& table);

struct SpreadsheetExport {
    QString path;     // the file written
    QString failure;  // empty on success, else a German message
};

// The spreadsheet export of a table into a folder of the workspace: the
// folder is found in any letter case (TMP for "tmp") and made only when it
// is missing; fileName gets ".xlsx" when it has no extension. Without a
// folder or a name nothing is written and path stays empty.
SpreadsheetExport exportSpreadsheet(const XlsxTable& table, const QString& directory, const QString& fileName);

} // namespace zedora
