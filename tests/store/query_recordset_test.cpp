// A query recordset opens on its first row alone and reads the rest of its
// pages as they are visited: every walk must still see each row once, in order.
#include "store_fixture.h"

#include "store/query_def.h"
#include "store/recordset.h"

namespace kestrane::store::testing {
namespace {

class QueryRecordsetWalk : public StoreFixture {
protected:
    // Opens "SELECT n FROM numbers" over `rows` rows numbered 1..rows.
    std::unique_ptr<Recordset> openNumbers(int rows) {
        sql(QStringLiteral("CREATE TABLE NUMBERS (N INTEGER); "
                           "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                           "INSERT INTO NUMBERS SELECT n FROM s WHERE %1 > 0;")
                .arg(rows));
        auto query = db_->createQueryDef(QStringLiteral("LES_NOMBRES"), QStringLiteral("SELECT N FROM NUMBERS;"));
        EXPECT_TRUE(query) << query.message().toStdString();
        auto recordset = query->openRecordset();
        EXPECT_TRUE(recordset) << recordset.message().toStdString();
        return recordset ? std::move(*recordset) : nullptr;
    }
};

TEST_F(QueryRecordsetWalk, EveryWalkSeesEachRowOnceInOrder) {
    for (int rows : {0, 1, 2, 511, 512, 513, 1100}) {
        SCOPED_TRACE(rows);
        sql(QStringLiteral("DROP TABLE IF EXISTS NUMBERS; DELETE FROM KESTRANE_QUERIES WHERE NAME = 'LES_NOMBRES';"));
        std::unique_ptr<Recordset> numbers = openNumbers(rows);
        ASSERT_TRUE(numbers);
        EXPECT_EQ(numbers->hasCurrent(), rows > 0);
        int seen = 0;
        for (; numbers->hasCurrent(); numbers->moveNext()) {
            ASSERT_EQ(numbers->field(QStringLiteral("N"))->toInt(), ++seen);
        }
        EXPECT_EQ(seen, rows);
        EXPECT_TRUE(numbers->eof());
        EXPECT_EQ(numbers->recordCount().value(), rows);

        // Backwards from the last row, then a jump from the first row across a page.
        numbers->moveLast();
        for (int expected = rows; expected > 0; --expected, numbers->movePrevious()) {
            ASSERT_TRUE(numbers->hasCurrent());
            ASSERT_EQ(numbers->field(QStringLiteral("N"))->toInt(), expected);
        }
        EXPECT_FALSE(numbers->hasCurrent());
        if (rows > 0) {
            numbers->moveFirst();
            EXPECT_EQ(*numbers->move(rows - 1), true);
            EXPECT_EQ(numbers->field(QStringLiteral("N"))->toInt(), rows);
            numbers->requery();
            EXPECT_EQ(*numbers->findFirst(QStringLiteral("N = ?"), {rows}), true);
            EXPECT_EQ(numbers->field(QStringLiteral("N"))->toInt(), rows);
        }
    }
}

}  // namespace
}  // namespace kestrane::store::testing
