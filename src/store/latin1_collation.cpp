/*
 * Supplies SQLite with a text ordering that ignores case but keeps accents apart. SQLite calls
 * collate, which hands both byte ranges to compareLatin1NoCase; that walks them side by side, one
 * decoded and folded code point at a time, until two differ or a text ends. No state is shared,
 * and lengths are passed along because SQLite's collation texts need not end in a zero byte.
 */
#include "store/latin1_collation.h"

#include <sqlite3.h>

#include <cstring>

namespace kestrane::store {

namespace {

// Reads one UTF-8 code point at `pos`; a malformed byte stands for itself so
// that any byte string still compares consistently.
char32_t nextCodePoint(const unsigned char* text, int length, int& pos) {
    const unsigned char lead = text[pos];
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || pos + extra >= length) {
        ++pos;
        return lead;
    }
    // The mask keeps the payload bits of the lead byte. For C3 89, extra is 1, 0x1F leaves 3, and
    // 3 << 6 | 9 gives 0xC9, É.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = text[pos + i];
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    return code;
}

int collate(void*, int aLength, const void* a, int bLength, const void* b) {
    return compareLatin1NoCase(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

}  // namespace

char32_t foldLatin1(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    // 0xD7 is the multiplication sign, which sits among the capitals without having a lower case;
    // ß (0xDF) lies just past the range.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    switch (c) {
    case 0x160:
        return 0x161;  // Š
    case 0x152:
        return 0x153;  // Œ
    case 0x17D:
        return 0x17E;  // Ž
    case 0x178:
        return 0xFF;  // Ÿ
    default:
        return c;
    }
}

int compareLatin1NoCase(const char* a, int aLength, const char* b, int bLength) {
    if (aLength == bLength && std::memcmp(a, b, static_cast<size_t>(aLength)) == 0) {
        return 0;  // the common case when grouping and joining
    }
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    int i = 0;
    int j = 0;
    while (i < aLength && j < bLength) {
        const char32_t ca = foldLatin1(nextCodePoint(ua, aLength, i));
        const char32_t cb = foldLatin1(nextCodePoint(ub, bLength, j));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // Here one folded text is a prefix of the other, and the shorter sorts first: "ab" comes
    // before "ABC".
    if (i < aLength) {
        return 1;
    }
    return j < bLength ? -1 : 0;
}

bool registerLatin1Collation(sqlite3* db) {
    return sqlite3_create_collation_v2(db, kLatin1Collation, SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

}  // namespace kestrane::store
