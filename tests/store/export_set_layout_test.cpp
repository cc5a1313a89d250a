#include "store/export_set_layout.h"

#include <gtest/gtest.h>

namespace kestrane::store {
namespace {

// The five school tables in the set's order, each with its columns, and the
// files named after them, written here once.
TEST(ExportSetLayout, SchoolTablesInTheSetsOrderWithTheirColumns) {
    const std::pair<const char*, QList<dbase::DbfField>> expected[] = {
        {"ECOLE", ecoleFields()}, {"CLASSE", classeFields()},   {"ELEVE", eleveFields()},
        {"ITEM", itemFields()},   {"VALITEM", valitemFields()},
    };
    ASSERT_EQ(kSchoolTables.size(), std::size(expected));
    for (std::size_t i = 0; i < kSchoolTables.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_STREQ(kSchoolTables[i].name, expected[i].first);
        EXPECT_EQ(kSchoolTables[i].fields(), expected[i].second);
    }
    EXPECT_EQ(schoolTableNames(), (QStringList{"ECOLE", "CLASSE", "ELEVE", "ITEM", "VALITEM"}));
    EXPECT_EQ(schoolTableFiles(), (QStringList{"ecole.dbf", "classe.dbf", "eleve.dbf", "item.dbf", "valitem.dbf"}));
}

// A district's set is fetched in this order; an imported set replaces the
// school tables and the further tables of the school program.
TEST(ExportSetLayout, TheFilesOfADistrictSetAndOfAnImportedSet) {
    EXPECT_EQ(kDistrictSetFiles, (QStringList{"ecole.dbf", "classe.dbf", "eleve.dbf", "item.dbf", "valitem.dbf",
                                              "krp.dbf", "expcamp.txt"}));
    EXPECT_EQ(kReplacedImportFiles, (QStringList{"ecole.dbf", "classe.dbf", "eleve.dbf", "item.dbf", "valitem.dbf",
                                                 "force.dbf", "parcours.dbf", "resultat.dbf", "question.dbf"}));
}

}  // namespace
}  // namespace kestrane::store
