#pragma once

#include <QStringView>

namespace kestrane::platform {

// Matches a file name against a Windows wildcard pattern, without regard to case.
// '*' matches any run of characters, dots included. '?' matches one character;
// at the end of the name, or where the name reaches its last dot, it may also
// match nothing, so "Ecole??.zip" takes "Ecole7.zip" and "Ecole12.zip" but not
// "Ecole123.zip", and "*.db?" takes "x.db". A trailing ".*" also matches a name
// without extension ("*.*" takes every name).
bool wildcardMatch(QStringView pattern, QStringView name);

// A match with the matcher's work: `steps` counts the (pattern position, name
// position) pairs it decided, each once, so it never exceeds
// (pattern length + 1) x (name length + 1) whatever the number of stars.
struct WildcardWork {
    bool matches = false;
    qsizetype steps = 0;
};
WildcardWork wildcardMatchWork(QStringView pattern, QStringView name);

}  // namespace kestrane::platform
