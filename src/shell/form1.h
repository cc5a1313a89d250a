#pragma once

#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "shell/common/module_variables.h"

#include <QMainWindow>

class QLabel;

namespace kestrane::shell {

class IndexTab;

// Form1: the main window, "Compilation niveau Circonscription", with its tabs.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(const platform::InstallationSettings& settings, platform::Clock& clock,
          QWidget* parent = nullptr);

    ModuleVariables& variables() { return variables_; }

    // The version label's text for the program's three version numbers.
    static QString versionText();

private:
    void buildTabs();

    platform::InstallationSettings settings_;
    platform::Clock& clock_;
    ModuleVariables variables_;
    IndexTab* VideoSoftIndexTab1 = nullptr;
    QLabel* Label36 = nullptr;
};

}  // namespace kestrane::shell
