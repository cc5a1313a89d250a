#pragma once

#include "exchange/ftp_flags.h"
#include "memory_password_store.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

}  // namespace kestrane::exchange
