/*
 * Builds report names in two separate steps, because a document name may hold characters, such as
 * a full stop, that its file name drops.
 */
#include "reports/report_names.h"

#include "platform/common_helpers.h"

namespace kestrane::reports {

namespace {

constexpr int kNationalTrimesterOffset = 3;

// The number a text of digits holds; 0 for any other text.
int trimesterNumber(const QString& trim_rapport) {
    bool ok = false;
    const int number = platform::sup_blancs(trim_rapport).toInt(&ok);
    return ok ? number : 0;
}

}  // namespace

QString campaignDocumentName(const QString& campaignLabel, const QString& trim_rapport) {
    return platform::sup_blancs(campaignLabel) + u'_' + QString::number(trimesterNumber(trim_rapport));
}

// Text that is not a number counts as trimester 0, so the name then ends in "_-3"; a campaign name
// ends in "_0".
QString nationalDocumentName(const QString& nationalYear, const QString& trim_rapport) {
    return QStringLiteral("RappNat_") + platform::sup_blancs(nationalYear) + u'_' +
           QString::number(trimesterNumber(trim_rapport) - kNationalTrimesterOffset);
}

// The extension is added after the filtering and so keeps its full stop: "Essai.2005_2" with
// ".rtf" gives "Essai2005_2.rtf".
QString documentFileName(const QString& nom_document, const QString& extension) {
    static const QString refused = QStringLiteral("\\:/\"'|.");
    QString name;
    for (const QChar ch : nom_document) {
        if (!refused.contains(ch)) {
            name += ch;
        }
    }
    return name + extension;
}

}  // namespace kestrane::reports
