// Checks against independent dBase libraries run with the system Python:
// dbfread reads what we write, and we read what the dbf package writes.
#include "dbase/dbf_table.h"

#include "support/succeeded.h"
#include "support/system_python.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace kestrane::dbase {
namespace {

// Prints the table named by its argument as one JSON object. Values follow the field order, and
// dates go through isoformat() because json cannot write a Python date: QDate(2005, 9, 1) comes
// back as "2005-09-01".
const char* const kDbfreadDump = R"(
import json, sys, dbfread
table = dbfread.DBF(sys.argv[1], load=True)
fields = [[f.name, f.type, f.length, f.decimal_count] for f in table.fields]
records = [[v.isoformat() if hasattr(v, 'isoformat') else v for v in r.values()] for r in table.records]
print(json.dumps({'encoding': table.encoding, 'fields': fields, 'records': records}))
)";

// The table is written in an inner block, so the DbfTable is destroyed before Python opens the
// file. Four rows go in and three are expected back, since dbfread keeps records marked as deleted
// out of table.records.
TEST(DbfOracle, DbfreadReadsWhatWeWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("national.dbf");
    const QList<DbfField> fields = {{"NOM", 'C', 20, 0}, {"NO", 'N', 4, 0},        {"NEG", 'N', 6, 0},
                                    {"MOY", 'N', 6, 2},  {"TAUX", 'F', 10, 4},     {"DNAIS", 'D', 8, 0},
                                    {"OK", 'L', 1, 0},   {"COMM_GLOB", 'M', 10, 0}};
    {
        Result<DbfTable> table = DbfTable::create(path, fields);
        ASSERT_TRUE(succeeded(table));
        // Œ, the curly quotes and € exist in cp1252 but not in Latin-1. The second row is blank in
        // all its fields. The last has leading blanks that must survive and a memo of 600
        // characters, more than one 512-byte memo block holds.
        const QList<QVariantList> rows = {
            {QStringLiteral("Œuvre “citée” é€"), 12, -4567, 99.99, 0.0625, QDate(2005, 9, 1), true,
             QStringLiteral("Première ligne\r\nseconde ligne « fin »")},
            {QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {"effacé", 1, 1, 1, 1, QDate(2000, 1, 1), false, "supprimé"},
            {"  marge", 0, 0, 0, -1.5, QDate(1999, 12, 31), false, QString(600, u'x')},
        };
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(succeeded(table->appendRecord(row)));
        }
        // Record indexes start at 0, so this marks the "effacé" row.
        ASSERT_TRUE(table->markDeleted(2));
    }
    const QJsonDocument dump = QJsonDocument::fromJson(runPython(kDbfreadDump, {path}));
    EXPECT_EQ(dump["encoding"].toString(), "cp1252");
    const QJsonArray expectedFields =
        QJsonDocument::fromJson(
            R"([["NOM","C",20,0],["NO","N",4,0],["NEG","N",6,0],["MOY","N",6,2],["TAUX","F",10,4],
            ["DNAIS","D",8,0],["OK","L",1,0],["COMM_GLOB","M",10,0]])")
            .array();
    EXPECT_EQ(dump["fields"].toArray(), expectedFields);
    QJsonArray expected;
    expected.append(QJsonArray{QStringLiteral("Œuvre “citée” é€"), 12, -4567, 99.99, 0.0625, "2005-09-01", true,
                               QStringLiteral("Première ligne\r\nseconde ligne « fin »")});
    // A default QJsonValue is JSON null. The blank text field comes back as an empty string, the
    // blank number, date, logical and memo fields as None.
    expected.append(QJsonArray{"", QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                               QJsonValue()});
    expected.append(QJsonArray{"  marge", 0, 0, 0, -1.5, "1999-12-31", false, QString(600, u'x')});
    EXPECT_EQ(dump["records"].toArray(), expected) << dump.toJson().toStdString();
}

// D, L and M are declared without a width; the reader must find 8, 1 and 10 in the file. The third
// record is deleted by index after being appended, which flags it but leaves it in the table.
const char* const kDbfWrite = R"(
import datetime, sys, dbf
table = dbf.Table(sys.argv[1], 'NOM C(12); NUM N(4,0); MOY N(6,2); TAUX F(8,3); DNAIS D; OK L; COMM M',
                  codepage='cp1252', dbf_type='db3')
table.open(dbf.READ_WRITE)
table.append(('Élève Œ', 42, 12.5, -3.125, datetime.date(1996, 2, 29), True, 'Mémo « x »\r\nfin'))
table.append(('', None, None, None, None, None, ''))
table.append(('gone', 1, 1, 1, datetime.date(2000, 1, 1), False, 'bye'))
dbf.delete(table[2])
table.close()
)";

TEST(DbfOracle, WeReadWhatTheDbfPackageWrites) {
    QTemporaryDir dir;
    const QString path = dir.filePath("eleve.dbf");
    runPython(kDbfWrite, {path});
    Result<DbfTable> table = DbfTable::open(path, DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    const QList<DbfField> fields = {{"NOM", 'C', 12, 0},  {"NUM", 'N', 4, 0}, {"MOY", 'N', 6, 2},  {"TAUX", 'F', 8, 3},
                                    {"DNAIS", 'D', 8, 0}, {"OK", 'L', 1, 0},  {"COMM", 'M', 10, 0}};
    EXPECT_EQ(table->fields(), fields);
    ASSERT_EQ(table->recordCount(), 3);
    // The None values must read as null, but the blank name and the empty memo as text: a QVariant
    // holding an empty QString is not null.
    const QList<QVariantList> expected = {
        {QStringLiteral("Élève Œ"), 42LL, 12.5, -3.125, QDate(1996, 2, 29), true, QStringLiteral("Mémo « x »\r\nfin")},
        {QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString()},
        {"gone", 1LL, 1.0, 1.0, QDate(2000, 1, 1), false, "bye"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Result<DbfRecord> record = table->readRecord(i);
        ASSERT_TRUE(succeeded(record));
        // A deleted record still counts in recordCount() and can be read with its values.
        EXPECT_EQ(record->deleted, i == 2);
        for (int field = 0; field < fields.size(); ++field) {
            SCOPED_TRACE(fields[field].name.toStdString());
            // A null variant and an empty string both give "" from toString(), so nullness is
            // compared separately. The text comparison leaves the numeric type open: 42 prints
            // alike as an integer and as a double.
            EXPECT_EQ(record->values[field].isNull(), expected[i][field].isNull());
            EXPECT_EQ(record->values[field].toString(), expected[i][field].toString());
        }
    }
}

}  // namespace
}  // namespace kestrane::dbase
