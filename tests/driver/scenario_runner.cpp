/*
 * Plays a list of scenario steps against the main form from inside the Qt event loop: a timer
 * calls the step routine, which runs one step and arms the timer for the next. Actions arm it
 * beforehand, so that steps can go on inside a modal window the running action has opened; a stack
 * of the modal windows seen at each action's start tells whether that action still holds the next
 * step back. Message and input boxes are met by an event filter instead, which compares them with
 * a queue of prepared answers. The first failure is printed, ends the event loop and decides the
 * result.
 */
#include "scenario_runner.h"

#include "chooser_steps.h"
#include "controls.h"
#include "ftp_server_steps.h"
#include "scenario_checks.h"
#include "text_fit.h"

#include "platform/nocase_files.h"
#include "shell/form1.h"
#include "shell/work_folder_taking.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace kestrane::driver {

namespace {

// The limit for one wait: a running action, a wait-enabled step or the other program's start. The
// failure texts divide it by 1000, so it should stay a whole number of seconds.
constexpr int kStepTimeoutMs = 60'000;
constexpr int kPollMs = 10;
constexpr int kSettlePasses = 5;

// These two kinds are closed by answerDialog; other modal windows are left to the scenario's own
// steps.
bool isAnsweredBox(QWidget* widget) {
    return qobject_cast<QMessageBox*>(widget) || qobject_cast<QInputDialog*>(widget);
}

// Call it only for a widget that passed isAnsweredBox: the second cast is used untested.
QString boxText(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) return box->text();
    return qobject_cast<QInputDialog*>(dialog)->labelText();
}

// An input box's title bar shows its whole title.
bool titleFits(const QWidget* dialog) { return !qobject_cast<const QInputDialog*>(dialog) || !windowTitleCut(dialog); }

// An unknown name gives NoButton, which queueAnswer turns down for the verb answer.
QMessageBox::StandardButton buttonNamed(const QString& name) {
    static const QMap<QString, QMessageBox::StandardButton> buttons = {{"OK", QMessageBox::Ok},
                                                                       {"Cancel", QMessageBox::Cancel},
                                                                       {"Yes", QMessageBox::Yes},
                                                                       {"No", QMessageBox::No},
                                                                       {"Retry", QMessageBox::Retry}};
    return buttons.value(name, QMessageBox::NoButton);
}

}  // namespace

ScenarioRunner::ScenarioRunner(QVector<Step> steps, ScenarioFolders folders)
    : steps_(std::move(steps)), folders_(std::move(folders)) {
    // The work folder ends in '/', so /tmp/w/ gives /tmp/w/_expvey here.
    settings_.exchange_folder = folders_.work + "_expvey";
    settings_.diskette_folder = folders_.work + "disquette";
    // Installed on the application, the filter sees the events of every object, and so the Show
    // event of boxes the program creates itself.
    qApp->installEventFilter(this);
}

ScenarioRunner::~ScenarioRunner() {
    qApp->removeEventFilter(this);
    stopFtpServer();
    if (otherProgram_) {
        // The process is ended and waited for before its QProcess object is destroyed.
        otherProgram_->kill();
        otherProgram_->waitForFinished();
    }
}

int ScenarioRunner::run() {
    // Must come before the first step: the {work} placeholder, the work folder lock and the other
    // program all take their folder from the current path.
    QDir::setCurrent(folders_.work);
    scheduleNext();
    QApplication::exec();
    // The form is destroyed before the flags are read, so a failure raised while it goes away
    // still counts.
    form_.reset();
    // The loop can also end because the program quits by itself. next_ already points past the
    // step last fetched, hence next_ - 1; max keeps the index at 0 when none was fetched.
    if (!failed_ && !finished_) {
        std::fprintf(stderr, "scenario failed: the program ended at %s before the scenario did\n",
                     qPrintable(steps_[std::max(0, next_ - 1)].describe()));
        return 1;
    }
    if (failed_) {
        return 1;
    }
    std::printf("scenario passed: %lld steps\n", static_cast<long long>(steps_.size()));
    return 0;
}

void ScenarioRunner::scheduleNext(int delayMs) { QTimer::singleShot(delayMs, this, &ScenarioRunner::runNextStep); }

