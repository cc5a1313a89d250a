#pragma once

#include "exchange/ftp_flags.h"
#include "memory_password_store.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::exchange {

// What an exchange dialog opens with: a work folder of its own holding the
// exchange folder, the installation's account "circo" / "secret", the module
// variables and flags, and a password storage in memory.
class ExchangeDialogTest : public ::testing::Test {
protected:
    ExchangeDialogTest() {
        installation_.ftp_login = "circo";
        installation_.ftp_password = "secret";
        installation_.exchange_folder = work_.path() + "/_expvey";
        variables_.rep_travail = work_.path() + "/";
    }

    QTemporaryDir work_;
    platform::InstallationSettings installation_;
    program::ModuleVariables variables_;
    FtpFlags flags_;
    MemoryPasswordStore passwords_;
    platform::Clock clock_;
};

// Runs the events until `done` holds, for at most 30 s.
inline bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

}  // namespace kestrane::exchange
