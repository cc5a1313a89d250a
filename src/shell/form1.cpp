#include "shell/form1.h"

#include "shell/common/index_tab.h"
#include "shell/version.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

const QString kAllTabs = QStringLiteral(
    "&Sélection campagne|&Import données|&Analyses|&Rapports|&Internet");

constexpr QSize kWindowSize(800, 600);

}  // namespace

Form1::Form1(const platform::InstallationSettings& settings, platform::Clock& clock, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      clock_(clock) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Compilation niveau Circonscription"));
    setFixedSize(kWindowSize);
    buildTabs();
}

QString Form1::versionText() {
    return QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
}

void Form1::buildTabs() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    VideoSoftIndexTab1 = new IndexTab(QStringLiteral("VideoSoftIndexTab1"), central);
    for (int index = 0; index < 5; ++index) {
        auto* pane = new QWidget;
        pane->setObjectName(QStringLiteral("VideoSoftElastic1_%1").arg(index));
        VideoSoftIndexTab1->addPane(pane);
    }
    VideoSoftIndexTab1->setCaption(kAllTabs);
    VideoSoftIndexTab1->setCurrentIndex(0);
    layout->addWidget(VideoSoftIndexTab1);

    Label36 = new QLabel(versionText(), central);
    Label36->setObjectName(QStringLiteral("Label36"));
    layout->addWidget(Label36, 0, Qt::AlignRight);
    setCentralWidget(central);
}

}  // namespace kestrane::shell
