/*
 * Turns a checked table into the bytes of an Excel file, record by record. Each write function
 * fills a RecordWriter with a record's content, and endRecord puts the identifier and length in
 * front and appends the result to the stream. The two public functions fix the record order, which
 * matters because cells refer to formats by their place in the stream. Both share writeCells for
 * the data, with a CellFormats telling which cell formats to use.
 */
#include "spreadsheets/biff_streams.h"

#include "platform/windows1252.h"

#include <QDate>

#include <cstring>

namespace kestrane::spreadsheets {

namespace {

enum class Biff { V4, V5 };

// Record identifiers.
constexpr quint16 kBof4 = 0x0409;
constexpr quint16 kBof5 = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kFont4 = 0x0231;
constexpr quint16 kFont5 = 0x0031;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf4 = 0x0443;
constexpr quint16 kXf5 = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabel = 0x0204;

constexpr quint16 kWindows1252 = 1252;
constexpr char kDateFormat[] = "dd/mm/yyyy";
// Excel's own formats end at 163; the first format a file defines is 164.
constexpr quint16 kBiff5DateFormatIndex = 164;
// The 15 style formats that Excel expects at the head of a BIFF5 file.
constexpr int kBiff5StyleXfCount = 15;

// Cell formats used by the cells, by version.
struct CellFormats {
    // These are positions of XF records, counted from 0 in the order they are written. BIFF4
    // writes one style format, then general (1) and date (2). BIFF5 writes fifteen style formats,
    // 0 to 14, then general (15) and date (16). Adding or moving a writeXf call means changing
    // these numbers.
    quint16 general;
    quint16 date;
};
constexpr CellFormats kBiff4Cells{1, 2};
constexpr CellFormats kBiff5Cells{kBiff5StyleXfCount, kBiff5StyleXfCount + 1};

// Collects the content of one record in little-endian order, whatever the byte order of the
// machine. The length is known only once the content is complete, which is why the content is
// buffered first.
class RecordWriter {
public:
    void u8(quint8 value) { data_.append(static_cast<char>(value)); }
    // Low byte first: 0x0809 is written as 09 08.
    void u16(quint16 value) {
        u8(static_cast<quint8>(value & 0xFF));
        u8(static_cast<quint8>(value >> 8));
    }
    void u32(quint32 value) {
        u16(static_cast<quint16>(value & 0xFFFF));
        u16(static_cast<quint16>(value >> 16));
    }
    // Copies the bit pattern of the double into an integer, then writes the low half before the
    // high half. The number is not converted, so no precision is lost.
    void f64(double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<quint32>(bits & 0xFFFFFFFFu));
        u32(static_cast<quint32>(bits >> 32));
    }
    void bytes(const QByteArray& value) { data_.append(value); }
    // A text with a length of one byte; callers keep texts under 256 bytes.
    void shortText(const QByteArray& value) {
        u8(static_cast<quint8>(value.size()));
        bytes(value);
    }

