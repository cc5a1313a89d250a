/*
 * Lists, locates and tidies the sets kept under ResuKRP, one folder per district with one folder
 * per year inside. Names that become path parts pass isSafeListedName in the listing and the
 * lookup; removeEmptySetFolders does no such check, so its callers must pass names already
 * checked.
 */
#include "exchange/downloaded_sets.h"

#include <QDir>

namespace kestrane::exchange {

QStringList resuKrpDistricts(const ExchangeFolder& exchange) {
    const QDir tree(ExchangeFolder::entry(exchange.root(), QStringLiteral("ResuKRP")));
    QStringList districts;
    for (const QString& name : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (isSafeListedName(name)) {
            districts.append(name);
        }
    }
    return districts;
}

QString downloadedSetFolder(const ExchangeFolder& exchange, const QString& district, const QString& yearFolder) {
    if (!isSafeListedName(district) || !isSafeListedName(yearFolder)) {
        return QString();
    }
    return exchange.resuKrpYear(district, yearFolder);
}

void removeEmptySetFolders(const ExchangeFolder& exchange, const QString& district, const QString& yearFolder) {
    // The year folder goes first: while it exists, the district folder is not empty and rmdir
    // refuses it.
    for (const QString& folder : {exchange.resuKrpYear(district, yearFolder), exchange.resuKrpDistrict(district)}) {
        // Only an empty folder can be removed this way.
        static_cast<void>(QDir().rmdir(folder));
    }
}

}  // namespace kestrane::exchange
