/*
 * Builds the texts the program uses from dates, blank-padded texts and stored values.
 */
#include "platform/common_helpers.h"

namespace kestrane::platform {

QString DonneAnneeScolaire(const QDate& today, int& decalage_annee) {
    // 20/11/2005 gives 1, hence 2005 and 2006; 15/03/2006 gives 0, hence 2005 and 2006 as well:
    // both dates fall in "20052006".
    decalage_annee = today.month() > 8 ? 1 : 0;
    const int year = today.year();
    return QString::number(year + decalage_annee - 1) + QString::number(year + decalage_annee);
}

QString sup_blancs(const QString& value) {
    if (value.isNull()) {
        return {};
    }
    qsizetype end = value.size();
    while (end > 0 && value[end - 1] == u' ') {
        --end;
    }
    qsizetype begin = 0;
    // Bounded by `end`, so a text of blanks only stops here with nothing left and comes out empty.
    while (begin < end && value[begin] == u' ') {
        ++begin;
    }
    return value.mid(begin, end - begin);
}

QVariant sup_blancs(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    return sup_blancs(value.toString());
}

QString shortDate(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString displayText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) {
        return shortDate(value.toDate());
    }
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // Equal only when the cast dropped no decimals: 12.0 is shown as "12", while 12.5 falls
        // through to the general form.
        if (number == static_cast<double>(static_cast<qint64>(number))) {
            return QString::number(static_cast<qint64>(number));
        }
        return QString::number(number);
    }
    return value.toString();
}

}  // namespace kestrane::platform
