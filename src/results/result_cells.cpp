#include "results/result_cells.h"

#include "platform/number_format.h"

namespace kestrane::results {

QString meanText(double mean, const QLocale& locale) { return platform::formatNumber(mean, u"0.0", locale); }

QString categoryShareText(qint64 count, qint64 total, const QLocale& locale) {
    if (total <= 0) {
        return QStringLiteral("0.0%");
    }
    return platform::formatNumber(static_cast<double>(count) / static_cast<double>(total), u"##0.##%", locale);
}

QString percentCellText(qint64 count, qint64 total, const QLocale& locale) {
    if (total <= 0) {
        return kEmptyCell;
    }
    return platform::formatNumber(static_cast<double>(count) * 100.0 / static_cast<double>(total), u"#0.0", locale) +
           QStringLiteral(" %");
}

}  // namespace kestrane::results
