/*
 * Pins down the SQL texts that ResultQueryTexts hands out by number, and the two functions that
 * adapt them to another trimester or test. A few texts are compared in full; the rest are derived
 * from them by swapping level, class or test letter, which also checks the numbering. The
 * rewriting functions are run on these texts and on short made-up strings that isolate one rule
 * each. The comparisons are exact, so a changed space or bracket in a query makes a test fail.
 */
#include "results/result_query_texts.h"

#include <gtest/gtest.h>

namespace kestrane::results {
namespace {

// Report text 1, the mean of the CE2 pupils, and text 4, the narrative
// categories of the CE2 pupils: the other report texts are these two with
// another level, or another test letter.
const QString kMeansText = QStringLiteral(
    "SELECT Avg([T3_EVALN]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T3_EVALN] > 0 and "
    "(VIEW_RAPPORT.NIVEAU=\"CE2\");");
const QString kCategoriesText = QStringLiteral(
    "SELECT DISTINCTROW VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, "
    "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.T1_EVALN, VIEW_RAPPORT.NIVEAU "
    "HAVING ((VIEW_RAPPORT.NIVEAU=\"CE2\"));");

// One rewriting: `source` goes in, `prefix` takes the place of the trimester prefix, and
// `expected` must come out.
struct RewriteCase {
    const char* name;
    QString source;
    QString prefix;
    QString test;  // empty: transRqu3, else transRqu2 with this letter
    QString expected;
};

TEST(TransRquTest, RewritesAsTheTableSays) {
    const ResultQueryTexts texts;
    // transRqu3 puts the prefix in place of each T1_, matching case. transRqu2 starts from T3_
    // instead: it changes the prefix of every T3_ field, but replaces the test letter only after
    // EVAL, so with T1_ and D, "T3_VITN T3_EVALN" becomes "T1_VITN T1_EVALD". The row "not scanned
    // again" has a replacement that contains the pattern itself; searching the inserted text again
    // would never end.
    const std::vector<RewriteCase> cases = {
        {"no pattern", "SELECT 1;", "T2_", "", "SELECT 1;"},
        {"same prefix", "T1_A T1_B", "T1_", "", "T1_A T1_B"},
        {"every occurrence", "[T1_VITN]=1 and T1_VITN", "T3_", "", "[T3_VITN]=1 and T3_VITN"},
        {"lower case kept", "t1_a T1_a", "T2_", "", "t1_a T2_a"},
        {"empty replacement", "xT1_yT1_", "", "", "xy"},
        {"not scanned again", "T1_", "T1_T1_", "", "T1_T1_"},
        {"pattern at the end", "abcT1_", "T2_", "", "abcT2_"},
        {"means example", texts.requetes_rapport(1), "T2_", "D",
         "SELECT Avg([T2_EVALD]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T2_EVALD] > 0 and "
         "(VIEW_RAPPORT.NIVEAU=\"CE2\");"},
        {"means unchanged", texts.requetes_rapport(3), "T3_", "N", texts.requetes_rapport(3)},
        {"eval ending the text", "x T3_EVAL", "T1_", "A", "x T1_EVALA"},
        {"every eval letter", "T3_EVALN,T3_EVALD,T3_EVALA", "T3_", "A", "T3_EVALA,T3_EVALA,T3_EVALA"},
        {"other T3_ fields", "T3_VITN T3_EVALN", "T1_", "D", "T1_VITN T1_EVALD"},
        {"two-letter test", "T3_EVALN]", "T2_", "AB", "T2_EVALAB]"},
        {"no eval", "nothing here", "T2_", "N", "nothing here"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty `test` selects transRqu3, so this table cannot express transRqu2 with an empty
        // letter.
        const QString result = c.test.isEmpty() ? transRqu3(c.source, c.prefix) : transRqu2(c.source, c.prefix, c.test);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(TransRquTest, SpeedTextForTrimesterThree) {
    const ResultQueryTexts texts;
    // Text 6 is the CE2 count of speed class 2 in the third test, A. Its field appears twice, and
    // both places must take the new prefix.
    EXPECT_EQ(transRqu3(texts.requetes_vitesse(6), "T3_"),
              "SELECT Count([T3_VITA]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T3_VITA=2)) and "
              "VIEW_RAPPORT.NIVEAU = \"CE2\";");
}

TEST(ResultQueryTextsTest, GivenTextsAreExact) {
    const ResultQueryTexts texts;
    // Texts 1, 4 and 19 are the first of their groups: speed class 1, speed class 2 and any class
    // above 0. Writing them out in full keeps them independent of the formulas in the numbering
    // test.
    EXPECT_EQ(texts.requetes_vitesse(1),
              "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and "
              "VIEW_RAPPORT.NIVEAU = \"CE2\";");
    EXPECT_EQ(texts.requetes_vitesse(4),
              "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=2)) and "
              "VIEW_RAPPORT.NIVEAU = \"CE2\";");
    EXPECT_EQ(texts.requetes_vitesse(19),
              "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN>0)) and "
              "VIEW_RAPPORT.NIVEAU = \"CE2\";");
    EXPECT_EQ(texts.requetes_rapport(1), kMeansText);
    EXPECT_EQ(texts.requetes_rapport(4), kCategoriesText);
}

TEST(ResultQueryTextsTest, NumberingFollowsLevelClassAndTest) {
    const ResultQueryTexts texts;
    const QString levels[] = {"CE2", "CM1", "CM2"};
    const QString letters[] = {"N", "D", "A"};
    for (int l = 0; l < 3; ++l) {
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(QString("level %1 test %2").arg(l).arg(t).toStdString());
            const QString field = "T1_VIT" + letters[t];
            const QString where = QString(" and VIEW_RAPPORT.NIVEAU = \"%1\";").arg(levels[l]);
            for (int c = 1; c <= 2; ++c) {
                // %1 stands in the pattern twice, and a single arg(field) fills both places.
                const QString expected = QString(
                                             "SELECT Count([%1]) AS nb_vit FROM VIEW_RAPPORT WHERE "
                                             "((VIEW_RAPPORT.%1=%2))")
                                             .arg(field)
                                             .arg(c) +
                                         where;
                // Speed texts are numbered by level, then class, then test. CM2, class 2, test A
                // is 6 * 2 + 3 * 1 + 2 + 1 = 18, the last one before the totals.
                EXPECT_EQ(texts.requetes_vitesse(6 * l + 3 * (c - 1) + t + 1), expected);
            }
            // The totals follow from 19 to 27, three for each level.
            EXPECT_EQ(texts.requetes_vitesse(19 + 3 * l + t),
                      QString("SELECT Count([%1]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.%1>0))").arg(field) +
                          where);
            // Category texts take numbers 4 to 12, after the three means. replace() edits in
            // place, so it works on a copy of the constant, and it changes all three mentions of
            // the field.
            EXPECT_EQ(texts.requetes_rapport(4 + 3 * l + t), QString(kCategoriesText)
                                                                 .replace("T1_EVALN", "T1_EVAL" + letters[t])
                                                                 .replace("\"CE2\"", "\"" + levels[l] + "\""));
        }
        // Only the level differs between the means; all three keep the field T3_EVALN, the
        // starting point transRqu2 expects.
        EXPECT_EQ(texts.requetes_rapport(l + 1), QString(kMeansText).replace("CE2", levels[l]));
    }
}

// The weak-results text selects a pupil's class by its three results and
// groups by that same class.
TEST(ResultQueryTextsTest, WeakResultsTextGroupsByItsOwnClass) {
    // The class is 1 plus the number of results of 3 or more, provided the others are 1 or 2.
    // Results 3, 1, 2 give class 2, and 3, 3, 1 give class 3. Results 3, 3, 0 match no branch and
    // give 0, because a result below 3 must also be above 0.
    const QString weakClass = QStringLiteral(
        "IIf([T1_EVALN]>=3 And [T1_EVALD]>=3 And [T1_EVALA]>=3,4,IIf(([T1_EVALN]>=3 And [T1_EVALD]>=3 And "
        "[T1_EVALA]<3 And [T1_EVALA]>0) Or ([T1_EVALD]>=3 And [T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0) Or "
        "([T1_EVALA]>=3 And [T1_EVALN]>=3 And [T1_EVALD]<3 And [T1_EVALD]>0),3,IIf(([T1_EVALN]>=3 And [T1_EVALD]<3 "
        "And [T1_EVALD]>0 And [T1_EVALA]<3 And [T1_EVALA]>0) Or ([T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0 "
        "And [T1_EVALD]<3 And [T1_EVALD]>0) Or ([T1_EVALD]>=3 And [T1_EVALA]<3 And [T1_EVALA]>0 And [T1_EVALN]<3 "
        "And [T1_EVALN]>0),2,IIf([T1_EVALN]<3 And [T1_EVALD]<3 And [T1_EVALA]<3 And [T1_EVALN]>0 And "
        "[T1_EVALD]>0 And [T1_EVALA]>0,1,0))))");
    // The same string is used for the selected column and for the GROUP BY, so a change to just
    // one of the two in the query is caught.
    EXPECT_EQ(ResultQueryTexts().requete_faibles(), "SELECT DISTINCTROW Count(VIEW_CAMP.NO_CAMP) AS compte, " +
                                                        weakClass + " AS NB_FAIBLES From VIEW_CAMP GROUP BY " +
                                                        weakClass + ";");
}

}  // namespace
}  // namespace kestrane::results
