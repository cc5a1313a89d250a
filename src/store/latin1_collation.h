#pragma once

#include <QString>

struct sqlite3;

namespace kestrane::store {

// Name of the collation that every text column of the store declares: text
// compares without regard to case over all of Latin-1 and the Windows-1252
// letters (é = É, œ = Œ, ÿ = Ÿ), accents still count (e ≠ é).
inline constexpr const char* kLatin1Collation = "LATIN1_NOCASE";

// Registers the collation on `db`. False when SQLite refuses it.
bool registerLatin1Collation(sqlite3* db);

// Compares two UTF-8 texts as the collation does: negative, 0 or positive.
int compareLatin1NoCase(const char* a, int aLength, const char* b, int bLength);

// Folds one code point to the form the collation compares.
char32_t foldLatin1(char32_t codePoint);

}  // namespace kestrane::store
