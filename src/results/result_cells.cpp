/*
 * Formats means, shares and the note on levels without pupils as the results tab shows them.
 */
#include "results/result_cells.h"

#include "platform/number_format.h"
#include "results/trimester_results.h"

#include <QStringList>

namespace kestrane::results {

QString meanText(double mean, const QLocale& locale) { return platform::formatNumber(mean, u"0.0", locale); }

QString categoryShareText(qint64 count, qint64 total, const QLocale& locale) {
    if (total <= 0) {
        return QStringLiteral("0.0%");
    }
    // Passes the plain fraction, as the % in the pattern scales it: 3 of 8 goes in as 0.375.
    return platform::formatNumber(static_cast<double>(count) / static_cast<double>(total), u"##0.##%", locale);
}

QString percentCellText(qint64 count, qint64 total, const QLocale& locale) {
    if (total <= 0) {
        return kEmptyCell;
    }
    // This pattern has no %, so the scaling is done here: 3 of 8 goes in as 37.5 and the sign is
    // added as text.
    return platform::formatNumber(static_cast<double>(count) * 100.0 / static_cast<double>(total), u"#0.0", locale) +
           QStringLiteral(" %");
}

// "de CE2", "de CE2 ni de CM1", "de CE2, de CM1 ni de CM2".
QString levelsWithoutPupilsNote(const QList<int>& levels) {
    if (levels.isEmpty()) {
        return {};
    }
    QStringList named;
    for (int level : levels) {
        named << QStringLiteral("de ") + levelName(level);
    }
    // The last level is set apart because "ni" comes before it; a single level is used alone,
    // without "ni".
    const QString last = named.takeLast();
    const QString list = named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" ni ") + last;
    return QStringLiteral("Aucun élève %1 dans cette campagne.").arg(list);
}

}  // namespace kestrane::results