    // Appends the record made of what was written since the last record.
    void endRecord(quint16 id, QByteArray& stream) {
        // A second writer makes the four header bytes, so they do not count in the length, which
        // covers the content alone. An empty record such as EOF comes out as 0A 00 00 00.
        RecordWriter header;
        header.u16(id);
        header.u16(static_cast<quint16>(data_.size()));
        stream.append(header.data_);
        stream.append(data_);
        // Empties the buffer so that the same writer can start another record.
        data_.clear();
    }

private:
    QByteArray data_;
};

// The type tells what follows, a worksheet or the workbook globals. The two versions differ in
// both identifier and content length: 6 bytes for BIFF4, 8 for BIFF5.
void writeBof(QByteArray& stream, Biff biff, quint16 type) {
    RecordWriter r;
    if (biff == Biff::V4) {
        r.u16(0);
        r.u16(type);
        r.u16(0);
        r.endRecord(kBof4, stream);
    } else {
        r.u16(0x0500);
        r.u16(type);
        r.u16(2412);  // the build and year of Excel 5.0
        r.u16(1993);
        r.endRecord(kBof5, stream);
    }
}

void writeEof(QByteArray& stream) {
    RecordWriter r;
    r.endRecord(kEof, stream);
}

void writeCodepage(QByteArray& stream) {
    RecordWriter r;
    r.u16(kWindows1252);
    r.endRecord(kCodepage, stream);
}

void writeFont(QByteArray& stream, Biff biff) {
    RecordWriter r;
    r.u16(200);     // 10 points, in twentieths
    r.u16(0);       // no bold, italic, underline or strike-out
    r.u16(0x7FFF);  // the window's text colour
    // Only BIFF5 has these 8 bytes between the colour and the name; with them the content grows
    // from 12 to 20 bytes for "Arial".
    if (biff == Biff::V5) {
        r.u16(400);  // normal weight
        r.u16(0);    // no superscript or subscript
        r.u8(0);     // no underline
        r.u8(2);     // swiss family
        r.u8(0);     // ANSI character set
        r.u8(0);
    }
    r.shortText(QByteArrayLiteral("Arial"));
    r.endRecord(biff == Biff::V4 ? kFont4 : kFont5, stream);
}

void writeFormat(QByteArray& stream, quint16 index, const QByteArray& code) {
    RecordWriter r;
    r.u16(index);
    r.shortText(code);
    r.endRecord(kFormat, stream);
}

// An XF record: `style` for a style format, else a cell format whose parent is
// the Normal style.
void writeXf(QByteArray& stream, Biff biff, bool style, quint16 format) {
    RecordWriter r;
    // The upper twelve bits hold the parent. 0x0001 therefore points to XF 0, which must be a
    // style format, and both streams do write one first. A style format has 0xFFF there, for no
    // parent.
    const quint16 typeAndParent = style ? 0xFFF5 : 0x0001;
    if (biff == Biff::V4) {
        r.u8(0);
        // BIFF4 has a single byte for the format number, where BIFF5 has two; 164 and the small
        // positions used here fit either way.
        r.u8(static_cast<quint8>(format));
        r.u16(typeAndParent);
        r.u8(0x20);                 // bottom aligned
        r.u8(style ? 0x00 : 0xFC);  // a cell format sets all its attributes
        r.u16(0);
        r.u32(0);
        r.endRecord(kXf4, stream);
    } else {
        r.u16(0);
        r.u16(format);
        r.u16(typeAndParent);
        r.u8(0x20);
        r.u8(style ? 0x00 : 0xFC);
        r.u32(0x000020C0);  // no pattern, automatic colours
        r.u32(0);
        r.endRecord(kXf5, stream);
    }
}

void writeWindow2(QByteArray& stream) {
    RecordWriter r;
    r.u16(0x06B6);  // grid lines, headers, zero values, outline, selected and active
    r.u16(0);
    r.u16(0);
    r.u32(0);
    r.endRecord(kWindow2, stream);
}

void writeDimensions(QByteArray& stream, const ExcelTable& table) {
    RecordWriter r;
    r.u16(0);
    // The end values are one past the last used row and column, and the extra 1 is the row of
    // column names. With 3 data rows, rows 0 to 3 are used and 4 is written.
    r.u16(static_cast<quint16>(table.rows.size() + 1));
    r.u16(0);
    r.u16(static_cast<quint16>(table.columns.size()));
    r.u16(0);
    r.endRecord(kDimensions, stream);
}

void writeLabel(QByteArray& stream, quint16 row, quint16 column, quint16 xf, const QString& text) {
    // Converted before the length is taken, because the record counts bytes of Windows-1252 and
    // not characters of the QString.
    const QByteArray bytes = platform::toWindows1252(text);
    RecordWriter r;
    r.u16(row);
    r.u16(column);
    r.u16(xf);
    r.u16(static_cast<quint16>(bytes.size()));
    r.bytes(bytes);
    r.endRecord(kLabel, stream);
}

void writeNumber(QByteArray& stream, quint16 row, quint16 column, quint16 xf, double value) {
    RecordWriter r;
    r.u16(row);
    r.u16(column);
    r.u16(xf);
    r.f64(value);
    r.endRecord(kNumber, stream);
}

// Days since 30 December 1899, Excel's serial date of the 1900 date system.
double excelSerial(const QDate& date) { return static_cast<double>(QDate(1899, 12, 30).daysTo(date)); }

void writeCell(QByteArray& stream, quint16 row, quint16 column, const CellFormats& xf, const QVariant& value) {
    // No record at all is written for a null value, so the cell stays empty instead of holding 0
    // or an empty text.
    if (value.isNull()) {
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date is an ordinary number that only the date format shows as a day: 1 January 2024 is
        // stored as 45292.
        writeNumber(stream, row, column, xf.date, excelSerial(value.toDate()));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        writeNumber(stream, row, column, xf.general, value.toDouble());
        return;
    default:
        // Types not listed above end up here as text, QDateTime and QTime included.
        writeLabel(stream, row, column, xf.general, value.toString());
        return;
    }
}

void writeCells(QByteArray& stream, const ExcelTable& table, const CellFormats& xf) {
    writeDimensions(stream, table);
    writeWindow2(stream);
    for (qsizetype column = 0; column < table.columns.size(); ++column) {
        // Column names take row 0, which is why data row 0 is written to sheet row 1 below.
        writeLabel(stream, 0, static_cast<quint16>(column), xf.general, table.columns[column]);
    }
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        const QVariantList& values = table.rows[row];
        // A row shorter than the columns leaves its last cells empty, and values beyond the last
        // column are dropped. That keeps the cells inside the range announced by writeDimensions.
        for (qsizetype column = 0; column < values.size() && column < table.columns.size(); ++column) {
            // The narrowing to 16 bits relies on checkExcelLimits having accepted the table.
            writeCell(stream, static_cast<quint16>(row + 1), static_cast<quint16>(column), xf, values[column]);
        }
    }
}

