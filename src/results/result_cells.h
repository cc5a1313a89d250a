#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace kestrane::results {

// The text of an empty grid cell.
inline const QString kEmptyCell = QStringLiteral("_");

// A mean result as its chart legend shows it: one decimal ("0.0").
QString meanText(double mean, const QLocale& locale = QLocale());

// The legend entry of a category share: count / total as a percentage with up
// to two decimals ("##0.##%"); "0.0%" when total is not above 0.
QString categoryShareText(qint64 count, qint64 total, const QLocale& locale = QLocale());

// A grid percentage cell: count / total × 100 with one decimal ("#0.0")
// followed by " %"; the empty cell "_" when total is not above 0.
QString percentCellText(qint64 count, qint64 total, const QLocale& locale = QLocale());

// The note of the results tab that names its levels without pupils (0 CE2,
// 1 CM1, 2 CM2, in order), "Aucun élève de CM1 dans cette campagne.";
// empty when there is none.
QString levelsWithoutPupilsNote(const QList<int>& levels);

}  // namespace kestrane::results