// An empty stack means no action is under way. Otherwise the next step may run only when a modal
// window other than the one noted at the innermost action's start is open and the pointer is not
// busy. A click that opens no window thus counts as running until runNextStep takes its entry off
// the stack.
bool ScenarioRunner::actionStillRunning() const {
    if (modalAtActionStart_.isEmpty()) {
        return false;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A message or input box is no reason to go on: the event filter answers it and the action
    // then continues.
    const bool newWindowOpen = modal && modal != modalAtActionStart_.last() && !isAnsweredBox(modal);
    // A window that starts its own work as it opens (the update dialog's
    // connection) shows the busy pointer until that work has ended.
    const QCursor* pointer = QApplication::overrideCursor();
    const bool busy = pointer && (pointer->shape() == Qt::BusyCursor || pointer->shape() == Qt::WaitCursor);
    return !newWindowOpen || busy;
}

void ScenarioRunner::runNextStep() {
    // A timer armed before the failure or the end may still fire.
    if (failed_ || finished_) {
        return;
    }
    // waiting_ starts at the first pass held back and is invalidated by the first one let through,
    // so the time limit counts anew for each wait.
    if (actionStillRunning()) {
        if (!waiting_.isValid()) {
            waiting_.start();
        } else if (waiting_.elapsed() > kStepTimeoutMs) {
            fail(steps_[next_ - 1], QStringLiteral("still running after %1 s").arg(kStepTimeoutMs / 1000));
            return;
        }
        scheduleNext(kPollMs);
        return;
    }
    waiting_.invalidate();
    if (!shownTextsWhole()) {
        return;
    }
    if (next_ == steps_.size()) {
        // Set before the form closes, so that a pass fired during close() returns at once and
        // run() can tell this end from an early one.
        finished_ = true;
        if (form_) {
            form_->close();
        }
        QApplication::exit(0);
        return;
    }
    // A copy, so that the placeholders are filled in afresh at each fetch and steps_ keeps the
    // text as written. From here on the current step is steps_[next_ - 1].
    Step step = steps_[next_++];
    for (QString& arg : step.args) {
        arg.replace(QStringLiteral("{work}"), platform::withTrailingSlash(QDir::currentPath()));
        arg = withFtpRoot(arg);
    }
    // The wait arms the timer or reports the failure itself, so nothing is left to dispatch here.
    if (step.verb == u"wait-enabled" && !waitedUntilEnabled(step)) {
        return;
    }
    QString error;
    bool ok = false;
    // Matching by prefix also sends an unknown verb such as start-x to runLifecycle, which rejects
    // it by name.
    if (step.verb.startsWith(u"start") || step.verb.startsWith(u"stop")) {
        ok = runLifecycle(step, error);
    } else if (step.verb.startsWith(u"answer") || step.verb == u"cancel-input") {
        ok = queueAnswer(step, error);
    } else if (isActionVerb(step.verb)) {
        // Armed before the action: a click that opens a modal window may return only once that
        // window has closed, and the steps meant for the window have to run in its nested event
        // loop meanwhile.
        scheduleNext();
        modalAtActionStart_.append(QApplication::activeModalWidget());
        ok = runAction(step, error);
        // Work the action left queued (the end of an edit, a check after it)
        // belongs to it; queued work may queue more, hence a few passes.
        for (int pass = 0; ok && pass < kSettlePasses; ++pass) {
            // The timer armed above can fire in here. The entry still on the stack makes that pass
            // poll instead of starting the next step too early.
            QCoreApplication::processEvents();
        }
        modalAtActionStart_.removeLast();
        if (ok) {
            finishActions();
        } else {
            fail(step, error);
        }
        return;
    } else {
        ok = runSetupOrCheck(step, error);
    }
    if (!ok) {
        fail(step, error);
        return;
    }
    scheduleNext();
}

// Every text of every window shown once a step has done its work must be
// read whole, so that no pane a scenario opens goes unchecked.
// A step that polls (wait-enabled) is followed by one check only.
bool ScenarioRunner::shownTextsWhole() {
    // Before the first step there is nothing to check. When wait-enabled polls, next_ falls back,
    // say from 5 to 4, and equals the value noted when 4 was checked, so the texts are not
    // measured again at every poll.
    if (next_ == 0 || next_ == textsCheckedAfter_) {
        return true;
    }
    textsCheckedAfter_ = next_;
    const QStringList cut = cutTextsOfShownWindows();
    if (cut.isEmpty()) {
        return true;
    }
    fail(steps_[next_ - 1], QStringLiteral("cut texts: %1").arg(cut.join(QStringLiteral(", "))));
    return false;
}

// wait-enabled NAME: the step comes back every poll, the program running
// meanwhile, until the control is enabled (true) or the step's time is up.
bool ScenarioRunner::waitedUntilEnabled(const Step& step) {
    // The control is looked up at each poll, so one that cannot be found yet is waited for just
    // like a disabled one.
    auto* control = qobject_cast<QWidget*>(findControl(step.args.value(0)));
    if (control && control->isEnabled()) {
        enabledWait_.invalidate();
        scheduleNext();
        return false;
    }
    if (!enabledWait_.isValid()) {
        enabledWait_.start();
    } else if (enabledWait_.elapsed() > kStepTimeoutMs) {
        fail(step,
             QStringLiteral("%1 still not enabled after %2 s").arg(step.args.value(0)).arg(kStepTimeoutMs / 1000));
        return false;
    }
    // Undoes the advance made in runNextStep, so that the next pass fetches this same step again.
    --next_;
    scheduleNext(kPollMs);
    return false;
}

// Judges only once the outermost action has ended, since a box may still appear while an outer one
// runs. An answer left in the queue then means its box never came, and the failure is charged to
// the step that queued it.
void ScenarioRunner::finishActions() {
    if (!modalAtActionStart_.isEmpty() || answers_.isEmpty() || failed_) {
        return;
    }
    const Answer& left = answers_.front();
    fail(left.step, QStringLiteral("no message box \"%1\" was shown").arg(left.title));
}

bool ScenarioRunner::runLifecycle(const Step& step, QString& error) {
    if (step.verb == u"start-other") {
        return startOtherProgram(error);
    }
    if (step.verb == u"start" || step.verb == u"start-refused") {
        if (form_) {
            error = QStringLiteral("the program is already running");
            return false;
        }
        const bool refusalExpected = step.verb == u"start-refused";
        modalAtActionStart_.append(QApplication::activeModalWidget());
        // A null lock means the folder was refused; the form is created only with the lock held.
        workFolderLock_ = shell::takeWorkFolder(QDir::currentPath());
        if (workFolderLock_ && !refusalExpected) {
            form_ = std::make_unique<shell::Form1>(settings_, clock_);
            form_->show();
            QApplication::setActiveWindow(form_.get());
        }
        modalAtActionStart_.removeLast();
        finishActions();
        // The two sides are equal exactly when the outcome is the wrong one: start without a lock
        // (false, false) or start-refused with one (true, true). A failure already reported by
        // finishActions skips this and comes out as false below.
        if (!failed_ && refusalExpected == bool(workFolderLock_)) {
            error = refusalExpected ? QStringLiteral("the program took the work folder")
                                    : QStringLiteral("the program refused the work folder");
            workFolderLock_.reset();
            return false;
        }
        return !failed_;
    }
    if (step.verb != u"stop" && step.verb != u"stop-refused") {
        error = QStringLiteral("unknown step %1").arg(step.verb);
        return false;
    }
    if (!form_) {
        error = QStringLiteral("the program is not running");
        return false;
    }
    modalAtActionStart_.append(QApplication::activeModalWidget());
    // close() returns false when the form declines to close, which is what stop-refused expects.
    const bool closed = form_->close();
    modalAtActionStart_.removeLast();
    finishActions();
    if (closed != (step.verb == u"stop")) {
        error = closed ? QStringLiteral("the program closed") : QStringLiteral("the program refused to close");
        return false;
    }
    if (closed) {
        // The form goes first, so the folder stays locked for as long as the form exists.
        form_.reset();
        workFolderLock_.reset();
    }
    return !failed_;
}

bool ScenarioRunner::startOtherProgram(QString& error) {
    if (otherProgram_) {
        error = QStringLiteral("another program is already running");
        return false;
    }
    otherProgram_ = std::make_unique<QProcess>();
    otherProgram_->setProgram(QStringLiteral(KESTRANE_PROGRAM));
    otherProgram_->setWorkingDirectory(QDir::currentPath());
    otherProgram_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    otherProgram_->start();
    // The appearance of the lock file is taken as the sign that the other program holds the
    // folder.
    const QString lockPath = platform::withTrailingSlash(QDir::currentPath()) + platform::WorkFolderLock::fileName();
    QElapsedTimer started;
    started.start();
    while (!QFileInfo::exists(lockPath)) {
        if (otherProgram_->state() == QProcess::NotRunning || started.elapsed() > kStepTimeoutMs) {
            error = QStringLiteral("the other program did not take the work folder");
            return false;
        }
        // Serves as the pause between two looks at the file, and returns early if the process
        // ends.
        otherProgram_->waitForFinished(kPollMs);
    }
    return true;
}

bool ScenarioRunner::runAction(const Step& step, QString& error) {
    if (step.verb == u"choose") {
        const QString path = step.args.value(0);
        // A relative path is taken from the work folder: a.txt becomes the work path followed by
        // a.txt.
        return chooseFile(QDir::isAbsolutePath(path) ? path : folders_.work + path, error);
    }
    if (step.verb == u"choose-cancel") {
        return cancelChooser(error);
    }
    // The first argument names the control; the rest belong to the action. A missing argument
    // reads as an empty string.
    QObject* control = findControl(step.args.value(0));
    if (!control) {
        error = QStringLiteral("no visible control named %1").arg(step.args.value(0));
        return false;
    }
    const QStringList rest = step.args.mid(1);
    if (step.verb == u"click") return clickControl(control, error);
    if (step.verb == u"click-item") return clickItem(control, rest.value(0), error);
    if (step.verb == u"double-click") return doubleClickItem(control, rest.value(0), error);
    if (step.verb == u"select") return selectItems(control, rest, error);
    if (step.verb == u"type") return typeInto(control, rest.value(0), error);
    if (step.verb == u"tab") return switchTab(control, rest.value(0), error);
    if (step.verb == u"edit-label") return editItemLabel(control, rest.value(0), rest.value(1), error);
    if (step.verb == u"hover") {
        auto* widget = qobject_cast<QWidget*>(control);
        QTest::mouseMove(widget, widget->rect().center());
        return true;
    }
    if (step.verb == u"close") {
        qobject_cast<QWidget*>(control)->close();
        return true;
    }
    error = QStringLiteral("unknown action");
    return false;
}

bool ScenarioRunner::runSetupOrCheck(const Step& step, QString& error) {
    return runSetupOrCheckStep(step, SetupTargets{folders_, settings_, clock_}, error);
}

// Only stores the answer. Boxes are dealt with as soon as they are shown, so this step has to
// stand before the one that opens the box, and several answers are used up in the order they were
// queued.
bool ScenarioRunner::queueAnswer(const Step& step, QString& error) {
    const bool cancel = step.verb == u"cancel-input";
    if (step.args.size() != (cancel ? 2 : 3)) {
        error = QStringLiteral("expected a title, a text%1").arg(cancel ? "" : " and a reply");
        return false;
    }
    // Checked now, so that a misspelt button fails at its own step and not later when the box
    // appears. The other answer verbs accept any reply.
    if (step.verb == u"answer" && step.args[2] != u"Enter" && buttonNamed(step.args[2]) == QMessageBox::NoButton) {
        error = QStringLiteral("unknown button %1 (OK, Cancel, Yes, No, Retry, Enter)").arg(step.args[2]);
        return false;
    }
    answers_.append(Answer{step, step.args[0], step.args[1], step.args.value(2), cancel});
    return true;
}

bool ScenarioRunner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && isAnsweredBox(widget)) {
            QPointer<QWidget> dialog(widget);
            // Put off to the next turn of the event loop, because the box is still in the middle
            // of being shown. The QPointer turns null if the box is destroyed before then.
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog) {
                    answerDialog(dialog);
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScenarioRunner::answerDialog(QWidget* dialog) {
    const QString title = dialog->windowTitle();
    const QString text = boxText(dialog);
    // Needs a queued answer to charge the failure to; without one, the check below reports the box
    // as unexpected.
    if (!failed_ && !titleFits(dialog) && !answers_.isEmpty()) {
        qobject_cast<QDialog*>(dialog)->reject();
        fail(answers_.front().step, QStringLiteral("the box is too narrow for its title \"%1\"").arg(title));
        return;
    }
    if (failed_ || answers_.isEmpty() || answers_.front().title != title || answers_.front().text != text) {
        const QString expected =
            answers_.isEmpty() ? QStringLiteral("no message")
                               : QStringLiteral("\"%1\": \"%2\"").arg(answers_.front().title, answers_.front().text);
        const Step where = answers_.isEmpty() ? steps_[std::max(0, next_ - 1)] : answers_.front().step;
        // The box is rejected before the failure is reported, so that its modal loop ends. After
        // an earlier failure every further box comes this way too, which lets the waiting calls
        // unwind, and fail() then adds nothing.
        qobject_cast<QDialog*>(dialog)->reject();
        fail(where, QStringLiteral("expected %1, the program showed \"%2\": \"%3\"").arg(expected, title, text));
        return;
    }
    // Taken off the queue before the box is closed, so that a box opened next is compared with the
    // next answer.
    const Answer answer = answers_.takeFirst();
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (answer.reply == u"Enter") {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        QAbstractButton* button = box->button(buttonNamed(answer.reply));
        if (!button) {
            box->reject();
            fail(answer.step, QStringLiteral("the message box has no button %1").arg(answer.reply));
            return;
        }
        button->click();
        return;
    }
    auto* input = qobject_cast<QInputDialog*>(dialog);
    if (answer.cancel) {
        input->reject();
        return;
    }
    input->setTextValue(answer.reply);
    input->accept();
}

// Only the first failure is printed; later ones are mostly its consequences. run() reads failed_
// and not the exit code of the loop.
void ScenarioRunner::fail(const Step& step, const QString& why) {
    if (failed_) {
        return;
    }
    failed_ = true;
    std::fprintf(stderr, "scenario failed at %s\n  %s\n", qPrintable(step.describe()), qPrintable(why));
    QApplication::exit(1);
}

}  // namespace kestrane::driver
