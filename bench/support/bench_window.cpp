/*
 * Sets up and takes down a real main window for benchmarks, and averages the step times measured
 * with it. Construction fills a temporary work folder first, then redirects HOME, then opens the
 * window; if the folder cannot be filled, status() holds the reason and no window exists.
 * openWindow turns that failure into a skipped run, so its result has to be checked before
 * window() or pupils() is used.
 */
#include "bench_window.h"

#include "store/data_sources.h"
#include "store/database.h"
#include "store/recordset.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace kestrane::bench {

namespace {

Status prepareWorkFolder(const QString& work, const QString& campaignLabel, const QDate& campaignDate) {
    const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
    for (const QString& name : delivered.entryList(QDir::Files)) {
        if (!QFile::copy(delivered.filePath(name), QDir(work).filePath(name))) {
            return Status::failure(QStringLiteral("cannot copy the delivered file ") + name);
        }
    }
    Result<std::shared_ptr<store::Database>> bdd = store::Database::open(QDir(work).filePath("BDD.MDB"));
    if (!bdd) {
        return bdd.status();
    }
    Result<store::Statement> insert = (*bdd)->connection().prepare(
        QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, ?1, ?2)"));
    if (!insert) {
        return insert.status();
    }
    if (Status bound = insert->bindAll({campaignLabel, campaignDate.toString(Qt::ISODate)}); !bound) {
        return bound;
    }
    return insert->run();
}

}  // namespace

// status_ is initialised from work_, so work_ has to stay declared before it in the class. A null
// formerHome_ stands for a HOME that was not set.
BenchWindow::BenchWindow(const QString& campaignLabel, const QDate& campaignDate, const QString& exchangeFolder)
    : formerHome_(qEnvironmentVariableIsSet("HOME") ? qgetenv("HOME") : QByteArray()),
      status_(prepareWorkFolder(work_.path(), campaignLabel, campaignDate)) {
    qputenv("HOME", home_.path().toLocal8Bit());
    if (!status_) {
        return;
    }
    QDir::setCurrent(work_.path());
    settings_.exchange_folder = exchangeFolder.isEmpty() ? work_.filePath("_expvey") : exchangeFolder;
    settings_.diskette_folder = work_.filePath("disquette");
    window_ = std::make_unique<shell::Form1>(settings_, clock_);
    window_->show();
    // The window's first layout and paint are not part of what is timed.
    QApplication::processEvents();
}

BenchWindow::~BenchWindow() {
    if (window_) {
        window_->close();
    }
    // The window is destroyed while HOME still points to the temporary folder, so its closing code
    // does not see the restored value.
    window_.reset();
    if (formerHome_.isNull()) {
        qunsetenv("HOME");
    } else {
        qputenv("HOME", formerHome_);
    }
}

double BenchWindow::pupils() {
    const Result<qint64> count = window_->dataSources().get(store::SourceId::C_ELEVE).recordset()->recordCount();
    return count ? static_cast<double>(*count) : 0;
}

bool openWindow(benchmark::State& state, std::optional<BenchWindow>& session, const QString& campaignLabel,
                const QDate& campaignDate, const QString& exchangeFolder) {
    // emplace destroys a former session first, so that one restores HOME before the new one saves
    // it.
    session.emplace(campaignLabel, campaignDate, exchangeFolder);
    if (!session->status()) {
        state.SkipWithError(qPrintable(session->status().message()));
        return false;
    }
    return true;
}

void StepTimes::addRun(const QList<double>& stepMs, double pupils) {
    // Needs at least ends_ steps. With 60 steps and ends_ = 5, indexes 0 to 4 go into the first
    // mean and 59 down to 55 into the last. report() divides the sums by the iterations, so addRun
    // has to be called once per iteration.
    for (int n = 0; n < ends_; ++n) {
        first_ += stepMs[n] / ends_;
        last_ += stepMs[stepMs.size() - 1 - n] / ends_;
    }
    pupils_ = pupils;
}

void StepTimes::report(benchmark::State& state) const {
    const auto runs = static_cast<double>(state.iterations());
    state.counters[QStringLiteral("first_%1_ms").arg(QLatin1String(step_)).toStdString()] = first_ / runs;
    state.counters[QStringLiteral("last_%1_ms").arg(QLatin1String(step_)).toStdString()] = last_ / runs;
    state.counters["pupils"] = pupils_;
}

}  // namespace kestrane::bench
