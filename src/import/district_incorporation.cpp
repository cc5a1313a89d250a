/*
 * Merges downloaded district sets into a campaign, either one set already in the import folder or,
 * in a loop, the sets of a whole year folder. For each district the loop checks that the set is
 * complete, copies it into the import folder and calls mergeDownloadedSet, which reads the
 * descriptor, opens and checks the tables and passes on to mergeOrReplace. A set merged before is
 * recognised by the end of its operation label, so districtSetName and earlierIncorporations must
 * build that ending the same way, through districtAndYear. The import tables have to be closed
 * while files are copied over them, which is why the loop closes them after each merge and opens
 * them once at the end.
 */
#include "import/district_incorporation.h"

#include "import/campaign_merge.h"
#include "import/campaign_set_identity.h"
#include "import/descriptor.h"
#include "import/district_set_checks.h"
#include "import/work_session.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "platform/reception_folders.h"
#include "program/user_port.h"
#include "store/data_sources.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrane::import {

namespace {

// The files of one district's set folder, and the first of the seven it lacks.
struct SetFiles {
    bool published = false;  // the folder exists and holds at least one file
    QString missing;         // the first of the seven files not found; empty when complete
    QStringList paths;       // the seven files found, in their order
};

SetFiles setFiles(const QString& folder) {
    SetFiles files;
    // Hidden files count too, so a folder holding nothing but one of those is an incomplete set
    // rather than an unpublished one.
    files.published = !folder.isEmpty() && !QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty();
    for (const QString& name : store::kDistrictSetFiles) {
        const QString path = platform::findNoCase(folder, name);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            files.paths.append(path);
        } else if (files.missing.isEmpty()) {
            // The search goes on after a missing file, but only the first name is kept for the
            // report.
            files.missing = name;
        }
    }
    return files;
}

QString notMergedLine(const QString& district, const QString& why) {
    QString line = QStringLiteral("Circonscription ") + district + QStringLiteral(" non incorporée : ") + why;
    // A cause may hold several lines, as the descriptor failures do; it is flattened so that each
    // district keeps one line in the report.
    return line.replace(u'\n', u' ');
}

// One run over the districts of a year folder. It holds references to the session, the user port
// and the calls, which must outlive it, and outcome_ adds up as districts are handled, so an
// object serves for a single run().
class Incorporation {
public:
    Incorporation(WorkSession& session, program::UserPort& user, const IncorporationCalls& calls)
        : session_(session), user_(user), calls_(calls) {}

    IncorporationOutcome run();

private:
    void askYearAndTrimester();
    void incorporate(const DistrictSetFolder& set);
    void notPublished(const DistrictSetFolder& set);
    Status copyIntoImportFolder(const SetFiles& files);

    WorkSession& session_;
    program::UserPort& user_;
    const IncorporationCalls& calls_;
    QString yearFolder_;
    IncorporationOutcome outcome_;
};

IncorporationOutcome Incorporation::run() {
    calls_.progress(0);
    askYearAndTrimester();
    // Created after the year dialog has been answered, and kept until run returns, so it also
    // covers the final opening of the tables.
    const program::BusyPointer busy(user_);
    // Taken after the question, since the answer is stored in annee_trimestre; incorporate and
    // notPublished rely on it being set.
    yearFolder_ = platform::sup_blancs(session_.variables.annee_trimestre);
    platform::removeLeftoverReceptionFolders(session_.variables.rep_importe);
    const QList<DistrictSetFolder> sets = calls_.districtSets(yearFolder_);
    if (sets.isEmpty()) {
        user_.trace(QStringLiteral("Aucune circonscription n'a de résultats téléchargés"));
    } else {
        calls_.progressMaximum(static_cast<int>(sets.size()));
    }
    for (int i = 0; i < sets.size(); ++i) {
        calls_.progress(i + 1);
        incorporate(sets[i]);
    }
    // Also true when there were no sets at all, in which case the report gets both lines.
    if (outcome_.merged == 0) {
        user_.trace(QStringLiteral("Aucune circonscription n'a été incorporée"));
    }
    calls_.progress(0);
    // The tables are closed at this point, by the caller's precondition or by the last
    // incorporate, and the caller expects them open again.
    outcome_.reopened = session_.open_dbf();
    return outcome_;
}

// The dialog has no cancel button: it is shown again until it is answered.
// The answer is kept for the rest of the run.
void Incorporation::askYearAndTrimester() {
    QString& annee_trimestre = session_.variables.annee_trimestre;
    while (platform::sup_blancs(annee_trimestre).isEmpty()) {
        // Closing the dialog without an answer keeps the blank value, so the loop asks again.
        annee_trimestre = calls_.chooseYearAndTrimester().value_or(annee_trimestre);
    }
}

