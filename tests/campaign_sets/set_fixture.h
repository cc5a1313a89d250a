#pragma once

#include "dbase/dbf_field.h"
#include "store/database.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace kestrane::import::testing {

// A work folder with a new BDD.MDB and an import folder "importe/" whose
// campaign set tables can be written and attached as ECOLE … VALITEM.
class SetFixture {
public:
    SetFixture();

    QString folder() const { return dir_.path() + u'/'; }
    QString importFolder() const { return folder() + QStringLiteral("importe/"); }
    store::Database& db() { return *db_; }

    // Runs SQLite text directly; false when it fails.
    bool sql(const QString& text);
    // The first column of the first row of a query, as text ("" for none).
    QString text(const QString& query);

    // Writes `name`.dbf of a campaign set into `folder` (NO_CAMP, NO_OPER,
    // then the school set's columns of that table), a row per map of values
    // by column name, missing columns null. `numberField`, when given, takes
    // the place of the set tables' column of its name (NO_CAMP or NO_OPER).
    static bool writeSetTable(const QString& folder, const QString& name, const QList<QVariantMap>& rows,
                              const std::optional<dbase::DbfField>& numberField = std::nullopt);
    // Writes the five set tables into the import folder (rows of ECOLE and
    // CLASSE by school number, one pupil per class, one item and one value
    // per school) and attaches them, `numberField` as writeSetTable takes it.
    bool writeAndAttachSet(const QList<int>& schools, const QVariant& noCamp, int noOper,
                           const std::optional<dbase::DbfField>& numberField = std::nullopt);

private:
    QTemporaryDir dir_;
    std::shared_ptr<store::Database> db_;
};

}  // namespace kestrane::import::testing
