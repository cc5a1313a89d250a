/*
 * Gives the import tables dBase files with unexpected columns, names and values, and checks what
 * the import makes of them. Most tests write a normal set, swap one table for a variant through
 * replaceAndAttach, then run the merge, the import of a single school or checkImportTables alone.
 * A refusal has to come before the campaign tables gain a row or a column. The last test starts
 * instead from campaign tables that already have a column named rowid, and expects correct
 * numbering all the same.
 */
#include "import/campaign_merge.h"
#include "import/import_table_checks.h"
#include "import/school_rows.h"

#include "set_fixture.h"

#include "dbase/dbf_table.h"
#include "store/export_set_layout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

namespace kestrane::import {
namespace {

using testing::SetFixture;

const QDate kToday(2005, 11, 20);

// One table of a set, replaced by a hostile variant: its fields and one row.
struct HostileTable {
    // Lower-case stem of the file; replaceAndAttach attaches the table under the same name in
    // upper case.
    const char* name;
    QList<dbase::DbfField> fields;
    // Keyed by field name; a field without an entry is written empty.
    QVariantMap row;
};

// Writes each field's name into the header of the table at `path`, as
// another program may, whatever dBase allows.
bool writeFieldNames(const QString& path, const QList<dbase::DbfField>& fields) {
    // ReadWrite opens the file without truncating it, so the records and the rest of the header
    // survive.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A dBase header has 32 bytes, followed by one 32-byte descriptor per field that starts
        // with an 11-byte name padded with zeros. The name of field 2, for example, is written at
        // offset 32 + 64 = 96.
        const QByteArray name = fields[i].name.toLatin1().leftJustified(11, '\0', true);
        if (!file.seek(32 + 32 * i) || file.write(name) != name.size()) {
            return false;
        }
    }
    return true;
}

bool replaceAndAttach(SetFixture& set, const HostileTable& table) {
    const QString name = QString::fromLatin1(table.name);
    const QString path = set.importFolder() + name + QStringLiteral(".dbf");
    QFile::remove(path);
    // The table is created with the plain names F0, F1 and so on, so that its creation does not
    // depend on the hostile names being accepted. Each value must be looked up by the real name
    // before the next statement overwrites it.
    QList<dbase::DbfField> placeholders = table.fields;
    QVariantList values;
    for (qsizetype i = 0; i < placeholders.size(); ++i) {
        values << table.row.value(placeholders[i].name);
        placeholders[i].name = QStringLiteral("F%1").arg(i);
    }
    {
        // The inner block ends the table object's life before writeFieldNames opens the same file.
        Result<dbase::DbfTable> written = dbase::DbfTable::create(path, placeholders);
        if (!written || !written->appendRecord(values)) {
            return false;
        }
    }
    return writeFieldNames(path, table.fields) &&
           set.db().attachDbaseTable(name.toUpper(), set.importFolder(), name + QStringLiteral(".dbf"));
}

// The helpers from here on take the list by value and return the changed copy, so the caller's
// list stays as it was.
QList<dbase::DbfField> withField(QList<dbase::DbfField> fields, const dbase::DbfField& extra) {
    fields.append(extra);
    return fields;
}

// Keeps the field's position in the record; a name that is not in the list changes nothing.
QList<dbase::DbfField> replacing(QList<dbase::DbfField> fields, const dbase::DbfField& field) {
    for (dbase::DbfField& existing : fields) {
        if (existing.name == field.name) {
            existing = field;
        }
    }
    return fields;
}

QList<dbase::DbfField> withoutField(QList<dbase::DbfField> fields, const char* name) {
    fields.removeIf([name](const dbase::DbfField& field) { return field.name == QLatin1String(name); });
    return fields;
}

// Adds X01, X02 and so on, padded to two digits. A count of 21 is one more than the 20 unknown
// columns the refusal message names as the limit.
QList<dbase::DbfField> withManyColumns(int count) {
    QList<dbase::DbfField> fields = store::ecoleFields();
    for (int n = 1; n <= count; ++n) {
        fields.append({QStringLiteral("X%1").arg(n, 2, 10, QLatin1Char('0')), 'N', 1, 0});
    }
    return fields;
}

struct HostileCase {
    const char* what;
    HostileTable table;
    const char* message;  // a part of the refusal
};

// Each set is refused with a message before anything is written.
TEST(HostileSet, IsRefusedBeforeAnythingIsWritten) {
    const QVariantMap school{{"NO_ECOLE", 1}, {"NOM_ECOLE", "Ecole"}};
    // Longer than the 40 characters the campaign column takes, but within the 60-character field
    // that the case declares, so the file itself holds it whole.
    const QString longName(50, u'N');
    // rowid, oid and _rowid_ are SQLite's names for a row's built-in number, in upper or lower
    // case, and a real column of that name hides it. The text cases matter because SQLite converts
    // loosely: as a number, '12ab' reads as 12 and '1e10' as 10000000000.
    const HostileCase cases[] = {
        {"a rowid column", {"ecole", withField(store::ecoleFields(), {"ROWID", 'N', 4, 0}), school}, "ROWID"},
        {"an oid column", {"ecole", withField(store::ecoleFields(), {"OID", 'N', 4, 0}), school}, "OID"},
        {"a _rowid_ column", {"ecole", withField(store::ecoleFields(), {"_ROWID_", 'N', 4, 0}), school}, "_ROWID_"},
        {"a lower-case rowid column",
         {"ecole", withField(store::ecoleFields(), {"rowid", 'N', 4, 0}), school},
         "rowid"},
        {"a lower-case oid column", {"ecole", withField(store::ecoleFields(), {"oid", 'N', 4, 0}), school}, "oid"},
        {"a name with a blank",
         {"ecole", withField(store::ecoleFields(), {"NO CLASSE", 'N', 4, 0}), school},
         "« NO CLASSE »"},
        {"a name with a quote",
         {"ecole", withField(store::ecoleFields(), {"NO\"CLASSE", 'N', 4, 0}), school},
         "« NO\"CLASSE »"},
        {"a name with a hyphen",
         {"ecole", withField(store::ecoleFields(), {"NO-CLASSE", 'N', 4, 0}), school},
         "« NO-CLASSE »"},
        {"pupils without NOM", {"eleve", withoutField(store::eleveFields(), "NOM"), {{"NOECOLE", 1}}}, "NOM"},
        {"a text school number",
         {"ecole", replacing(store::ecoleFields(), {"NO_ECOLE", 'C', 10, 0}), {{"NO_ECOLE", "abc"}}},
         "« abc »"},
        {"a half number",
         {"ecole", replacing(store::ecoleFields(), {"NO_ECOLE", 'C', 10, 0}), {{"NO_ECOLE", "12ab"}}},
         "« 12ab »"},
        {"an exponent",
         {"ecole", replacing(store::ecoleFields(), {"NO_ECOLE", 'C', 10, 0}), {{"NO_ECOLE", "1e10"}}},
         "« 1e10 »"},
        {"an over-long school name",
         {"ecole",
          replacing(store::ecoleFields(), {"NOM_ECOLE", 'C', 60, 0}),
          {{"NO_ECOLE", 1}, {"NOM_ECOLE", longName}}},
         "50 caractères"},
        {"too many unknown columns", {"ecole", withManyColumns(21), school}, "plus de 20 colonnes"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ways into the campaign must refuse the table, the merge of a whole set and the
        // import of one school, each tried on a fixture of its own.
        for (bool wholeSet : {true, false}) {
            SetFixture set;
            ASSERT_TRUE(set.writeAndAttachSet({1}, 0, 0));
            ASSERT_TRUE(replaceAndAttach(set, c.table));
            // Taken before the attempt, so the comparison below shows whether a refused set still
            // added its unknown columns to C_ECOLE.
            const QString columnsBefore = set.text("SELECT GROUP_CONCAT(name) FROM pragma_table_info('C_ECOLE')");
            const Status refused = wholeSet ? mergeCampaignSet(set.db(), 1, QStringLiteral("Nord"), kToday).status()
                                            : recordSchool(set.db(), 1, kToday, QStringLiteral("Ecole : 1")).status();
            ASSERT_FALSE(refused) << (wholeSet ? "merge" : "school import");
            EXPECT_TRUE(refused.message().contains(QString::fromUtf8(c.message))) << refused.message().toStdString();
            // Counts cannot be negative, so a sum of 0 proves that all three tables are empty.
            EXPECT_EQ(set.text("SELECT (SELECT COUNT(*) FROM OPERATION) + (SELECT COUNT(*) FROM C_ECOLE) + "
                               "(SELECT COUNT(*) FROM C_ELEVE)"),
                      "0");
            EXPECT_EQ(set.text("SELECT GROUP_CONCAT(name) FROM pragma_table_info('C_ECOLE')"), columnsBefore);
        }
    }
}

struct EdgeCase {
    const char* what;
    dbase::DbfField field;  // replaces the field of that name in ecole.dbf
    QVariant value;
    // Whether checkImportTables must accept the value.
    bool fits;
};

// Values at the edge of the width their campaign column declares.
TEST(HostileSet, ValuesAreMeasuredAgainstTheirDeclaredWidth) {
    // The file's fields are mostly wider than the campaign's columns, so the file can hold values
    // that the column cannot. NO_ECOLE takes four digits with the sign not counted: -9999 fits and
    // -10000 does not. NOM_ECOLE takes 40 characters, not bytes: 40 letters é fit although they
    // fill 80 bytes in UTF-8.
    const EdgeCase cases[] = {
        {"largest school number", {"NO_ECOLE", 'N', 6, 0}, 9999, true},
        {"smallest school number", {"NO_ECOLE", 'N', 6, 0}, -9999, true},
        {"school number one digit too long", {"NO_ECOLE", 'N', 6, 0}, 10000, false},
        {"negative school number one digit too long", {"NO_ECOLE", 'N', 6, 0}, -10000, false},
        {"fractional school number", {"NO_ECOLE", 'N', 6, 1}, 1.5, false},
        {"empty school number", {"NO_ECOLE", 'N', 6, 0}, QVariant(), true},
        {"accented name of the full length", {"NOM_ECOLE", 'C', 60, 0}, QString(40, u'é'), true},
        {"accented name one letter too long", {"NOM_ECOLE", 'C', 60, 0}, QString(41, u'é'), false},
        {"name in a field as wide as its column", {"NOM_ECOLE", 'C', 40, 0}, QString(40, u'N'), true},
        {"number in a text column", {"NOM_ECOLE", 'N', 10, 0}, 123, true},
        {"date in a text column", {"NOM_ECOLE", 'D', 8, 0}, QDate(2006, 3, 20), true},
        {"logical school number", {"NO_ECOLE", 'L', 1, 0}, true, true},
        {"date school number", {"NO_ECOLE", 'D', 8, 0}, QDate(2006, 3, 20), false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFixture set;
        ASSERT_TRUE(set.writeAndAttachSet({1}, 0, 0));
        // Starts from a row that fits; insert() then replaces the entry under test, so the result
        // depends on that value alone.
        QVariantMap row{{"NO_ECOLE", 1}, {"NOM_ECOLE", "Ecole"}};
        row.insert(c.field.name, c.value);
        ASSERT_TRUE(replaceAndAttach(set, {"ecole", replacing(store::ecoleFields(), c.field), row}));
        EXPECT_EQ(checkImportTables(set.db()).ok(), c.fits);
    }
}

// A database that an earlier version let a set give a rowid column keeps
// numbering only the rows each import appends.
TEST(HostileSet, AShadowedRowIdNoLongerMisnumbersLaterImports) {
    SetFixture set;
    // In these tables the name rowid now means the added column, which holds 7000 in the old rows
    // and tells nothing about the order of insertion. Code that picked out the appended rows by
    // that name would read this column.
    ASSERT_TRUE(
        set.sql("ALTER TABLE C_ECOLE ADD COLUMN ROWID NUMERIC(4,0);"
                "ALTER TABLE C_ELEVE ADD COLUMN rowid NUMERIC(4,0);"
                "INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (5, 1);"
                "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, ROWID) VALUES (5, 1, 1, 7000);"
                "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOM, rowid) VALUES (5, 1, 1, 'Ancien', 7000);"));
    ASSERT_TRUE(set.writeAndAttachSet({1, 2}, 0, 0));
    Result<CampaignMerge> merged = mergeCampaignSet(set.db(), 1, QStringLiteral("Nord"), kToday);
    ASSERT_TRUE(merged) << merged.message().toStdString();
    // Sorted by the text itself because rowid no longer gives insertion order here. Campaign 1 had
    // no school, so schools 1 and 2 become 2 and 3, while campaign 5's row keeps its number.
    EXPECT_EQ(set.text("SELECT GROUP_CONCAT(x) FROM (SELECT NO_CAMP || ':' || NO_ECOLE AS x FROM C_ECOLE ORDER BY x)"),
              "1:2,1:3,5:1");
    EXPECT_EQ(set.text("SELECT GROUP_CONCAT(x) FROM (SELECT NO_CAMP || ':' || NOECOLE || ':' || NOM AS x FROM C_ELEVE "
                       "ORDER BY x)"),
              "1:2:Nom,1:3:Nom,5:1:Ancien");
}

}  // namespace
}  // namespace kestrane::import
