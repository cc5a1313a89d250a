/*
 * Runs groupsAtTopLevel over a table of SQL texts and prints the text whose answer is not the
 * expected one.
 */
#include "store/query_recordset.h"

#include <gtest/gtest.h>

namespace kestrane::store {
namespace {

TEST(QueryShape, GroupedAtTheTopLevelOnly) {
    // The true rows vary letter case, break the line between GROUP and BY, or start with a WITH
    // clause. The false rows hold the words where they must not count: in a subquery, a WITH body,
    // a string, a quoted name, and inside longer words, as in MYGROUP BYNAME.
    const struct {
        const char* sql;
        bool grouped;
    } cases[] = {
        {"SELECT ZEP, Count(ZEP) FROM C_ECOLE GROUP BY ZEP", true},
        {"select zep from c_ecole group\n  by zep order by zep", true},
        {"WITH \"VIEW_CAMP\" AS (SELECT ZEP FROM C_ECOLE) SELECT VIEW_CAMP.ZEP AS ITEM, Count(VIEW_CAMP.ZEP) "
         "From VIEW_CAMP GROUP BY VIEW_CAMP.ZEP ORDER BY VIEW_CAMP.ZEP",
         true},
        {"SELECT * FROM (SELECT ZEP FROM C_ECOLE GROUP BY ZEP)", false},
        {"WITH V AS (SELECT ZEP FROM C_ECOLE GROUP BY ZEP) SELECT * FROM V", false},
        {"SELECT NOM FROM C_ECOLE WHERE NOM = 'GROUP BY'", false},
        {"SELECT \"GROUP BY\" FROM T", false},
        {"SELECT NOM FROM C_ECOLE ORDER BY NOM", false},
        {"SELECT MYGROUP BYNAME FROM T", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupsAtTopLevel(QString::fromUtf8(c.sql)), c.grouped) << c.sql;
    }
}

}  // namespace
}  // namespace kestrane::store