void Incorporation::incorporate(const DistrictSetFolder& set) {
    if (!set.folder.isEmpty()) {
        // Done before the folder is listed, so that leftovers of a stopped download do not make it
        // look published.
        platform::removeLeftoverReceptionFolders(set.folder);
    }
    const SetFiles files = setFiles(set.folder);
    if (!files.published) {
        notPublished(set);
        return;
    }
    Status merged;
    if (!files.missing.isEmpty()) {
        // When this or the copy fails, the tables are not opened and `merged` carries the cause
        // down to the report line.
        merged = Status::failure(QStringLiteral("le fichier ") + files.missing.toUpper() +
                                 QStringLiteral(" est absent de ") + set.folder);
    } else if (merged = copyIntoImportFolder(files); merged) {
        const Result<DistrictSetEnd> end =
            mergeDownloadedSet(session_, user_, calls_.campaignNumber, set.district, yearFolder_, calls_.today);
        // mergeDownloadedSet leaves the tables open whether it succeeds or fails; they must be
        // closed before the next district's files are copied over them.
        session_.close_dbf();
        // mergeOrReplace has already written the report line for a skipped set, and a set left out
        // by the user's choice counts neither as merged nor as not merged.
        if (end && *end == DistrictSetEnd::Skipped) {
            return;
        }
        merged = end.status();
    }
    if (merged) {
        ++outcome_.merged;
        user_.trace(QStringLiteral("Circonscription ") + set.district + QStringLiteral(" incorporée"));
    } else {
        user_.trace(notMergedLine(set.district, merged.message()));
        outcome_.notMerged.append(set.district);
    }
}

// A district without a set of the year folder: it has not published that
// trimester, or its download ended before any file was kept, which leaves
// its year folder empty.
void Incorporation::notPublished(const DistrictSetFolder& set) {
    // Nothing was published for the year, so the district gets a report line but is not added to
    // notMerged. A folder that exists but is empty, below, is added, because a download was begun.
    if (set.folder.isEmpty() || !QFileInfo(set.folder).isDir()) {
        user_.trace(notMergedLine(set.district, QStringLiteral("aucun résultat téléchargé pour ") + yearFolder_));
        return;
    }
    user_.trace(notMergedLine(set.district, QStringLiteral("le dossier ") + set.folder +
                                                QStringLiteral(" ne contient aucun fichier, son téléchargement "
                                                               "n'a pas abouti")));
    outcome_.notMerged.append(set.district);
}

Status Incorporation::copyIntoImportFolder(const SetFiles& files) {
    // paths[i] matches kDistrictSetFiles[i] only when no file is missing, since setFiles leaves no
    // gap for a missing one; incorporate checks that first. A failed copy stops the loop and
    // leaves the files already copied.
    for (int i = 0; i < files.paths.size(); ++i) {
        if (Status copied =
                platform::copyNoCase(files.paths[i], session_.variables.rep_importe, store::kDistrictSetFiles[i]);
            !copied) {
            return copied;
        }
    }
    return Status::success();
}

// What districtSetName puts after the set's name: the district, cut to what
// a label holds of it, and the year folder, by which an earlier
// incorporation of the same set is found.
QString districtAndYear(const QString& district, const QString& yearFolder) {
    // "NORD" and "20052006_2" give " (NORD, 20052006_2)". The name is trimmed again after the cut,
    // which may fall just after a space.
    return QStringLiteral(" (") + platform::sup_blancs(platform::sup_blancs(district).left(kMaxDistrictLengthInLabel)) +
           QStringLiteral(", ") + platform::sup_blancs(yearFolder) + u')';
}

// The operations of `campaign` whose labels say that they incorporated a set
// of `district` for `yearFolder`, compared without regard to case, in order.
Result<QList<qint64>> earlierIncorporations(store::Database& database, qint64 campaign, const QString& district,
                                            const QString& yearFolder) {
    // The label of an empty name is the fixed text that stands before every set name.
    const QString prefix = mergeOperationLabel(QString());
    const QString suffix = districtAndYear(district, yearFolder);
    return operationsLabelled(database, campaign, [&prefix, &suffix](const QString& label) {
        // The set's own name between the two is not compared, so a set of the same district and
        // year is found even if its descriptor bears another name.
        return label.startsWith(prefix, Qt::CaseInsensitive) && label.endsWith(suffix, Qt::CaseInsensitive);
    });
}

// Yes: the earlier incorporation is to be replaced by this one.
bool askToReplace(program::Dialogs& dialogs, const QString& district, const QString& yearFolder,
                  const QList<qint64>& earlier) {
    const QString year = platform::sup_blancs(yearFolder);
    return dialogs.question(
        QStringLiteral("Circonscription déjà incorporée"),
        QStringLiteral("Les résultats de la circonscription ") + platform::sup_blancs(district) +
            QStringLiteral(" pour l'année ") + year.left(8) + QStringLiteral(", trimestre ") + year.mid(9) +
            QStringLiteral(", ont déjà été incorporés dans la campagne en cours (") + operationNumbersText(earlier) +
            QStringLiteral(").\nVoulez-vous remplacer l'incorporation précédente ?\n"
                           "Si vous répondez Non, cette circonscription ne sera pas incorporée une seconde fois."));
}

