/*
 * Builds the Jet texts of the result queries once, as templates written for fixed trimester
 * prefixes, and adapts them by text replacement. The constructor of ResultQueryTexts fills the
 * speed, report and weak-result texts from the level and field tables. transRqu3() then changes
 * the trimester of a template written with T1_, and transRqu2() changes both the test and the
 * trimester of one written with T3_EVAL.
 */
#include "results/result_query_texts.h"

#include <array>

namespace kestrane::results {

namespace {

// The order of these tables sets the order of the texts in the lists built below.
const std::array<QString, 3> kLevels = {QStringLiteral("CE2"), QStringLiteral("CM1"), QStringLiteral("CM2")};
const std::array<QString, 3> kSpeedFields = {QStringLiteral("T1_VITN"), QStringLiteral("T1_VITD"),
                                             QStringLiteral("T1_VITA")};
const std::array<QString, 3> kResultFields = {QStringLiteral("T1_EVALN"), QStringLiteral("T1_EVALD"),
                                              QStringLiteral("T1_EVALA")};

QString speedText(const QString& field, const QString& comparison, const QString& level) {
    return QStringLiteral(
               "SELECT Count([%1]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.%1%2)) and "
               "VIEW_RAPPORT.NIVEAU = \"%3\";")
        .arg(field, comparison, level);
}

// Gives 27 texts: 18 for speeds equal to 1 or 2, at 6 × level + 3 × class + field, then 9 for
// speeds above 0, at 18 + 3 × level + field. The text for CM1, "=2" and T1_VITA is at 6 + 3 + 2 =
// 11.
QStringList speedTexts() {
    QStringList texts;
    for (const QString& level : kLevels) {
        for (const QString& comparison : {QStringLiteral("=1"), QStringLiteral("=2")}) {
            for (const QString& field : kSpeedFields) {
                texts << speedText(field, comparison, level);
            }
        }
    }
    for (const QString& level : kLevels) {
        for (const QString& field : kSpeedFields) {
            texts << speedText(field, QStringLiteral(">0"), level);
        }
    }
    return texts;
}

// Gives 12 texts: the mean of each level at 0 to 2, then the count per result value at 3 + 3 ×
// level + field, so CM2 with T1_EVALD is at 10. The means are written for T3_EVALN alone and need
// transRqu2() for another test; the others use T1_ and suit transRqu3().
QStringList reportTexts() {
    QStringList texts;
    for (const QString& level : kLevels) {
        texts << QStringLiteral(
                     "SELECT Avg([T3_EVALN]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T3_EVALN] > 0 and "
                     "(VIEW_RAPPORT.NIVEAU=\"%1\");")
                     .arg(level);
    }
    for (const QString& level : kLevels) {
        for (const QString& field : kResultFields) {
            texts << QStringLiteral(
                         "SELECT DISTINCTROW VIEW_RAPPORT.%1 AS ITEM, Count(VIEW_RAPPORT.%1) AS nb_item, "
                         "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.%1, "
                         "VIEW_RAPPORT.NIVEAU HAVING ((VIEW_RAPPORT.NIVEAU=\"%2\"));")
                         .arg(field, level);
        }
    }
    return texts;
}

// The class of a pupil by its three results: 4 all weak (3 or more), 3 two
// weak and one taken, 2 one weak and two taken, 1 three taken and none weak,
// 0 otherwise.
const QString kWeakClass = QStringLiteral(
    "IIf([T1_EVALN]>=3 And [T1_EVALD]>=3 And [T1_EVALA]>=3,4,"
    "IIf(([T1_EVALN]>=3 And [T1_EVALD]>=3 And [T1_EVALA]<3 And [T1_EVALA]>0) Or "
    "([T1_EVALD]>=3 And [T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0) Or "
    "([T1_EVALA]>=3 And [T1_EVALN]>=3 And [T1_EVALD]<3 And [T1_EVALD]>0),3,"
    "IIf(([T1_EVALN]>=3 And [T1_EVALD]<3 And [T1_EVALD]>0 And [T1_EVALA]<3 And [T1_EVALA]>0) Or "
    "([T1_EVALA]>=3 And [T1_EVALN]<3 And [T1_EVALN]>0 And [T1_EVALD]<3 And [T1_EVALD]>0) Or "
    "([T1_EVALD]>=3 And [T1_EVALA]<3 And [T1_EVALA]>0 And [T1_EVALN]<3 And [T1_EVALN]>0),2,"
    "IIf([T1_EVALN]<3 And [T1_EVALD]<3 And [T1_EVALA]<3 And [T1_EVALN]>0 And [T1_EVALD]>0 And "
    "[T1_EVALA]>0,1,0))))");

// One pass of replacement: every occurrence of `pattern`, together with the
// `swallow` characters that follow it, becomes `replacement`; occurrences do
// not overlap and a replacement is never scanned again.
QString replacePass(const QString& source, const QString& pattern, const QString& replacement, int swallow = 0) {
    QString result;
    qsizetype start = 0;
    for (qsizetype found = source.indexOf(pattern, start, Qt::CaseSensitive); found >= 0;
         found = source.indexOf(pattern, start, Qt::CaseSensitive)) {
        result += QStringView(source).mid(start, found - start);
        result += replacement;
        // Moves past the match and the swallowed characters, so the loop ends for any pattern that
        // is not empty. The bound keeps start inside the text when fewer than `swallow` characters
        // follow the last match.
        start = qMin(found + pattern.size() + swallow, source.size());
    }
    result += QStringView(source).mid(start);
    return result;
}

}  // namespace

// The class expression is repeated in GROUP BY because Jet does not accept the alias NB_FAIBLES
// there; using the same constant twice keeps both copies identical.
ResultQueryTexts::ResultQueryTexts()
    : vitesse_(speedTexts()),
      rapport_(reportTexts()),
      faibles_(QStringLiteral("SELECT DISTINCTROW Count(VIEW_CAMP.NO_CAMP) AS compte, ") + kWeakClass +
               QStringLiteral(" AS NB_FAIBLES From VIEW_CAMP") + QStringLiteral(" GROUP BY ") + kWeakClass +
               QStringLiteral(";")) {}

QString transRqu3(const QString& t_requete, const QString& t_trimestre) {
    // The new prefix must bring its own underscore: with "T2_", T1_VITN becomes T2_VITN.
    return replacePass(t_requete, QStringLiteral("T1_"), t_trimestre);
}

QString transRqu2(const QString& t_requete, const QString& t_trimestre, const QString& t_eval) {
    const QString evalPattern = QStringLiteral("T3_EVAL");
    // The test must be replaced before the trimester, because the pattern T3_EVAL is no longer
    // found once T3_ has changed. The swallowed character is the old test letter: with "A" and
    // "T2_", T3_EVALN becomes T3_EVALA, then T2_EVALA.
    const QString withTest = replacePass(t_requete, evalPattern, evalPattern + t_eval, 1);
    return replacePass(withTest, QStringLiteral("T3_"), t_trimestre);
}

}  // namespace kestrane::results
