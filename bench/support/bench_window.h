#pragma once

#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "platform/status.h"
#include "shell/form1.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace kestrane::bench {

// The real main window, offscreen, on a new work folder that holds the
// delivered files and one campaign, numbered 1; the folder is the current
// one while the window lives, and is removed after it. HOME is a temporary
// folder meanwhile, so that the user's own settings are left alone.
class BenchWindow {
public:
    // `exchangeFolder` is the installation's exchange folder; empty for
    // _expvey in the work folder.
    BenchWindow(const QString& campaignLabel, const QDate& campaignDate, const QString& exchangeFolder = QString());
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Failure when the work folder could not be prepared: there is no window.
    const Status& status() const { return status_; }
    shell::Form1& window() { return *window_; }
    const platform::InstallationSettings& settings() const { return settings_; }
    // The rows of C_ELEVE, as the window's data source counts them.
    double pupils();

private:
    QTemporaryDir home_;
    QByteArray formerHome_;
    QTemporaryDir work_;
    platform::InstallationSettings settings_;
    platform::Clock clock_;
    Status status_;
    std::unique_ptr<shell::Form1> window_;
};

// Opens `session` for one run of `state`, whose timing is paused. False, with
// the run skipped and the reason given, when the work folder cannot be made.
bool openWindow(benchmark::State& state, std::optional<BenchWindow>& session, const QString& campaignLabel,
                const QDate& campaignDate, const QString& exchangeFolder = QString());

// The times of the steps of each run (a school, a district), reported as the
// mean of the first and of the last few steps, with the pupils of the
// campaign at the end of the last run.
class StepTimes {
public:
    // `step` names the counters: first_<step>_ms, last_<step>_ms.
    StepTimes(const char* step, int ends) : step_(step), ends_(ends) {}
    void addRun(const QList<double>& stepMs, double pupils);
    void report(benchmark::State& state) const;

private:
    const char* step_;
    int ends_;
    double first_ = 0;
    double last_ = 0;
    double pupils_ = 0;
};

}  // namespace kestrane::bench
