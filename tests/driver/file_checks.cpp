/*
 * Checks files on disk against what a scenario expects. Raw bytes and folder entries are compared
 * directly, while dBase, Excel, PDF and RTF files are first turned into text by an outside program
 * run through QProcess. For dBase files, queryText builds a second text from the database in the
 * same tab-separated layout, and the two must be equal. The other document checks only look for
 * fragments in the reader's output. Mismatches are reported through differ, which shows both
 * sides.
 */
#include "file_checks.h"

#include "platform/windows1252.h"
#include "store/database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace kestrane::driver {

namespace {

// Prints the file's field names, then one line per record, values separated
// by TABs in the normal form described in file_checks.h.
constexpr const char* kDbfreadScript = R"(
import sys, datetime
from dbfread import DBF
table = DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
def norm(v):
    if v is None: return ''
    if isinstance(v, (datetime.date, datetime.datetime)): return v.isoformat()
    if isinstance(v, float) and v.is_integer(): return str(int(v))
    return str(v).rstrip(' ')
sys.stdout.write('\t'.join(table.field_names) + '\n')
for record in table:
    sys.stdout.write('\t'.join(norm(v) for v in record.values()) + '\n')
)";

// Prints the workbook's first sheet: "sheet NAME", then one line per row,
// cells separated by TABs, whole numbers without decimals, dates YYYY-MM-DD.
constexpr const char* kXlrdScript = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], ragged_rows=True)
sheet = book.sheet_by_index(0)
def norm(c):
    if c.ctype == xlrd.XL_CELL_DATE:
        return '%04d-%02d-%02d' % xlrd.xldate_as_tuple(c.value, book.datemode)[:3]
    if c.ctype == xlrd.XL_CELL_NUMBER and c.value.is_integer():
        return str(int(c.value))
    return str(c.value)
sys.stdout.write('sheet ' + sheet.name + '\n')
for r in range(sheet.nrows):
    sys.stdout.write('\t'.join(norm(c) for c in sheet.row(r)) + '\n')
)";

// The C++ twin of norm() in kDbfreadScript: a change to one needs the same change in the other, or
// equal data will compare as different.
QString normalValue(const QVariant& value) {
    if (value.isNull()) {
        return QString();
    }
    if (value.typeId() == QMetaType::QDate) {
        return value.toDate().toString(Qt::ISODate);
    }
    // Converting to qint64 cuts off the fraction, so only whole numbers pass: 12.0 becomes "12",
    // while 12.5 is compared with 12, fails and is written "12.5" further down.
    if (value.typeId() == QMetaType::Double && value.toDouble() == qint64(value.toDouble())) {
        return QString::number(qint64(value.toDouble()));
    }
    QString text = value.toString();
    // Strips blanks only, like rstrip(' ') in the script; tabs and line breaks at the end stay.
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

// Writes the column names and then one line per row, each ended by a line feed, exactly as the
// script prints them. After a failure, text may hold the rows read so far.
bool queryText(const QString& databasePath, const QString& query, QString& text, QString& error) {
    Result<std::shared_ptr<store::Database>> database = store::Database::open(databasePath);
    if (!database) {
        error = database.message();
        return false;
    }
    Result<store::Statement> statement = (*database)->connection().prepare(query);
    if (!statement) {
        error = statement.message();
        return false;
    }
    QStringList names;
    for (int i = 0; i < statement->columnCount(); ++i) {
        names << statement->columnName(i);
    }
    text = names.join(u'\t') + u'\n';
    Status status;
    while (statement->step(&status)) {
        QStringList values;
        for (int i = 0; i < statement->columnCount(); ++i) {
            values << normalValue(statement->value(i));
        }
        text += values.join(u'\t') + u'\n';
    }
    // The loop ends both after the last row and on a failed step; only the status tells which it
    // was.
    error = status.message();
    return status.ok();
}

// Returns false in every case, so that "found == wanted || differ(...)" leaves error untouched on
// a match and fills it otherwise.
bool differ(QString& error, const QString& what, const QString& expected, const QString& found) {
    error = QStringLiteral("%1:\nexpected:\n%2\nfound:\n%3").arg(what, expected, found);
    return false;
}

// Runs a reader of documents and looks for each expected text in what it writes.
bool expectReadText(const QString& program, const QStringList& arguments, bool windows1252, const QStringList& expected,
                    QString& error) {
    QProcess reader;
    reader.start(program, arguments);
    // Waits up to 60 seconds. A program that could not be started also makes waitForFinished
    // return false.
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        error = QStringLiteral("%1 failed on %2").arg(program, arguments.join(u' '));
        return false;
    }
    const QByteArray output = reader.readAllStandardOutput();
    const QString text = windows1252 ? platform::fromWindows1252(output) : QString::fromUtf8(output);
    for (const QString& wanted : expected) {
        // Each text is sought on its own in the whole output, so neither order nor repetition is
        // checked. With an empty list, it is enough that the reader succeeds.
        if (!text.contains(wanted)) {
            return differ(error, arguments.join(u' '), wanted, text);
        }
    }
    return true;
}

}  // namespace

