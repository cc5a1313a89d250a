#include "import/district_incorporation.h"

#include "import/campaign_merge.h"
#include "import/descriptor.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "program/main_window_procedures.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QFileInfo>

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
    files.published = !folder.isEmpty() && !QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty();
    for (const QString& name : store::kDistrictSetFiles) {
        const QString path = platform::findNoCase(folder, name);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            files.paths.append(path);
        } else if (files.missing.isEmpty()) {
            files.missing = name;
        }
    }
    return files;
}

QString notMergedLine(const QString& district, const QString& why) {
    QString line = QStringLiteral("Circonscription ") + district + QStringLiteral(" non incorporée : ") + why;
    return line.replace(u'\n', u' ');
}

class Incorporation {
public:
    Incorporation(program::MainWindowProcedures& main, const IncorporationCalls& calls) : main_(main), calls_(calls) {}

    IncorporationOutcome run();

private:
    void askYearAndTrimester();
    void incorporate(const DistrictSetFolder& set);
    Status copyIntoImportFolder(const SetFiles& files);

    program::MainWindowProcedures& main_;
    const IncorporationCalls& calls_;
    QString yearFolder_;
    IncorporationOutcome outcome_;
};

IncorporationOutcome Incorporation::run() {
    calls_.progress(0);
    askYearAndTrimester();
    const program::BusyPointer busy(main_.dialogs());
    yearFolder_ = platform::sup_blancs(main_.variables().annee_trimestre);
    const QList<DistrictSetFolder> sets = calls_.districtSets(yearFolder_);
    if (!sets.isEmpty()) {
        calls_.progressMaximum(static_cast<int>(sets.size()));
    }
    for (int i = 0; i < sets.size(); ++i) {
        calls_.progress(i + 1);
        incorporate(sets[i]);
    }
    calls_.progress(0);
    outcome_.reopened = main_.open_dbf();
    return outcome_;
}

// The dialog has no cancel button: it is shown again until it is answered.
void Incorporation::askYearAndTrimester() {
    while (platform::sup_blancs(main_.variables().annee_trimestre).isEmpty()) {
        main_.variables().saute_activation = true;
        calls_.chooseYearAndTrimester();
    }
}

void Incorporation::incorporate(const DistrictSetFolder& set) {
    const SetFiles files = setFiles(set.folder);
    if (!files.published) {
        return;
    }
    Status merged;
    if (!files.missing.isEmpty()) {
        merged = Status::failure(QStringLiteral("le fichier ") + files.missing.toUpper() +
                                 QStringLiteral(" est absent de ") + set.folder);
    } else if (merged = copyIntoImportFolder(files); merged) {
        merged = mergeDownloadedSet(main_, set.district, yearFolder_, calls_.today);
        main_.close_dbf();
    }
    if (merged) {
        ++outcome_.merged;
    } else {
        main_.trace(notMergedLine(set.district, merged.message()));
        outcome_.notMerged.append(set.district);
    }
}

Status Incorporation::copyIntoImportFolder(const SetFiles& files) {
    for (int i = 0; i < files.paths.size(); ++i) {
        if (Status copied =
                platform::copyNoCase(files.paths[i], main_.variables().rep_importe, store::kDistrictSetFiles[i]);
            !copied) {
            return copied;
        }
    }
    return Status::success();
}

}  // namespace

QString districtSetName(const QString& setName, const QString& district, const QString& yearFolder) {
    return platform::sup_blancs(setName) + QStringLiteral(" (") + platform::sup_blancs(district) +
           QStringLiteral(", ") + platform::sup_blancs(yearFolder) + u')';
}

Status mergeDownloadedSet(program::MainWindowProcedures& main, const QString& district, const QString& yearFolder,
                          const QDate& today) {
    DescriptorTables tables;
    const QString descriptor =
        platform::findNoCase(main.variables().rep_importe, QLatin1String(kCampaignDescriptorName));
    const Status read = descriptor.isEmpty() ? Status::failure(QStringLiteral("le descripteur expcamp.txt est absent"))
                                             : lit_ecole2(tables, descriptor, 1);
    const Status opened = main.open_dbf();
    if (!read) {
        return read;
    }
    if (!opened) {
        return opened;
    }
    if (main.variables().dbf_remplace) {
        return Status::failure(QStringLiteral(
            "un de ses fichiers est défectueux, les tables d'import ont été remplacées par leurs modèles"));
    }
    const QString name =
        districtSetName(tables.desc_nom[1], district.isEmpty() ? tables.desc_coll[1] : district, yearFolder);
    return fusionne_campagne(main, name, today);
}

IncorporationOutcome incorpore_circonscriptions(program::MainWindowProcedures& main, const IncorporationCalls& calls) {
    return Incorporation(main, calls).run();
}

}  // namespace kestrane::import
