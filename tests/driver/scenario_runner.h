#pragma once

#include "scenario.h"

#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "platform/work_folder_lock.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <memory>

namespace kestrane::shell {
class Form1;
}  // namespace kestrane::shell

namespace kestrane::driver {

// Where a scenario runs: its work folder and the folders its files come from.
struct ScenarioFolders {
    QString work;       // current folder of the program, trailing '/'
    QString fixtures;   // tests/fixtures of the source tree
    QString delivered;  // files the build delivers into a new work folder
};

// Plays a scenario against the real main window, one step after the other,
// from the event loop, so that steps can act inside the program's modal
// windows while the action that opened them is still running.
class ScenarioRunner : public QObject {
    Q_OBJECT
public:
    ScenarioRunner(QVector<Step> steps, ScenarioFolders folders);
    ~ScenarioRunner() override;

    // Runs the whole scenario; 0 when every step passed, else 1 with the
    // failure written to standard error.
    int run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Answer {
        Step step;
        QString title;
        QString text;
        QString reply;  // a button name, or the text typed into an input box
        bool cancel = false;
    };

    void scheduleNext(int delayMs = 0);
    void runNextStep();
    bool actionStillRunning() const;
    bool runSetupOrCheck(const Step& step, QString& error);
    bool runAction(const Step& step, QString& error);
    bool runLifecycle(const Step& step, QString& error);
    bool startOtherProgram(QString& error);
    bool queueAnswer(const Step& step, QString& error);
    void answerDialog(QWidget* dialog);
    void fail(const Step& step, const QString& why);
    void finishActions();
    bool waitedUntilEnabled(const Step& step);
    bool shownTextsWhole();

    QVector<Step> steps_;
    ScenarioFolders folders_;
    int next_ = 0;
    platform::Clock clock_;
    platform::InstallationSettings settings_;
    std::unique_ptr<platform::WorkFolderLock> workFolderLock_;
    std::unique_ptr<shell::Form1> form_;
    std::unique_ptr<QProcess> otherProgram_;
    QList<Answer> answers_;
    QVector<QPointer<QWidget>> modalAtActionStart_;
    QElapsedTimer waiting_;
    QElapsedTimer enabledWait_;  // how long wait-enabled has waited
    int textsCheckedAfter_ = 0;  // the step after which the shown texts were checked
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace kestrane::driver
