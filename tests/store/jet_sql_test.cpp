/*
 * Checks Jet SQL in two stages: first the SQLite text that translateJetSql produces, then the rows
 * that such statements give or change in a real database. The translation tests need no database
 * and compare whole texts through expectTranslations. The run tests fill a database with
 * addCampaign, go through stored queries, compiled queries or execute, and compare rows flattened
 * to one string. The two stages support each other: a rewrite such as dropping a column from GROUP
 * BY is fixed as text in the first and shown to keep the results in the second.
 */
#include "store/jet_sql.h"
#include "store/query_def.h"
#include "store/recordset.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

namespace kestrane::store {
namespace {

// Every row of a recordset as "a|b;c|d" (null as "-"), numbers without zeros.
QString render(Recordset& recordset) {
    // A move yields a result that holds whether there is a row, hence the two checks in the loop.
    // A recordset without rows gives an empty string, whereas one row with a null gives "-".
    QStringList rows;
    for (auto moved = recordset.moveFirst(); moved && *moved; moved = recordset.moveNext()) {
        QStringList values;
        for (const QString& name : recordset.fieldNames()) {
            const QVariant value = *recordset.field(name);
            values << (value.isNull() ? QStringLiteral("-") : value.toString());
        }
        rows << values.join(u'|');
    }
    return rows.join(u';');
}

// The SQLite text is compared character by character, so spacing counts: the two blanks in
// "NO_CAMP =  3" have to survive the translation.
struct TranslationCase {
    const char* name;
    const char* jet;
    const char* sqlite;
};

// Each Jet text translates to its SQLite text, NUM_CAMP and X_NIV being the
// parameters.
template <std::size_t N>
void expectTranslations(const TranslationCase (&cases)[N]) {
    // A text that fails to translate ends this function, as ASSERT returns from it; a mere
    // difference in the text lets the remaining cases run.
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QString> translated = translateJetSql(QString::fromUtf8(c.jet), {"NUM_CAMP", "X_NIV"});
        ASSERT_TRUE(translated) << translated.message().toStdString();
        EXPECT_EQ(translated->toStdString(), c.sqlite);
    }
}

TEST(JetSqlTranslation, TranslatesTheProgramsStatements) {
    // DISTINCTROW, the final semicolon and the column list of a DELETE disappear, and SET loses
    // its table prefixes, which SQLite does not accept there. A HAVING without an aggregate moves
    // into WHERE, both filters in parentheses so that an OR in either keeps its meaning. Grouped
    // queries without an order get one, because SQL promises none for groups. Parameters match in
    // any case and take their declared spelling, [num_camp] becoming :NUM_CAMP, while the
    // qualified T.NUM_CAMP stays a column. In texts a doubled quote becomes one and an apostrophe
    // is doubled.
    const TranslationCase cases[] = {
        {"renumbering update",
         "UPDATE DISTINCTROW C_ECOLE SET C_ECOLE.NO_CAMP =  3, C_ECOLE.NO_ECOLE =  1 WHERE ((C_ECOLE.NO_CAMP=0));",
         "UPDATE C_ECOLE SET NO_CAMP =  3, NO_ECOLE =  1 WHERE ((C_ECOLE.NO_CAMP=0))"},
        {"deletion of unnamed pupils",
         "DELETE DISTINCTROW C_ELEVE.*, C_ELEVE.NOM FROM C_ELEVE WHERE ((C_ELEVE.NOM=''));",
         "DELETE FROM C_ELEVE WHERE ((C_ELEVE.NOM=''))"},
        {"double-quoted text",
         "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and VIEW_RAPPORT.NIVEAU "
         "= \"CE2\";",
         "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and VIEW_RAPPORT.NIVEAU "
         "= 'CE2'"},
        {"grouped rows are ordered",
         "SELECT DISTINCTROW VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, "
         "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.T1_EVALN, VIEW_RAPPORT.NIVEAU HAVING "
         "((VIEW_RAPPORT.NIVEAU=\"CE2\"));",
         "SELECT VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, VIEW_RAPPORT.NIVEAU From "
         "VIEW_RAPPORT WHERE ((VIEW_RAPPORT.NIVEAU='CE2')) GROUP BY VIEW_RAPPORT.T1_EVALN ORDER BY "
         "VIEW_RAPPORT.T1_EVALN"},
        {"grouping filter joins the row filter", "SELECT A, Count(B) FROM T WHERE B > 0 GROUP BY A HAVING A = 1",
         "SELECT A, Count(B) FROM T WHERE (B > 0) AND (A = 1) GROUP BY A ORDER BY A"},
        {"aggregate filter stays", "SELECT A FROM T GROUP BY A HAVING Count(B) > 2;",
         "SELECT A FROM T GROUP BY A HAVING Count(B) > 2 ORDER BY A"},
        {"flat sort without semicolon",
         "SELECT DISTINCTROW VIEW_CAMP.ZEP AS ITEM, Count(VIEW_CAMP.ZEP) AS nb_item From VIEW_CAMP GROUP BY "
         "VIEW_CAMP.ZEP",
         "SELECT VIEW_CAMP.ZEP AS ITEM, Count(VIEW_CAMP.ZEP) AS nb_item From VIEW_CAMP GROUP BY VIEW_CAMP.ZEP ORDER BY "
         "VIEW_CAMP.ZEP"},
        {"explicit order is kept", "SELECT A FROM T GROUP BY A ORDER BY A DESC",
         "SELECT A FROM T GROUP BY A ORDER BY A DESC"},
        {"parameters, not qualified names",
         "SELECT * FROM T WHERE NO_CAMP = [num_camp] AND T.NUM_CAMP = 1 AND X_NIV = 'a'",
         "SELECT * FROM T WHERE NO_CAMP = :NUM_CAMP AND T.NUM_CAMP = 1 AND :X_NIV = 'a'"},
        {"quotes and concatenation", "SELECT \"l'école \"\"A\"\"\" & NOM FROM T",
         "SELECT 'l''école \"A\"' || NOM FROM T"},
    };
    expectTranslations(cases);
}

// A grouping column that the row filter fixes to one value is left out of
// GROUP BY (and of the order that follows it), and only then.
TEST(JetSqlTranslation, LeavesOutOfTheGroupsAColumnTheFilterFixes) {
    // A column counts as fixed when a term joined by AND at the top of the filter equates it, on
    // either side, with a literal or parameter. With B = 1 OR C = 2, a row may have C = 2 and any
    // B, so B stays. The AND of a BETWEEN joins no terms, and B = 1 inside a subquery filters the
    // rows of U. B and T.B do not count as the same name, though T.[B] and T.B do. The last
    // grouping column stays even if fixed: without GROUP BY an aggregate returns a row even when
    // nothing matches.
    const TranslationCase cases[] = {
        {"fixed by WHERE", "SELECT A, B, Count(C) FROM T WHERE ((B = 'x') AND C > 0) GROUP BY B, A",
         "SELECT A, B, Count(C) FROM T WHERE ((B = 'x') AND C > 0) GROUP BY A ORDER BY A"},
        {"fixed by a parameter, first of three", "SELECT A FROM T WHERE 2 = T.[B] And [X_NIV] = T.B GROUP BY T.B, A, D",
         "SELECT A FROM T WHERE 2 = T.[B] And :X_NIV = T.B GROUP BY A, D ORDER BY A, D"},
        {"two of three", "SELECT A FROM T WHERE B = 1 AND D = 2 GROUP BY B, A, D",
         "SELECT A FROM T WHERE B = 1 AND D = 2 GROUP BY A ORDER BY A"},
        {"the only term stays", "SELECT B, Count(A) FROM T WHERE B = 1 GROUP BY B",
         "SELECT B, Count(A) FROM T WHERE B = 1 GROUP BY B ORDER BY B"},
        {"OR", "SELECT A FROM T WHERE B = 1 OR C = 2 GROUP BY A, B",
         "SELECT A FROM T WHERE B = 1 OR C = 2 GROUP BY A, B ORDER BY A, B"},
        {"AND of a BETWEEN", "SELECT A FROM T WHERE C BETWEEN 1 AND B = 2 GROUP BY A, B",
         "SELECT A FROM T WHERE C BETWEEN 1 AND B = 2 GROUP BY A, B ORDER BY A, B"},
        {"another name", "SELECT A FROM T WHERE B = 1 GROUP BY A, T.B",
         "SELECT A FROM T WHERE B = 1 GROUP BY A, T.B ORDER BY A, T.B"},
        {"compared to a column", "SELECT A FROM T WHERE B = C GROUP BY A, B",
         "SELECT A FROM T WHERE B = C GROUP BY A, B ORDER BY A, B"},
        {"not equal", "SELECT A FROM T WHERE B <> 1 GROUP BY A, B",
         "SELECT A FROM T WHERE B <> 1 GROUP BY A, B ORDER BY A, B"},
        {"another collation", "SELECT A FROM T WHERE B = 'x' COLLATE BINARY GROUP BY A, B",
         "SELECT A FROM T WHERE B = 'x' COLLATE BINARY GROUP BY A, B ORDER BY A, B"},
        {"a filter of groups with an aggregate", "SELECT A, B FROM T GROUP BY A, B HAVING B = 1 AND Count(*) > 1",
         "SELECT A, B FROM T GROUP BY A, B HAVING B = 1 AND Count(*) > 1 ORDER BY A, B"},
        {"a filter of a subquery", "SELECT A FROM T WHERE A IN (SELECT A FROM U WHERE B = 1) GROUP BY A, B",
         "SELECT A FROM T WHERE A IN (SELECT A FROM U WHERE B = 1) GROUP BY A, B ORDER BY A, B"},
    };
    expectTranslations(cases);
}

TEST(JetSqlTranslation, RefusesWhatItCannotRunSafely) {
    // An export into an external dBASE database, a date between # signs and a text without its
    // closing quote: each must come back as a failure instead of as SQL to run.
    const char* refused[] = {
        "SELECT RQU_LIBRE.* INTO ecole IN \"\" \"dBASE IV; Database=/tmp/x\" FROM RQU_LIBRE;",
        "SELECT * FROM T WHERE D = #01/02/2005#",
        "SELECT \"unterminated FROM T",
    };
    for (const char* jet : refused) {
        SCOPED_TRACE(jet);
        EXPECT_FALSE(translateJetSql(QString::fromUtf8(jet), {}));
    }
}

struct RunCase {
    const char* name;
    const char* jet;
    const char* level;  // X_NIV, when the text reads VIEW_CAMP
    const char* expected;
};

class JetSqlRun : public testing::StoreFixture {};

// The query texts the program runs, over two campaigns: campaign 1 has ten CE2
// pupils, campaign 2 five CM1 pupils. Results are read through RQU_LIBRE.
TEST_F(JetSqlRun, ProgramQueriesGiveTheirResults) {
    addCampaign(1, 1, "CE2", 10);
    addCampaign(2, 2, "CM1", 5);
    // The expression sorts pupils by three scores: 4 when all are at least 3, 3 when two are, 2
    // when one is and 1 when none is, provided the lower scores are above 0. Anything else gives
    // 0. Scores 3, 4 and 1 give 3; scores 3, 4 and 0 give 0, since the third is not above 0.
    const QString faibles = QStringLiteral(
        "SELECT DISTINCTROW Count(VIEW_CAMP.NO_CAMP) AS compte, IIf([T1_EVALN]>=3 And [T1_EVALD]>=3 And "
        "[T1_EVALA]>=3,4,IIf(([T1_EVALN]>=3 And [T1_EVALD]>=3 And [T1_EVALA]<3 And [T1_EVALA]>0) Or ([T1_EVALD]>=3 And "
        "[T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0) Or ([T1_EVALA]>=3 And [T1_EVALN]>=3 And [T1_EVALD]<3 And "
        "[T1_EVALD]>0),3,IIf(([T1_EVALN]>=3 And [T1_EVALD]<3 And [T1_EVALD]>0 And [T1_EVALA]<3 And [T1_EVALA]>0) Or "
        "([T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0 And [T1_EVALD]<3 And [T1_EVALD]>0) Or ([T1_EVALD]>=3 And "
        "[T1_EVALA]<3 And [T1_EVALA]>0 And [T1_EVALN]<3 And [T1_EVALN]>0),2,IIf([T1_EVALN]<3 And [T1_EVALD]<3 And "
        "[T1_EVALA]<3 And [T1_EVALN]>0 And [T1_EVALD]>0 And [T1_EVALA]>0,1,0)))) AS NB_FAIBLES From VIEW_CAMP"
        " GROUP BY IIf([T1_EVALN]>=3 And [T1_EVALD]>=3 And [T1_EVALA]>=3,4,IIf(([T1_EVALN]>=3 And [T1_EVALD]>=3 And "
        "[T1_EVALA]<3 And [T1_EVALA]>0) Or ([T1_EVALD]>=3 And [T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0) Or "
        "([T1_EVALA]>=3 And [T1_EVALN]>=3 And [T1_EVALD]<3 And [T1_EVALD]>0),3,IIf(([T1_EVALN]>=3 And [T1_EVALD]<3 And "
        "[T1_EVALD]>0 And [T1_EVALA]<3 And [T1_EVALA]>0) Or ([T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0 And "
        "[T1_EVALD]<3 And [T1_EVALD]>0) Or ([T1_EVALD]>=3 And [T1_EVALA]<3 And [T1_EVALA]>0 And [T1_EVALN]<3 And "
        "[T1_EVALN]>0),2,IIf([T1_EVALN]<3 And [T1_EVALD]<3 And [T1_EVALA]<3 And [T1_EVALN]>0 And [T1_EVALD]>0 And "
        "[T1_EVALA]>0,1,0))));");
    const std::string faiblesText = faibles.toStdString();
    // The ten CE2 pupils have each score from 0 to 4 twice, so the mean of those above 0 is 20 / 8
    // = 2.5. A mean over no pupils is still one row holding null, "-", whereas a grouping over
    // none has no rows, "". The speed total asks for "ce2" and finds the CE2 pupils, as levels
    // compare without case. Weak results read as count|value: 6, 2 and 2 pupils make up the ten.
    const RunCase cases[] = {
        {"largest campaign number", "SELECT DISTINCTROW Max(CAMPAGNE.NO_CAMP) AS Max_champ FROM CAMPAGNE;", nullptr,
         "2"},
        {"campaign export selection", "SELECT C_ECOLE.* From C_ECOLE WHERE ((C_ECOLE.NO_CAMP=2));", nullptr,
         "2|2|1|École 2|-|-|-|1|2|-"},
        {"speed count",
         "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and VIEW_RAPPORT.NIVEAU "
         "= \"CE2\";",
         nullptr, "4"},
        {"speed total",
         "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN>0)) and VIEW_RAPPORT.NIVEAU "
         "= \"ce2\";",
         nullptr, "7"},
        {"mean",
         "SELECT Avg([T1_EVALN]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T1_EVALN] > 0 and "
         "(VIEW_RAPPORT.NIVEAU=\"CE2\");",
         nullptr, "2.5"},
        {"mean without pupils",
         "SELECT Avg([T1_EVALN]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T1_EVALN] > 0 and "
         "(VIEW_RAPPORT.NIVEAU=\"CM2\");",
         nullptr, "-"},
        {"distribution",
         "SELECT DISTINCTROW VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, "
         "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.T1_EVALN, VIEW_RAPPORT.NIVEAU HAVING "
         "((VIEW_RAPPORT.NIVEAU=\"CE2\"));",
         nullptr, "0|2|CE2;1|2|CE2;2|2|CE2;3|2|CE2;4|2|CE2"},
        {"weak results", faiblesText.c_str(), "CE2", "6|0;2|2;2|3"},
        {"flat sort",
         "SELECT DISTINCTROW VIEW_CAMP.CSP AS ITEM, Count(VIEW_CAMP.CSP) AS nb_item From VIEW_CAMP GROUP BY "
         "VIEW_CAMP.CSP",
         "CE2", "0|3;1|4;2|3"},
        {"flat sort of another level",
         "SELECT DISTINCTROW VIEW_CAMP.ZEP AS ITEM, Count(VIEW_CAMP.ZEP) AS nb_item From VIEW_CAMP GROUP BY "
         "VIEW_CAMP.ZEP",
         "CM1", ""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<void>(db_->deleteQueryDef("RQU_LIBRE"));  // absent before the first case
        auto query = db_->createQueryDef("RQU_LIBRE", QString::fromUtf8(c.jet));
        ASSERT_TRUE(query) << query.message().toStdString();
        const auto parameters = query->parameters();
        ASSERT_TRUE(parameters);
        for (const QueryParameter& parameter : *parameters) {
            // Parameters other than X_NIV get 1, so the views read campaign 1 only. That is why
            // the CM1 case is empty although campaign 2 has CM1 pupils.
            const QVariant value = parameter.name == u"X_NIV" ? QVariant(QString::fromUtf8(c.level)) : QVariant(1);
            ASSERT_TRUE(query->setParameter(parameter.name, value));
        }
        auto recordset = query->openRecordset();
        ASSERT_TRUE(recordset) << recordset.message().toStdString();
        EXPECT_EQ(render(**recordset).toStdString(), c.expected);
    }
}

TEST_F(JetSqlRun, ProgramActionQueriesChangeTheirRows) {
    addCampaign(1, 1, "CE2", 3);
    sql("INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (0, 0, 1), (0, 0, 2);"
        "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOM) VALUES (0, 0, ''), (0, 0, 'Anne');");
    const char* statements[] = {
        "UPDATE DISTINCTROW C_ECOLE SET C_ECOLE.NO_CAMP =  1, C_ECOLE.NO_ECOLE = C_ECOLE.NO_ECOLE +  4, "
        "C_ECOLE.NO_OPER =  7 WHERE ((C_ECOLE.NO_CAMP=0));",
        "DELETE DISTINCTROW C_ELEVE.*, C_ELEVE.NOM FROM C_ELEVE WHERE ((C_ELEVE.NOM=''));",
    };
    // Rows changed by each statement: the two schools of campaign 0, then the one pupil with an
    // empty name.
    const qint64 changed[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(statements[i]);
        auto ran = db_->execute(QString::fromUtf8(statements[i]));
        ASSERT_TRUE(ran) << ran.message().toStdString();
        EXPECT_EQ(*ran, changed[i]);
    }
    // School 1/1 comes from addCampaign and is outside the filter. The inserted schools 1 and 2
    // become 1 + 4 = 5 and 2 + 4 = 6.
    EXPECT_EQ(scalar("SELECT group_concat(NO_ECOLE || '/' || NO_OPER) FROM C_ECOLE WHERE NO_CAMP = 1 ORDER BY rowid")
                  .toString(),
              "1/1,5/7,6/7");
    // Three pupils from addCampaign and two inserted, less the unnamed one.
    EXPECT_EQ(scalar("SELECT count(*) FROM C_ELEVE").toInt(), 4);
}

// A level written in another case is the same level: the distribution of a
// level groups its pupils alike with the level left out of GROUP BY.
TEST_F(JetSqlRun, ADistributionGroupsAlikeWithoutTheLevelItFixes) {
    addCampaign(1, 1, "CE2", 10);
    addCampaign(2, 2, "CE2", 4);
    sql("INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU) VALUES (1, 1, 1, 2, 'ce2'), "
        "(1, 1, 1, 3, 'CM1');"
        "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, T1_EVALN) VALUES (1, 1, 1, 2, 11, 1), "
        "(1, 1, 1, 2, 12, 4), (1, 1, 1, 2, 13, NULL), (1, 1, 1, 3, 14, 1);");
    const QString jet = QStringLiteral(
        "SELECT DISTINCTROW VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, "
        "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.T1_EVALN, VIEW_RAPPORT.NIVEAU HAVING "
        "((VIEW_RAPPORT.NIVEAU=\"Ce2\"));");
    const auto compiled = db_->compile(jet);
    ASSERT_TRUE(compiled) << compiled.message().toStdString();
    const QString grouped = QStringLiteral("GROUP BY VIEW_RAPPORT.T1_EVALN");
    // Confirms that the level was left out of GROUP BY; otherwise the comparison with withLevel
    // would prove nothing.
    ASSERT_TRUE(compiled->sql.contains(grouped + QStringLiteral(" ORDER BY VIEW_RAPPORT.T1_EVALN")));
    CompiledQuery withLevel = *compiled;
    // Puts the level back into the groups alone; the filter and the order stay the same in both
    // queries.
    withLevel.sql.replace(grouped, grouped + QStringLiteral(", VIEW_RAPPORT.NIVEAU"));
    const auto counts = [&](const CompiledQuery& query) {
        auto statement = db_->prepareBound(query, {{QStringLiteral("NUM_CAMP"), 1}});
        QStringList rows;
        while (statement && statement->step(nullptr)) {
            // A group may hold both CE2 and ce2, and SQLite may show either spelling for it, so
            // the case is evened out first.
            EXPECT_EQ(statement->value(2).toString().toUpper(), "CE2");
            rows << statement->value(0).toString() + u'|' + statement->value(1).toString();
        }
        return rows.join(u';').toStdString();
    };
    // Scores 1 and 4 each gain one pupil from the ce2 class, 2 + 1 = 3. Pupil 14 is in CM1 and
    // campaign 2 is not read, so neither adds anything. Pupil 13 has no score: nulls form a group,
    // sorted first, but Count skips them and gives 0.
    EXPECT_EQ(counts(*compiled), "|0;0|2;1|3;2|2;3|2;4|3");
    // If grouping told CE2 from ce2, score 1 would split into groups of 2 and 1 here.
    EXPECT_EQ(counts(*compiled), counts(withLevel));
}

TEST_F(JetSqlRun, TextComparisonsFoldLatin1Case) {
    // SQLite's built-in NOCASE folds ASCII letters only, so matching É with é depends on the
    // store's own comparison.
    sql("INSERT INTO C_ECOLE (NO_ECOLE, NOM_ECOLE) VALUES (1, 'ÉCOLE DES ÎLES'), (2, 'Ecole des iles');");
    auto same = db_->execute("UPDATE C_ECOLE SET ZEP = 1 WHERE NOM_ECOLE = \"école des îles\"");
    ASSERT_TRUE(same) << same.message().toStdString();
    EXPECT_EQ(*same, 1) << "é matches É, but e does not match é";
}

}  // namespace
}  // namespace kestrane::store
