#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::exchange {

// The folders of the exchange server account, each a list of folder names
// from the root where a login lands, and the matching folders of the local
// exchange folder. Every name is spelled as the districts' servers list it;
// the server and the local disk are both looked up without regard to case.

// The folder names of the server, for the procedures that enter them one by
// one: the folder of the exported sets, the folder of the national result
// inside it (never a district identifier), and the folder of the update.
inline const QString kImportFolderName = QStringLiteral("importe");
inline const QString kNationalFolderName = QStringLiteral("National");
inline const QString kUpdateFolderName = QStringLiteral("MAJ");

// The year folder of a published trimester: the eight-digit school year,
// "_" and the trimester ("20052006_1").
QString yearFolderName(const QString& schoolYear, int trimester);

// True for eight digits whose last four are the first four plus one.
bool isSchoolYear(const QString& text);

// "importe": one folder per district and the folder "National".
QStringList importFolder();
// "importe" / district identifier.
QStringList districtFolder(const QString& districtId);
// "importe" / district identifier / school year "_" trimester.
QStringList campaignFolder(const QString& districtId, const QString& schoolYear, int trimester);
// "importe" / "National": one folder per school year of the national result.
QStringList nationalFolder();
// "importe" / "National" / school year.
QStringList nationalYearFolder(const QString& schoolYear);
// "MAJ": version.txt and MAJ.ZIP of the program update.
QStringList updateFolder();
// "ZIV" / "fichiers" / "National": the national file for the schools' program.
QStringList schoolNationalFolder();

// True when two server names are the same name, whatever their case.
bool sameServerName(const QString& a, const QString& b);

// True when a name that a server listing gave may become part of a local path
// or of a command, and be shown: not empty, not ".", at most 64 characters,
// not starting with "-" (an option to a command), and without "/", "\", ":",
// "..", the wildcards "*" and "?", a control character, an invisible
// formatting character (the bidirectional controls that turn a text around,
// zero-width characters) or a line or paragraph separator.
bool isSafeListedName(const QString& name);

// The local exchange folder and the folders the exchange writes into, each
// with a trailing '/'.
class ExchangeFolder {
public:
    explicit ExchangeFolder(const QString& root);

    // The folder itself: the export set of the selected campaign and the
    // national result files NATIONAL.DBF and NATIONAL.DBT.
    QString root() const { return root_; }
    // Natecol/: the national file for the schools' program and its version.
    QString natecol() const;
    // ResuKRP/<district>/: the downloaded trimesters of one district.
    QString resuKrpDistrict(const QString& districtId) const;
    // ResuKRP/<district>/<year folder>/: one downloaded campaign export set.
    QString resuKrpYear(const QString& districtId, const QString& yearFolder) const;
    // MAJ/: version.txt and MAJ.ZIP of the program update.
    QString update() const;

    // The entry `name` of `folder` in whatever case it exists, else
    // `folder` + `name` as given.
    static QString entry(const QString& folder, const QString& name);

private:
    QString root_;
};

// The names of the national result files, the same on the server and locally.
inline constexpr char16_t kNationalDbf[] = u"NATIONAL.DBF";
inline constexpr char16_t kNationalDbt[] = u"NATIONAL.DBT";

}  // namespace kestrane::exchange
