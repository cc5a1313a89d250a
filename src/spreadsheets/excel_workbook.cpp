/*
 * Composes the whole workbook in memory before the disk is touched. The sheet name is checked
 * first, then the table's limits, then the bytes are made, and the first failure ends the work
 * with its own message.
 */
#include "spreadsheets/excel_workbook.h"

#include "platform/file_replacement.h"
#include "spreadsheets/biff_streams.h"
#include "spreadsheets/ole_compound_file.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace kestrane::spreadsheets {

namespace {

constexpr int kMaxSheetNameLength = 31;

// The length counts UTF-16 units: 31 pass, 32 fail. The check applies to Excel 4.0 as well,
// although its bytes are made without the name.
Status checkSheetName(const QString& name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool valid = !name.isEmpty() && name.size() <= kMaxSheetNameLength &&
                       std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    return valid ? Status::success() : Status::failure(QStringLiteral("Nom de feuille Excel invalide : %1").arg(name));
}

Result<QByteArray> workbookBytes(ExcelVersion version, const QString& sheetName, const ExcelTable& table) {
    if (version == ExcelVersion::Excel40) {
        return biff4Worksheet(table);
    }
    // Excel 5.0 looks for its workbook under the stream name "Book".
    return compoundFileWithStream(QStringLiteral("Book"), biff5WorkbookStream(sheetName, table));
}

Status saveFile(const QString& path, const QByteArray& bytes) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).absoluteDir().exists()) {
        return Status::failure(QStringLiteral("Le dossier du classeur %1 est introuvable.").arg(shown));
    }
    // A write that takes fewer bytes than given counts as a failure.
    return platform::replaceFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

}  // namespace

Status writeExcelWorkbook(const QString& path, ExcelVersion version, const QString& sheetName,
                          const ExcelTable& table) {
    if (Status checked = checkSheetName(sheetName); !checked) {
        return checked;
    }
    if (Status checked = checkExcelLimits(table); !checked) {
        return checked;
    }
    Result<QByteArray> bytes = workbookBytes(version, sheetName, table);
    if (!bytes) {
        return bytes.status();
    }
    return saveFile(path, *bytes);
}

}  // namespace kestrane::spreadsheets
