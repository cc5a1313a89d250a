/*
 * Starts the program in a fixed order: the Qt application, the display locale and translations,
 * the lock on the work folder, the settings, then the window and the event loop.
 */
#include "platform/clock.h"
#include "platform/display_locale.h"
#include "platform/installation_settings.h"
#include "shell/form1.h"
#include "shell/work_folder_taking.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrane"));
    kestrane::platform::useDisplayLocale();
    // The program speaks French: standard buttons and dialogs too.
    QTranslator qtTranslations;
    // A failed load is not an error: Qt's standard texts then simply stay untranslated.
    if (qtTranslations.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslations);
    }

    // Held by a local until main returns. Being declared before the window, it is destroyed after
    // it, so the folder stays locked while the window closes.
    const auto workFolderLock = kestrane::shell::takeWorkFolder(QDir::currentPath());
    if (!workFolderLock) {
        return 1;
    }
    QStringList warnings;
    const auto settings = kestrane::platform::InstallationSettings::load(
        kestrane::platform::InstallationSettings::configPath(), &warnings);
    kestrane::platform::Clock clock;
    kestrane::shell::Form1 window(settings, clock);
    window.show();
    // Shown after the window so that the box has a visible parent; the settings were loaded before
    // any window existed.
    if (!warnings.isEmpty()) {
        QMessageBox::warning(&window, QStringLiteral("Attention"), warnings.join(u'\n'));
    }
    return app.exec();
}
