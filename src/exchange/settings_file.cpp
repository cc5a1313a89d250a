#include "exchange/settings_file.h"

#include "exchange/lumar_ini.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFileInfo>

namespace kestrane::exchange {

namespace {

const QString kFileName = QStringLiteral("Lumar.ini");

}  // namespace

SettingsFile::SettingsFile(const QString& workFolder, PasswordStore& passwords, QString defaultPassword)
    : path_(pathIn(workFolder)), passwords_(passwords), defaultPassword_(std::move(defaultPassword)) {}

QString SettingsFile::pathIn(const QString& workFolder) {
    const QString found = platform::findNoCase(workFolder, kFileName);
    return found.isEmpty() ? platform::withTrailingSlash(workFolder) + kFileName : found;
}

bool SettingsFile::exists(const QString& workFolder) { return platform::existsNoCase(workFolder, kFileName); }

QString SettingsFile::passwordKey() const {
    const QFileInfo info(path_);
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    return QStringLiteral("ftp:") + (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + kFileName;
}

Result<QString> SettingsFile::lit_enreg_ini(int record) const {
    const Result<LumarIni> file = LumarIni::read(path_);
    if (!file) {
        return file.status();
    }
    const QString text = file->text(record);
    if (record != LumarIni::kMotDePasse) {
        return text;
    }
    const Result<std::optional<QString>> kept = passwords_.read(passwordKey());
    if (kept && kept->has_value()) {
        return **kept;
    }
    if (!kept && text.isEmpty()) {
        return defaultPassword_;
    }
    return text;
}

Status SettingsFile::ecrit_enreg_ini(int record, const QString& text) {
    if (record == LumarIni::kMotDePasse) {
        return writePassword(text);
    }
    Result<LumarIni> file = LumarIni::read(path_);
    if (!file) {
        return file.status();
    }
    file->setText(record, text);
    return file->write(path_);
}

Status SettingsFile::writePassword(const QString& password) {
    Result<LumarIni> file = LumarIni::read(path_);
    if (!file) {
        return file.status();
    }
    const QString kept = platform::sup_blancs(password).left(LumarIni::kTextSize);
    const Status stored = passwords_.write(passwordKey(), kept);
    const bool clearAlreadyThere = !kept.isEmpty() && file->text(LumarIni::kMotDePasse) == kept;
    if (stored || !clearAlreadyThere) {
        file->setText(LumarIni::kMotDePasse, QString());
    }
    if (const Status written = file->write(path_); !written) {
        return written;
    }
    if (!stored && !kept.isEmpty()) {
        return stored.message().isEmpty()
                   ? stored
                   : Status::failure(stored.message() + QStringLiteral("\nLe mot de passe n'a pas été enregistré."));
    }
    return Status::success();
}

}  // namespace kestrane::exchange
