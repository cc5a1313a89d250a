/*
 * Builds a compound file in memory through three nested libgsf outputs: a memory buffer, the
 * compound file over it and one child stream for the contents. They are closed from the inside
 * out, and the bytes are read only after that.
 */
#include "spreadsheets/ole_compound_file.h"

#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace kestrane::spreadsheets {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

// Its second sentence holds for each use, as the outputs here exist only in memory.
const Status kWriteFailed = Status::failure(
    QStringLiteral("Le classeur Excel n'a pas pu être composé en mémoire. Aucun fichier n'a été écrit."));

}  // namespace

Result<QByteArray> compoundFileWithStream(const QString& streamName, const QByteArray& contents) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    // Declared from the outside in, so that the references are dropped in the reverse order:
    // stream, compound file, buffer.
    GsfPtr<GsfOutput> memory(gsf_output_memory_new());
    GsfPtr<GsfOutfile> compound(gsf_outfile_msole_new(memory.get()));
    if (!compound) {
        return kWriteFailed;
    }
    const QByteArray name = streamName.toUtf8();
    GsfPtr<GsfOutput> stream(gsf_outfile_new_child(compound.get(), name.constData(), FALSE));
    if (!stream) {
        return kWriteFailed;
    }
    // The child is closed before the compound file that contains it.
    const bool written = gsf_output_write(stream.get(), static_cast<size_t>(contents.size()),
                                          reinterpret_cast<const guint8*>(contents.constData())) &&
                         gsf_output_close(stream.get());
    // Closing the compound file writes its header and tables into `memory`.
    const bool closed = gsf_output_close(GSF_OUTPUT(compound.get())) &&
                        (gsf_output_is_closed(memory.get()) || gsf_output_close(memory.get()));
    if (!written || !closed) {
        return kWriteFailed;
    }
    // These bytes belong to `memory`; the QByteArray returned copies them before the buffer is
    // released.
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const gsf_off_t size = gsf_output_size(memory.get());
    return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
}

}  // namespace kestrane::spreadsheets