// Merges the set under `name`, in place of the campaign's earlier
// incorporations of `district` and `yearFolder` when there are some and the
// user agrees.
Result<DistrictSetEnd> mergeOrReplace(WorkSession& session, program::UserPort& user, const QString& campaignNumber,
                                      const QString& name, const QString& district, const QString& yearFolder,
                                      const QDate& today) {
    const Result<std::shared_ptr<store::Database>> database = session.sources.get(store::SourceId::CAMPAGNE).database();
    if (!database) {
        return database.status();
    }
    // Looked up before anything is written: the same list decides whether to ask, tells the merge
    // what to replace and is quoted in the messages.
    const Result<QList<qint64>> earlier =
        earlierIncorporations(**database, platform::sup_blancs(campaignNumber).toLongLong(), district, yearFolder);
    if (!earlier) {
        return earlier.status();
    }
    const QString line = QStringLiteral("Circonscription ") + platform::sup_blancs(district);
    if (!earlier->isEmpty() && !askToReplace(user, district, yearFolder, *earlier)) {
        user.trace(line + QStringLiteral(" non incorporée : déjà incorporée dans la campagne (") +
                   operationNumbersText(*earlier) + u')');
        return DistrictSetEnd::Skipped;
    }
    user.trace(QStringLiteral("Mise à jour de la Bdd"));
    // An empty `earlier` makes this a plain merge; otherwise the operations it lists give way to
    // the new one.
    if (Status merged = fusionne_campagne(session.sources, session.variables, campaignNumber, name, today, *earlier);
        !merged) {
        if (earlier->isEmpty()) {
            return merged;
        }
        return Status::failure(merged.message() + QStringLiteral(" ; l'incorporation précédente (") +
                               operationNumbersText(*earlier) + QStringLiteral(") est conservée"));
    }
    if (!earlier->isEmpty()) {
        user.trace(line + QStringLiteral(" : l'incorporation précédente (") + operationNumbersText(*earlier) +
                   QStringLiteral(") a été remplacée"));
    }
    return DistrictSetEnd::Merged;
}

// A set refused by its checks, named by its district (unknown for a set
// downloaded on its own: its descriptor may be what is refused) and year.
Status refusedSet(const QString& district, const QString& yearFolder, const Status& why) {
    // Takes the district the caller was given, not the one read from the descriptor. The final
    // full stop is added here, so `why` should not end with one.
    const QString set = district.isEmpty()
                            ? QStringLiteral("Les résultats téléchargés pour ") + platform::sup_blancs(yearFolder)
                            : QStringLiteral("Les résultats de la circonscription ") + platform::sup_blancs(district) +
                                  QStringLiteral(" pour ") + platform::sup_blancs(yearFolder);
    return Status::failure(set + QStringLiteral(" sont refusés : ") + why.message() + u'.');
}

}  // namespace

QString districtSetName(const QString& setName, const QString& district, const QString& yearFolder) {
    const QString suffix = districtAndYear(district, yearFolder);
    // The set name alone gives way; the suffix stays whole, or the set would not be recognised
    // next time. With the 19 characters of " (NORD, 20052006_2)", 236 less the label's fixed text
    // remain for the name.
    const qsizetype room = kMaxOperationLabelLength - mergeOperationLabel(QString()).size() - suffix.size();
    // The floor of 0 matters because QString::left returns the whole string for a negative length.
    return platform::sup_blancs(platform::sup_blancs(setName).left(std::max<qsizetype>(room, 0))) + suffix;
}

Result<DistrictSetEnd> mergeDownloadedSet(WorkSession& session, program::UserPort& user, const QString& campaignNumber,
                                          const QString& district, const QString& yearFolder, const QDate& today) {
    DescriptorTables tables;
    const QString descriptor =
        platform::findNoCase(session.variables.rep_importe, QLatin1String(kCampaignDescriptorName));
    const Status read = descriptor.isEmpty() ? Status::failure(QStringLiteral("le descripteur expcamp.txt est absent"))
                                             : lit_ecole2(tables, descriptor, 1);
    // The tables are opened even if the descriptor could not be read, because callers count on
    // finding them open. The descriptor's failure is then reported ahead of the opening's.
    const Status opened = session.open_dbf();
    if (!read) {
        return read;
    }
    if (!opened) {
        return opened;
    }
    // Set during open_dbf, so it has to be tested after the opening; merging now would take in the
    // templates instead of the district's data.
    if (session.variables.dbf_remplace) {
        return Status::failure(QStringLiteral(
            "un de ses fichiers est défectueux, les tables d'import ont été remplacées par leurs modèles"));
    }
    if (Status checked = checkDistrictSet(tables, session.variables.rep_importe); !checked) {
        return refusedSet(district, yearFolder, checked);
    }
    // Read after checkDistrictSet has accepted the descriptor. The same value goes into the label
    // and into the search for earlier incorporations.
    const QString setDistrict = district.isEmpty() ? tables.desc_coll[1] : district;
    return mergeOrReplace(session, user, campaignNumber, districtSetName(tables.desc_nom[1], setDistrict, yearFolder),
                          setDistrict, yearFolder, today);
}

IncorporationOutcome incorpore_circonscriptions(WorkSession& session, program::UserPort& user,
                                                const IncorporationCalls& calls) {
    return Incorporation(session, user, calls).run();
}

}  // namespace kestrane::import
