/*
 * Checks that the two national files are copied to the exchange folder as a pair, under upper-case
 * names, or not at all. The fixture prepares new files in one folder and an older table in the
 * other, and the tests compare the names and contents found after the copy.
 */
#include "exchange/national_files.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

class NationalFilesCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(import_));
        ASSERT_TRUE(writeFile(import_ + "/NATIONAL.dbf", "new dbf"));
        ASSERT_TRUE(writeFile(import_ + "/NATIONAL.dbt", "new dbt"));
        ASSERT_TRUE(QDir().mkpath(exchange_));
        ASSERT_TRUE(writeFile(exchange_ + "/national.dbf", "previous dbf"));
    }

    QStringList exchangeEntries() const {
        return QDir(exchange_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir work_;
    // Built from work_, which must stay declared above: members are initialised in the order of
    // their declaration.
    QString import_ = work_.filePath("importe");
    QString exchange_ = work_.filePath("echange");
};

TEST_F(NationalFilesCopy, ThePairReplacesThePreviousOneWhateverItsCase) {
    ASSERT_TRUE(writeFile(exchange_ + "/national.dbt", "previous dbt"));
    const Status copied = copie_fichiers_nationaux(import_, exchange_);
    ASSERT_TRUE(copied.ok()) << copied.message().toStdString();
    EXPECT_EQ(exchangeEntries(), QStringList({"NATIONAL.DBF", "NATIONAL.DBT"}));
    EXPECT_EQ(readFile(exchange_ + "/NATIONAL.DBF"), "new dbf");
    EXPECT_EQ(readFile(exchange_ + "/NATIONAL.DBT"), "new dbt");
}

TEST_F(NationalFilesCopy, APairThatCannotAllTakeTheirPlaceLeavesThePreviousPairWhole) {
    // A folder holds the name of the second file, so the pair cannot be completed even though the
    // first could be placed.
    ASSERT_TRUE(QDir().mkpath(exchange_ + "/NATIONAL.DBT"));
    const Status copied = copie_fichiers_nationaux(import_, exchange_);
    EXPECT_FALSE(copied.ok());
    EXPECT_TRUE(copied.message().startsWith("Les fichiers nationaux n'ont pas été copiés"))
        << copied.message().toStdString();
    // The names sort with their case, capitals first; a leftover temporary file would show here.
    EXPECT_EQ(exchangeEntries(), QStringList({"NATIONAL.DBT", "national.dbf"}));
    EXPECT_EQ(readFile(exchange_ + "/national.dbf"), "previous dbf");
}

}  // namespace
}  // namespace kestrane::exchange
