/*
 * Decides a wildcard match by recursion over pairs of pattern and name positions, remembering each
 * answer. match looks a pair up and calls compute only when it is still Unknown; compute tries the
 * choices for one pattern character through match again. Each call moves at least one position
 * forward, so the recursion ends.
 */
#include "platform/wildcard.h"

#include <vector>

namespace kestrane::platform {

namespace {

class WildcardMatcher {
public:
    WildcardMatcher(QStringView pattern, QStringView name)
        : pattern_(pattern),
          name_(name),
          lastDot_(name.lastIndexOf(u'.')),
          memo_((pattern.size() + 1) * (name.size() + 1), Unknown) {}

    bool matches() { return match(0, 0); }
    qsizetype steps() const { return steps_; }

private:
    enum State : char { Unknown, No, Yes };

    bool atExtensionBoundary(qsizetype n) const { return n == name_.size() || n == lastDot_; }

    bool restIsOptional(qsizetype p) const {
        for (; p < pattern_.size(); ++p) {
            const QChar c = pattern_[p];
            if (c != u'*' && c != u'?' && c != u'.') {
                return false;
            }
        }
        return true;
    }

    bool sameChar(QChar a, QChar b) const { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

    bool match(qsizetype p, qsizetype n) {
        // Each row has one more entry than the name has characters, for the position past its end.
        // The reference survives the recursion because memo_ is never resized.
        char& state = memo_[p * (name_.size() + 1) + n];
        if (state == Unknown) {
            state = compute(p, n) ? Yes : No;
        }
        return state == Yes;
    }

    bool compute(qsizetype p, qsizetype n) {
        ++steps_;
        if (p == pattern_.size()) {
            return n == name_.size();
        }
        const QChar c = pattern_[p];
        if (c == u'*') {
            // The star either ends here or takes one more character and stays in force.
            return match(p + 1, n) || (n < name_.size() && match(p, n + 1));
        }
        if (c == u'?') {
            if (n < name_.size() && match(p + 1, n + 1)) {
                return true;
            }
            return atExtensionBoundary(n) && match(p + 1, n);
        }
        if (n == name_.size()) {
            // Lets "*.*" take "README": the dot matches nothing as the name has none, and the
            // remaining star is optional.
            return c == u'.' && restIsOptional(p + 1) && lastDot_ < 0;
        }
        return sameChar(c, name_[n]) && match(p + 1, n + 1);
    }

    QStringView pattern_;
    QStringView name_;
    qsizetype lastDot_;
    std::vector<char> memo_;
    qsizetype steps_ = 0;
};

}  // namespace

bool wildcardMatch(QStringView pattern, QStringView name) { return wildcardMatchWork(pattern, name).matches; }

WildcardWork wildcardMatchWork(QStringView pattern, QStringView name) {
    WildcardMatcher matcher(pattern, name);
    const bool matches = matcher.matches();
    return {matches, matcher.steps()};
}

}  // namespace kestrane::platform
