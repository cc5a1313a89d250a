/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions: no byte is lost
 * on a round trip, known characters take their places, and what the code page cannot hold becomes
 * a question mark.
 */
#include "platform/windows1252.h"

#include <gtest/gtest.h>

namespace kestrane::platform {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Windows1252, KnownCharacters) {
    EXPECT_EQ(fromWindows1252("\x80\x9c\xe9\xc9"), QStringLiteral("€œéÉ"));
    // These five bytes have no character in the code page; they become the control characters of
    // the same number, which lets them round trip.
    EXPECT_EQ(fromWindows1252("\x81\x8d\x8f\x90\x9d"), QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"));
    // The literal is cut after \xb0 because the digit 2 would otherwise be read as part of the
    // escape.
    EXPECT_EQ(toWindows1252(QStringLiteral("Élève n°2 – “ok”")), QByteArray("\xc9l\xe8ve n\xb0"
                                                                            "2 \x96 \x93ok\x94"));
}

TEST(Windows1252, UnencodableBecomesQuestionMark) {
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"a\u4e2db")), QByteArray("a?b"));
    // A character outside the basic plane takes two UTF-16 units but must give a single question
    // mark.
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"x\U0001F600y")), QByteArray("x?y"));
}

}  // namespace
}  // namespace kestrane::platform
