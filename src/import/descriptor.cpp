/*
 * Reads and writes small Windows-1252 text files whose third line holds four TAB-separated fields.
 * The three lit_ecole readers differ only in how they form the path, treat double quotes and
 * choose the folder; all of them go through readDescriptor, which takes those choices as rules.
 * Writing goes the other way: descriptorBytes lays out the text and writeCampaignDescriptor puts
 * it on disk. Failures come back as a Status whose message is ready to be shown to the user.
 */
#include "import/descriptor.h"

#include "platform/common_helpers.h"
#include "platform/file_replacement.h"
#include "platform/nocase_files.h"
#include "platform/windows1252.h"

#include <QFile>

#include <optional>

namespace kestrane::import {

namespace {

// A descriptor is a few hundred bytes; anything past this cannot reach line 3.
constexpr qint64 kMaxDescriptorBytes = 1 << 20;
// Counted in characters and applied to field 4 before it is trimmed; Lecteur, when put in front,
// is not counted.
constexpr int kMaxFolderLength = 999;

enum class QuoteRule { ToApostrophe, Keep };
enum class FolderRule { LecteurThenField, Field, Lecteur };

// The third line of `bytes`; lines end with CR LF, CR or LF.
std::optional<QByteArray> thirdLine(const QByteArray& bytes) {
    // For "a\r\nb\nc", start goes 0, 3, 5 and the result is "c". A file that ends right after its
    // second line end has no third line, whereas a third line that is empty but ended gives an
    // empty array.
    qsizetype start = 0;
    for (int line = 1; line <= 3; ++line) {
        if (start >= bytes.size()) {
            return std::nullopt;
        }
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        if (line == 3) {
            return bytes.mid(start, end - start);
        }
        // CR LF must be skipped as a pair: skipping one character would make its LF end an extra
        // empty line and shift the count.
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    return std::nullopt;
}

// Field 4 without a leading drive letter and colon ("C:\DATA\" gives "\DATA\").
QString withoutDrive(const QString& field) {
    if (field.size() >= 2 && field[0].isLetter() && field[1] == u':') {
        return field.mid(2);
    }
    return field;
}

// Every check comes before the first assignment to `tables`, which is how a failure leaves the
// entries unchanged. Keep any new check above the assignments.
Status readDescriptor(DescriptorTables& tables, const QString& path, int indice, QuoteRule quotes,
                      FolderRule folderRule, const QString& Lecteur) {
    if (!DescriptorTables::validIndex(indice)) {
        return Status::failure(QStringLiteral("Entrée %1 hors des limites 1 à %2 (descripteur %3)")
                                   .arg(indice)
                                   .arg(kDescriptorEntries)
                                   .arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::failure(
            QStringLiteral(
                "Le descripteur %1 ne peut pas être lu. Vérifiez qu'il existe et que vous avez le droit de le "
                "lire.\nDétail technique : %2")
                .arg(path, file.errorString()));
    }
    // A file beyond the bytes read is no descriptor: what is missing from it
    // is then told as its size.
    const auto tooLarge = [&path, size = file.size()] {
        return Status::failure(QStringLiteral("Le descripteur %1 est trop grand (%2 octets) : un descripteur tient en "
                                              "quelques centaines d'octets")
                                   .arg(path)
                                   .arg(size));
    };
    // Size alone does not refuse a file: one over the limit is still accepted when its third line
    // and three TABs lie within the bytes read. `cut` only chooses which failure is told.
    const bool cut = file.size() > kMaxDescriptorBytes;
    const std::optional<QByteArray> raw = thirdLine(file.read(kMaxDescriptorBytes));
    if (!raw) {
        return cut ? tooLarge()
                   : Status::failure(QStringLiteral("Le descripteur %1 a moins de trois lignes").arg(path));
    }
    QString line = platform::fromWindows1252(*raw);
    if (quotes == QuoteRule::ToApostrophe) {
        line.replace(u'"', u'\'');
    }
    const qsizetype p1 = line.indexOf(u'\t');
    // A missing TAB is carried forward as -1, so testing p3 covers all three. Without the guards,
    // a line with one TAB would give p2 = -1, and the next search, from position 0, would find
    // that first TAB again.
    const qsizetype p2 = p1 < 0 ? -1 : line.indexOf(u'\t', p1 + 1);
    const qsizetype p3 = p2 < 0 ? -1 : line.indexOf(u'\t', p2 + 1);
    if (p3 < 0) {
        if (cut) {
            return tooLarge();
        }
        return Status::failure(QStringLiteral("La troisième ligne du descripteur %1 a moins de trois "
                                              "tabulations")
                                   .arg(path));
    }
    // Field 4 runs to the end of the line, so a further TAB stays inside it.
    const QString field4 = line.mid(p3 + 1);
    tables.desc_nom[indice] = platform::sup_blancs(line.left(p1));
    tables.desc_coll[indice] = platform::sup_blancs(line.mid(p1 + 1, p2 - p1 - 1));
    tables.desc_date[indice] = platform::sup_blancs(line.mid(p2 + 1, p3 - p2 - 1));
    switch (folderRule) {
    case FolderRule::LecteurThenField:
        // No separator is put between the two parts: "a:" with field "C:\DATA\" gives "a:\DATA\".
        tables.desc_rep[indice] = Lecteur + platform::sup_blancs(withoutDrive(field4).left(kMaxFolderLength));
        break;
    case FolderRule::Field:
        tables.desc_rep[indice] = platform::sup_blancs(field4.left(kMaxFolderLength));
        break;
    case FolderRule::Lecteur:
        tables.desc_rep[indice] = Lecteur;
        break;
    }
    return Status::success();
}

QString inFolder(const QString& Lecteur, const QString& fichier) {
    return platform::withTrailingSlash(Lecteur) + fichier;
}

}  // namespace

Status lit_ecole(DescriptorTables& tables, const QString& fichier, int indice, const QString& Lecteur) {
    return readDescriptor(tables, inFolder(Lecteur, fichier), indice, QuoteRule::ToApostrophe,
                          FolderRule::LecteurThenField, Lecteur);
}

Status lit_ecole2(DescriptorTables& tables, const QString& fichier, int indice) {
    // The path is used as given, and the empty Lecteur is not looked at under FolderRule::Field.
    return readDescriptor(tables, fichier, indice, QuoteRule::Keep, FolderRule::Field, {});
}

Status lit_ecole3(DescriptorTables& tables, const QString& fichier, int indice, const QString& Lecteur) {
    return readDescriptor(tables, inFolder(Lecteur, fichier), indice, QuoteRule::ToApostrophe, FolderRule::Lecteur,
                          Lecteur);
}

QByteArray descriptorBytes(const DescriptorFields& fields) {
    const QString text = QStringLiteral("exp_nom\texp_nomcoll\texp_Date\texp_rep\r\n\t\t\t\r\n") + fields.nom + u'\t' +
                         fields.coll + u'\t' + fields.date + u'\t' + fields.rep + QStringLiteral("\r\n");
    return platform::toWindows1252(text);
}

Status writeCampaignDescriptor(const QString& folder, const QString& label, const QString& district, const QDate& day,
                               const QString& rep_travail) {
    const QString name = QString::fromLatin1(kCampaignDescriptorName);
    const QString path = platform::withTrailingSlash(folder) + name;
    const QByteArray bytes =
        descriptorBytes({label, district, day.toString(QStringLiteral("dd/MM/yyyy")), rep_travail});
    QString reason;
    // The new file is in place before the other case variants are removed, so a failed write
    // returns with those variants still there.
    if (!platform::replaceFileBytes(path, bytes, reason)) {
        return Status::failure(
            QStringLiteral(
                "Le fichier %1 ne peut pas être écrit. Vérifiez qu'il reste de la place sur le disque et que "
                "vous avez le droit d'écrire dans son dossier.\nDétail technique : %2")
                .arg(path, reason));
    }
    // A failure here comes after the new descriptor was written: the folder may then hold both it
    // and an older variant.
    if (!platform::removeOtherCaseVariants(folder, name)) {
        return Status::failure(QStringLiteral("L'ancien fichier %1 de %2 ne peut pas être supprimé").arg(name, folder));
    }
    return Status::success();
}

}  // namespace kestrane::import
