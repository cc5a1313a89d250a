/*
 * Checks a table against Excel's limits before anything is written, and returns the first breach
 * as a message for the user. Sizes are checked first, then the column names, then the texts row by
 * row.
 */
#include "spreadsheets/excel_table.h"

namespace kestrane::spreadsheets {

namespace {

// `row` is the index in the table, or negative when the text is itself a column name. A text of
// exactly the maximum length passes.
Status checkText(const QString& text, const QString& column, qsizetype row) {
    if (text.size() <= kExcelMaxTextLength) {
        return Status::success();
    }
    const QString where = row < 0 ? QStringLiteral("Le nom de la colonne %1").arg(column)
                                  : QStringLiteral("La colonne %1 de la ligne %2").arg(column).arg(row + 2);
    return Status::failure(QStringLiteral("%1 compte %2 caractères ; une cellule Excel n'en contient pas plus de %3. "
                                          "Aucun fichier n'a été écrit.")
                               .arg(where)
                               .arg(text.size())
                               .arg(kExcelMaxTextLength));
}

}  // namespace

Status checkExcelLimits(const ExcelTable& table) {
    if (table.columns.size() > kExcelMaxColumns) {
        return Status::failure(QStringLiteral("L'export compte %1 colonnes ; une feuille Excel n'en contient pas plus "
                                              "de %2. Aucun fichier n'a été écrit.")
                                   .arg(table.columns.size())
                                   .arg(kExcelMaxColumns));
    }
    // The added 1 is the row of column names, so one data row fewer than kExcelMaxRows fits, the
    // figure the message gives.
    if (table.rows.size() + 1 > kExcelMaxRows) {
        return Status::failure(QStringLiteral("L'export compte %1 élèves ; une feuille Excel ne peut en contenir "
                                              "plus de %2. Aucun fichier n'a été écrit.")
                                   .arg(table.rows.size())
                                   .arg(kExcelMaxRows - 1));
    }
    for (const QString& column : table.columns) {
        if (Status checked = checkText(column, column, -1); !checked) {
            return checked;
        }
    }
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        const QVariantList& values = table.rows[row];
        // The same bounds as in writeCells: a value beyond the last column is not exported, so its
        // length cannot block the export.
        for (qsizetype column = 0; column < values.size() && column < table.columns.size(); ++column) {
            const QVariant& value = values[column];
            // Numbers and dates have no text length to check, as they are written as number cells.
            if (value.typeId() == QMetaType::QString) {
                if (Status checked = checkText(value.toString(), table.columns[column], row); !checked) {
                    return checked;
                }
            }
        }
    }
    return Status::success();
}

}  // namespace kestrane::spreadsheets
