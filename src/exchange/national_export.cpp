#include "exchange/national_export.h"

#include "exchange/national_files.h"
#include "platform/nocase_files.h"
#include "program/user_port.h"
#include "results/result_record_writer.h"
#include "results/trimester_records.h"
#include "store/data_sources.h"
#include "store/import_files.h"

namespace kestrane::exchange {

namespace {

class NationalExport {
public:
    NationalExport(import::WorkSession& session, program::UserPort& user, const NationalExportWork& work,
                   const NationalExportCalls& calls)
        : session_(session), variables_(session.variables), user_(user), work_(work), calls_(calls) {}

    Status prepare();

private:
    Status attachNationalTable(bool make);
    Status storeNationalRecords();
    Status copyToExchangeFolder();
    // Takes away the national table made for this export: what failed
    // there, each on a line of its own, or empty.
    QString withdrawNationalTable();
    void report(const QString& line);

    import::WorkSession& session_;
    program::ModuleVariables& variables_;
    program::UserPort& user_;
    const NationalExportWork& work_;
    const NationalExportCalls& calls_;
    QString lines_ = QStringLiteral("Export des résultats nationaux...");
};

Status NationalExport::prepare() {
    const bool tableMade = !variables_.presence_national &&
                           !platform::existsNoCase(variables_.rep_importe, QStringLiteral("NATIONAL.DBF"));
    if (!variables_.presence_national) {
        if (const Status attached = attachNationalTable(tableMade); !attached) {
            return attached;
        }
    }
    calls_.resetProgress();
    const Status computed = storeNationalRecords();
    calls_.resetProgress();
    // As after every preparation of an export, the next entry into the
    // results tab starts with no trimester chosen.
    variables_.campagne_modifiee = true;
    if (!computed) {
        return tableMade ? Status::failure(computed.message() + withdrawNationalTable()) : computed;
    }
    return copyToExchangeFolder();
}

// Attaches the national table, made first from its templates when `make`,
// and sets presence_national. A table made here is taken away again when it
// cannot be attached.
Status NationalExport::attachNationalTable(bool make) {
    session_.close_dbf();
    if (make) {
        if (Status made = store::createNationalTable(variables_.rep_travail); !made) {
            if (const Status reopened = session_.open_dbf(); !reopened) {
                user_.failure(QStringLiteral("ATTENTION"), reopened.message());
            }
            return made;
        }
    }
    variables_.presence_national = true;
    Status attached = session_.importTables.init_liaison();
    if (attached) {
        attached = session_.open_dbf();
    }
    if (!attached && make) {
        return Status::failure(attached.message() + withdrawNationalTable());
    }
    return attached;
}

Status NationalExport::storeNationalRecords() {
    const results::TrimesterRecordsWork records{work_.campaignNumber, results::ResultTable::NATIONAL,
                                                variables_.rep_importe, work_.today, work_.comments};
    return results::storeTrimesterRecords(
        session_.sources.get(store::SourceId::RQU_LIBRE), records,
        [this](int trimsel) { report(QStringLiteral("Calcul du Trimestre %1").arg(trimsel)); }, calls_.progress);
}

// The import tables are closed while the pair is copied; the copy's failure
// is told before that of their opening.
Status NationalExport::copyToExchangeFolder() {
    session_.close_dbf();
    report(QStringLiteral("Copie du calcul sur le disque pour export vers Internet..."));
    const Status copied = copie_fichiers_nationaux(variables_.rep_importe, session_.settings.exchange_folder);
    const Status reopened = session_.open_dbf();
    return copied ? reopened : copied;
}

QString NationalExport::withdrawNationalTable() {
    return session_.importTables.withdrawNationalTable(session_.nationalYear);
}

void NationalExport::report(const QString& line) {
    lines_ += u'\n' + line;
    calls_.report(lines_);
}

}  // namespace

NationalExportOutcome exporte_national(import::WorkSession& session, program::UserPort& user,
                                       const NationalExportWork& work, const NationalExportCalls& calls) {
    NationalExportOutcome outcome;
    outcome.prepared = NationalExport(session, user, work, calls).prepare();
    outcome.nationalPresent = session.variables.presence_national;
    outcome.nationalYear = session.nationalYear;
    return outcome;
}

}  // namespace kestrane::exchange