bool expectFileBytes(const QString& path, const QString& expected, const QString& workFolder, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QByteArray found = file.readAll();
    // The folder is put in before encoding, so its name is converted to Windows-1252 along with
    // the rest.
    const QByteArray wanted = platform::toWindows1252(QString(expected).replace(QStringLiteral("{work}"), workFolder));
    // The comparison is on raw bytes, line ends included. Percent encoding is for the report only
    // and makes invisible bytes readable: "a b" followed by CR LF shows as "a b%0D%0A".
    return found == wanted || differ(error, path, QString::fromLatin1(wanted.toPercentEncoding(" /:.")),
                                     QString::fromLatin1(found.toPercentEncoding(" /:.")));
}

bool expectEntries(const QString& folder, const QStringList& expected, QString& error) {
    QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Both lists are sorted by the same rule, so the caller may name the entries in any order.
    found.sort();
    QStringList wanted = expected;
    wanted.sort();
    return found == wanted || differ(error, folder, wanted.join(u' '), found.join(u' '));
}

bool expectDbfread(const QString& path, const QString& databasePath, const QString& query, QString& error) {
    QProcess reader;
    // With -c, Python puts the argument after the script into sys.argv[1], where the script
    // expects the path.
    reader.start(QStringLiteral(KESTRANE_SYSTEM_PYTHON), {QStringLiteral("-c"), QLatin1String(kDbfreadScript), path});
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        error = QStringLiteral("dbfread failed on %1: %2").arg(path, QString::fromUtf8(reader.readAllStandardError()));
        return false;
    }
    const QString found = QString::fromUtf8(reader.readAllStandardOutput());
    QString wanted;
    if (!queryText(databasePath, query, wanted, error)) {
        return false;
    }
    // The texts are compared whole, so the query must return its rows in the order of the file's
    // records.
    return found == wanted || differ(error, path, wanted, found);
}

bool expectXlsText(const QString& path, const QStringList& expected, QString& error) {
    return expectReadText(QStringLiteral(KESTRANE_SYSTEM_PYTHON),
                          {QStringLiteral("-c"), QLatin1String(kXlrdScript), path}, false, expected, error);
}

bool expectPdfText(const QString& path, const QStringList& expected, QString& error) {
    // The final "-" sends the text to standard output, where expectReadText picks it up; the UTF-8
    // option goes with the false passed for windows1252.
    return expectReadText(QStringLiteral("/usr/bin/pdftotext"),
                          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}, false, expected,
                          error);
}

bool expectRtfText(const QString& path, const QStringList& expected, QString& error) {
    // Here the output is decoded as Windows-1252. --nopict keeps unrtf from storing embedded
    // pictures as files in the current folder.
    return expectReadText(QStringLiteral("/usr/bin/unrtf"),
                          {QStringLiteral("--nopict"), QStringLiteral("--text"), path}, true, expected, error);
}

}  // namespace kestrane::driver
