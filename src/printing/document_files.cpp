#include "printing/document_files.h"

#include "printing/page_painter.h"
#include "printing/rtf_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <functional>

namespace kestrane::printing {

namespace {

constexpr int kPdfResolution = 600;

// Why `file` could not be written to `path`, for the user.
QString failureReason(const QSaveFile& file, const QString& path) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir()) {
        return QStringLiteral("un dossier porte déjà ce nom");
    }
    if (!folder.isDir()) {
        return QStringLiteral("le répertoire n'existe pas");
    }
    if (!folder.isWritable()) {
        return QStringLiteral("le répertoire est protégé en écriture");
    }
    if (target.exists() && !target.isWritable()) {
        return QStringLiteral("le fichier existant est protégé en écriture");
    }
    switch (file.error()) {
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("l'écriture a échoué, le disque est peut-être plein");
    case QFileDevice::RenameError:
        return QStringLiteral(
            "le fichier existant n'a pas pu être remplacé, il est peut-être ouvert "
            "dans un autre programme");
    default:
        return QStringLiteral("le fichier ne peut pas être créé");
    }
}

Status saveWith(const QString& path, const std::function<bool(QSaveFile&)>& write) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit()) {
        return Status::success();
    }
    file.cancelWriting();
    return Status::failure(QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.")
                               .arg(QDir::toNativeSeparators(path), failureReason(file, path)));
}

}  // namespace

Status saveRtf(const Document& document, const QString& path) {
    return saveWith(path, [&document](QSaveFile& file) {
        const QByteArray bytes = toRtf(document);
        return file.write(bytes) == bytes.size();
    });
}

Status savePdf(const Document& document, const QString& path, const QString& title) {
    return saveWith(path, [&document, &title](QSaveFile& file) {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kestrane"));
        return renderPages(document, writer, 1, static_cast<int>(document.pages.size()));
    });
}

}  // namespace kestrane::printing
