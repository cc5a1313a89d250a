#include "exchange/keychain_password_store.h"

#include "exchange/busy_pointer.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace kestrane::exchange {

namespace {

const QString kService = QStringLiteral("Kestrane");

// Waits for the job's answer under the busy pointer, the user's clicks and keys
// held back until then: the window that asked cannot be used, closed or asked
// again before it has told the answer.
void runToEnd(QKeychain::Job& job) {
    const BusyPointer busy;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    job.setAutoDelete(false);
    job.start();
    if (!finished) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

Status unreachable() {
    return Status::failure(QStringLiteral("Le trousseau de mots de passe de la session n'est pas accessible."));
}

}  // namespace

Result<std::optional<QString>> KeychainPasswordStore::read(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    runToEnd(job);
    if (job.error() == QKeychain::NoError) {
        return std::optional<QString>(job.textData());
    }
    if (job.error() == QKeychain::EntryNotFound) {
        return std::optional<QString>();
    }
    return unreachable();
}

Status KeychainPasswordStore::write(const QString& key, const QString& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(password);
    runToEnd(job);
    return job.error() == QKeychain::NoError ? Status::success() : unreachable();
}

}  // namespace kestrane::exchange
