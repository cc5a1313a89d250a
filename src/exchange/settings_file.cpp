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

bool SettingsFile::exists(const QString& workFolder) {
    // A link to nothing holds no settings: the file is missing, and the save
    // that creates it puts a real file in the link's place.
    const QString found = platform::findNoCase(workFolder, kFileName);
    return !found.isEmpty() && QFileInfo::exists(found);
}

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
    if (!kept) {
        return text.isEmpty() ? defaultPassword_ : text;
    }
    if (!text.isEmpty()) {
        moveClearPassword(*file, text);
    }
    return text;
}

void SettingsFile::moveClearPassword(LumarIni file, const QString& password) const {
    if (!passwords_.write(passwordKey(), password)) {
        // The storage answered but refused to keep it: the record keeps the
        // password until the next save blanks it.
        return;
    }
    file.setText(LumarIni::kMotDePasse, QString());
    // The storage holds the password now; a file that cannot be written
    // yet keeps its copy until a save that can.
    static_cast<void>(file.write(path_));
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
    file->setText(LumarIni::kMotDePasse, QString());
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
