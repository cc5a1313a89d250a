/*
 * Builds each query by picking a text by number and rewriting it for the trimester's field prefix.
 * The builders turn the zero-based indexes of the computation into text numbers, and
 * trimesterQueries() calls them in running order.
 */
#include "results/trimester_queries.h"

#include "results/trimester_results.h"

namespace kestrane::results {

// Texts 1 to 3 serve the levels; the test's letter is filled in as well, so one text covers three
// tests.
ResultQuery meansQuery(const ResultQueryTexts& texts, const QString& prefix, int l, int t) {
    return {transRqu2(texts.requetes_rapport(l + 1), prefix, testLetter(t)), QString()};
}

// Texts 4 to 12, just after those of the means.
ResultQuery distributionQuery(const ResultQueryTexts& texts, const QString& prefix, int v) {
    return {transRqu3(texts.requetes_rapport(v + 4), prefix), QString()};
}

// Totals use speed texts 19 to 27, after the 18 cell texts.
ResultQuery speedTotalQuery(const ResultQueryTexts& texts, const QString& prefix, int k) {
    return {transRqu3(texts.requetes_vitesse(18 + k), prefix), QString()};
}

ResultQuery speedCellQuery(const ResultQueryTexts& texts, const QString& prefix, int i) {
    return {transRqu3(texts.requetes_vitesse(i + 1), prefix), QString()};
}

// The level travels as a parameter, not in the text.
ResultQuery weakQuery(const ResultQueryTexts& texts, const QString& prefix, int l) {
    return {transRqu3(texts.requete_faibles(), prefix), levelName(l)};
}

// 9 means, 9 distributions, 9 totals, 18 cells and 3 weak-results queries make the 48.
QList<ResultQuery> trimesterQueries(const ResultQueryTexts& texts, const QString& prefix) {
    QList<ResultQuery> queries;
    for (int l = 0; l < kLevelCount; ++l) {
        for (int t = 0; t < kTestCount; ++t) {
            queries << meansQuery(texts, prefix, l, t);
        }
    }
    for (int v = 0; v < kDistributionChartCount; ++v) {
        queries << distributionQuery(texts, prefix, v);
    }
    for (int k = 1; k <= kDistributionChartCount; ++k) {
        queries << speedTotalQuery(texts, prefix, k);
    }
    for (int i = 0; i < kSpeedCellCount; ++i) {
        queries << speedCellQuery(texts, prefix, i);
    }
    for (int l = 0; l < kLevelCount; ++l) {
        queries << weakQuery(texts, prefix, l);
    }
    return queries;
}

}  // namespace kestrane::results
