#pragma once

#include "exchange/lumar_ini.h"
#include "exchange/password_store.h"
#include "platform/status.h"

#include <QString>

namespace kestrane::exchange {

// The exchange settings of one work folder, kept in its file Lumar.ini
// (district identifier, server address, login) and, for the password, in the
// session's password storage under an entry named after that file. The
// password is never written to the file: its record holds 50 blanks, and one
// that an earlier version left there in the clear is moved out.
class SettingsFile {
public:
    // `defaultPassword` is the installation's password, used when the storage
    // cannot be reached and the file holds no password of an earlier version.
    SettingsFile(const QString& workFolder, PasswordStore& passwords, QString defaultPassword);

    // Path of the settings file of `workFolder`, in whatever case it exists.
    static QString pathIn(const QString& workFolder);
    // Whether the settings file is there; a symbolic link bearing its name
    // that leads to no file counts as missing.
    static bool exists(const QString& workFolder);

    // The text of record `record` (1 to 4, see LumarIni). Record 4 gives the
    // kept password; without one, the record's own text (a file written in
    // the clear by an earlier version), which is then moved to the storage
    // when it can keep it, the record getting 50 blanks; and when the storage
    // cannot be reached and the record is blank, the installation's password.
    // Fails with a message naming the file when it cannot be read.
    Result<QString> lit_enreg_ini(int record) const;

    // Writes `text` as record `record`, creating the file when it is missing.
    // Record 4 goes to the password storage and the file gets 50 blanks,
    // even when the storage cannot be reached: the password is then kept for
    // the run only, if the storage can do that, and the failure says that it
    // was not saved, or has an empty message when the storage says that the
    // user was already told.
    Status ecrit_enreg_ini(int record, const QString& text);

    // The storage entry of this work folder's password.
    QString passwordKey() const;

private:
    Status writePassword(const QString& password);
    // Puts the clear password of `file` in the storage and blanks its record.
    void moveClearPassword(LumarIni file, const QString& password) const;

    QString path_;
    PasswordStore& passwords_;
    QString defaultPassword_;
};

}  // namespace kestrane::exchange
