#pragma once

#include <QString>

namespace kestrane::reports {

// The name of a campaign trimester's report: the campaign's label without
// blanks at either end, "_" and the trimester number of trim_rapport
// ("Essai.2005" and "2" give "Essai.2005_2").
QString campaignDocumentName(const QString& campaignLabel, const QString& trim_rapport);

// The name of a national trimester's report: "RappNat_", the school year
// without blanks at either end, "_" and the national trimester, trim_rapport
// less 3 ("2005-2006" and "6" give "RappNat_2005-2006_3").
QString nationalDocumentName(const QString& nationalYear, const QString& trim_rapport);

// The file name of a document: its name without backslash, colon, slash,
// double quote, apostrophe, vertical bar and full stop, then `extension`.
QString documentFileName(const QString& nom_document, const QString& extension);

}  // namespace kestrane::reports