void writeWindow1(QByteArray& stream) {
    RecordWriter r;
    r.u16(0);
    r.u16(0);
    r.u16(0x3A00);
    r.u16(0x2000);
    r.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    r.u16(0);
    r.u16(0);
    r.u16(1);
    r.u16(0x0258);
    r.endRecord(kWindow1, stream);
}

void writeNormalStyle(QByteArray& stream) {
    RecordWriter r;
    // The low bits name XF 0, so the first XF written must remain the Normal style format.
    r.u16(0x8000);  // built-in style of the first style format
    r.u8(0);        // Normal
    r.u8(0xFF);
    r.endRecord(kStyle, stream);
}

constexpr quint16 kWorksheet = 0x0010;
constexpr quint16 kWorkbookGlobals = 0x0005;

}  // namespace

// A BIFF4 file is a single sheet: formats and cells share one stream between one BOF and one EOF.
QByteArray biff4Worksheet(const ExcelTable& table) {
    QByteArray stream;
    writeBof(stream, Biff::V4, kWorksheet);
    writeCodepage(stream);
    writeFont(stream, Biff::V4);
    writeFormat(stream, 0, QByteArrayLiteral("General"));
    // BIFF4 finds a format by its place among the FORMAT records, not by the index field, which is
    // 0 in both. General is thus format 0 and the date format 1, the numbers given to writeXf
    // below.
    writeFormat(stream, 0, QByteArray(kDateFormat));
    writeXf(stream, Biff::V4, true, 0);
    writeXf(stream, Biff::V4, false, 0);
    writeXf(stream, Biff::V4, false, 1);
    writeNormalStyle(stream);
    writeCells(stream, table, kBiff4Cells);
    writeEof(stream);
    return stream;
}

// Writes two parts one after the other, the workbook globals and the sheet, each with its own BOF
// and EOF. The globals must state where the sheet starts, so that position is computed before they
// are finished.
QByteArray biff5WorkbookStream(const QString& sheetName, const ExcelTable& table) {
    QByteArray globals;
    writeBof(globals, Biff::V5, kWorkbookGlobals);
    writeCodepage(globals);
    writeWindow1(globals);
    for (int font = 0; font < 4; ++font) {
        writeFont(globals, Biff::V5);
    }
    // Here, unlike in BIFF4, the index field counts: the date cell format refers to 164, not to a
    // place in the order.
    writeFormat(globals, kBiff5DateFormatIndex, QByteArray(kDateFormat));
    for (int xf = 0; xf < kBiff5StyleXfCount; ++xf) {
        writeXf(globals, Biff::V5, true, 0);
    }
    writeXf(globals, Biff::V5, false, 0);
    writeXf(globals, Biff::V5, false, kBiff5DateFormatIndex);
    writeNormalStyle(globals);

    // Converted first because its length in bytes enters the offset. For a 6-byte name, BOUNDSHEET
    // takes 17 bytes and EOF 4, so the sheet starts 21 bytes after the present end of the globals.
    // Any record added between here and the EOF must be added to that sum.
    const QByteArray name = platform::toWindows1252(sheetName);
    // BOUNDSHEET (4 + 4 + 1 + 1 + 1 + name) and EOF (4) end the globals.
    const auto sheetOffset = static_cast<quint32>(globals.size() + 11 + name.size() + 4);
    RecordWriter r;
    r.u32(sheetOffset);
    r.u8(0);  // visible
    r.u8(0);  // worksheet
    r.shortText(name);
    r.endRecord(kBoundSheet, globals);
    writeEof(globals);

    QByteArray sheet;
    writeBof(sheet, Biff::V5, kWorksheet);
    writeCells(sheet, table, kBiff5Cells);
    writeEof(sheet);
    // The sheet has to follow the globals directly, or the offset stored in BOUNDSHEET would miss
    // its BOF.
    return globals + sheet;
}

}  // namespace kestrane::spreadsheets
