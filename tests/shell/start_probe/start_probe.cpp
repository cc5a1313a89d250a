// A probe that Qt loads into the real program as a generic plugin
// (QT_QPA_GENERIC_PLUGINS=kestrane_start_probe, the plugin's folder in
// QT_PLUGIN_PATH), so that a test can start the program as a user does and
// see its windows. While the program's event loop runs, it writes to the file
// $KESTRANE_PROBE_LOG, one line each and in the order they show, every window
// of the program ("window NAME|TITLE") and every message box ("message
// TITLE|TEXT", a line break written as \n), which it answers with its first
// button. Once the file $KESTRANE_PROBE_LOG.close exists, it closes the
// program's windows as a user closes the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

constexpr int kTickMs = 20;

class StartProbe : public QObject {
public:
    explicit StartProbe(QString log) : log_(std::move(log)) {
        connect(&timer_, &QTimer::timeout, this, &StartProbe::tick);
        timer_.start(kTickMs);
    }

private:
    void tick() {
        std::vector<QMessageBox*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || seen_.contains(window)) {
                continue;
            }
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                boxes.push_back(box);
                continue;
            }
            seen_.append(window);
            write(QStringLiteral("window %1|%2").arg(window->objectName(), window->windowTitle()));
        }
        for (QMessageBox* box : boxes) {
            write(QStringLiteral("message %1|%2").arg(box->windowTitle(), box->text()));
            box->buttons().first()->click();
        }
        if (!closing_ && QFile::exists(log_ + QStringLiteral(".close"))) {
            closing_ = true;
            QApplication::closeAllWindows();
        }
    }

    void write(QString line) {
        QFile file(log_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(line.replace(u'\n', QStringLiteral("\\n")).toUtf8() + '\n');
        }
    }

    QString log_;
    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
    bool closing_ = false;
};

}  // namespace

class StartProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "start_probe.json")
public:
    // Qt keeps the object and deletes it with the application.
    QObject* create(const QString& name, const QString&) override {
        const QString log = qEnvironmentVariable("KESTRANE_PROBE_LOG");
        if (name != QStringLiteral("kestrane_start_probe") || log.isEmpty()) {
            return nullptr;
        }
        return new StartProbe(log);
    }
};

#include "start_probe.moc"
