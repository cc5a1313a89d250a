/*
 * Fills the gaps in the names of the first ECOLE row and writes them back in one edit. The four
 * values are first read into a map and corrected there, so a failed read returns before the row is
 * put in edit, and the user is asked for a name before that too. The name handed back is read from
 * the row after the update.
 */
#include "import/school_names.h"

#include "store/database.h"
#include "store/recordset.h"

namespace kestrane::import {

namespace {

// The limit given to the user when the fields of ECOLE cannot be read or NOM_ECOLE is not among
// them.
constexpr int kDefaultNameWidth = 40;

bool isEmpty(const QVariant& value) { return value.isNull() || value.toString().isEmpty(); }

int nameWidth(const store::Database& database) {
    const auto fields = database.attachedFields(QStringLiteral("ECOLE"));
    for (const dbase::DbfField& field : fields.value_or(QList<dbase::DbfField>())) {
        if (field.name.compare(QStringLiteral("NOM_ECOLE"), Qt::CaseInsensitive) == 0) {
            return field.length;
        }
    }
    return kDefaultNameWidth;
}

}  // namespace

Result<SchoolRow> completeSchoolRow(store::DataSource& ECOLE, const ProvideName& provideName) {
    const Result<std::shared_ptr<store::Database>> database = ECOLE.database();
    if (!database) {
        return database.status();
    }
    store::Recordset* rows = ECOLE.recordset();
    if (!rows) {
        return Status::failure(QStringLiteral("La table ECOLE n'est pas ouverte."));
    }
    // A failed move passes its own status on; a move that succeeds but answers false means the
    // table has no row.
    if (Result<bool> first = rows->moveFirst(); !first || !*first) {
        return first ? Status::failure(QStringLiteral("La table ECOLE ne contient aucune école.")) : first.status();
    }
    QVariantMap values;
    for (const char* name : {"NOM_ECOLE", "NOM_COMM", "NOM_COLL", "NOM_COMC"}) {
        Result<QVariant> value = rows->field(QLatin1String(name));
        if (!value) {
            return value.status();
        }
        values.insert(QLatin1String(name), *value);
    }
    SchoolRow row;
    if (isEmpty(values["NOM_ECOLE"])) {
        row.typedName = provideName(nameWidth(**database));
        values["NOM_ECOLE"] = row.typedName;
    }
    // Done after the prompt, so quotes the user typed are replaced as well.
    values["NOM_ECOLE"] = values["NOM_ECOLE"].toString().replace(u'"', u'\'');
    // Must be noted before the loop below, which overwrites the empty NOM_COLL.
    row.collegeCompleted = isEmpty(values["NOM_COLL"]);
    for (const char* name : {"NOM_COMM", "NOM_COLL", "NOM_COMC"}) {
        if (isEmpty(values[QLatin1String(name)])) {
            values[QLatin1String(name)] = kNotGiven;
        }
    }
    Status saved = rows->edit();
    // The condition tests `saved`, so the first field refused ends the loop and the update is
    // skipped.
    for (auto it = values.cbegin(); saved && it != values.cend(); ++it) {
        saved = rows->setField(it.key(), it.value());
    }
    if (saved) {
        saved = rows->update();
    }
    if (!saved) {
        rows->cancelUpdate();
        return saved;
    }
    const Result<QVariant> savedName = rows->field(QStringLiteral("NOM_ECOLE"));
    if (!savedName) {
        return savedName.status();
    }
    row.name = savedName->toString();
    return row;
}

}  // namespace kestrane::import
