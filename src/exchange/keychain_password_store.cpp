#include "exchange/keychain_password_store.h"

#include "widgets/mouse_pointer.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace kestrane::exchange {

namespace {

const QString kService = QStringLiteral("Kestrane");

// Starts `job` and waits for its answer under the busy pointer, the user's
// clicks and keys held back until then: the window that asked cannot be used,
// closed or asked again before it has told the answer. `take` reads the answer
// from the finished job. The job deletes itself once it has answered, so an
// application that quits during the wait does not destroy it under the
// keyring's call; false when the wait ended without an answer.
template <typename JobType, typename Take>
bool runToEnd(JobType* job, Take take) {
    const widgets::MousePointer busy(widgets::PointerShape::ArrowWithHourglass);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [job, &take, &finished, &loop] {
        finished = true;
        take(*job);
        loop.quit();
    });
    job->setAutoDelete(true);
    job->start();
    if (!finished) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return finished;
}

Status unreachable() {
    return Status::failure(QStringLiteral("Le trousseau de mots de passe de la session n'est pas accessible."));
}

}  // namespace

Result<std::optional<QString>> KeychainPasswordStore::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
    const bool answered = runToEnd(job, [&error, &text](const QKeychain::ReadPasswordJob& done) {
        error = done.error();
        text = done.textData();
    });
    if (answered && error == QKeychain::NoError) {
        return std::optional<QString>(text);
    }
    if (answered && error == QKeychain::EntryNotFound) {
        return std::optional<QString>();
    }
    return unreachable();
}

Status KeychainPasswordStore::write(const QString& key, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(password);
    QKeychain::Error error = QKeychain::OtherError;
    const bool answered = runToEnd(job, [&error](const QKeychain::WritePasswordJob& done) { error = done.error(); });
    return answered && error == QKeychain::NoError ? Status::success() : unreachable();
}

}  // namespace kestrane::exchange
