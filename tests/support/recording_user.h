#pragma once

#include "program/user_port.h"

#include <QStringList>

#include <optional>

namespace kestrane {

// The user as a command reaches it: messages, failures and questions recorded
// as "title|text" (a failure marked with '!', a text asked for with '?'),
// questions given `answer`, texts asked answered from `texts` in turn (a
// cancel once they run out), the report's lines, and the busy pointer, which
// must be restored as often as it was shown.
class RecordingUser : public program::UserPort {
public:
    void message(const QString& title, const QString& text) override { shown << title + u'|' + text; }
    void failure(const QString& title, const QString& text) override { shown << u'!' + title + u'|' + text; }
    bool question(const QString& title, const QString& text) override {
        shown << title + u'|' + text;
        return answer;
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        shown << u'?' + title + u'|' + prompt;
        if (texts.isEmpty()) {
            return std::nullopt;
        }
        return texts.takeFirst();
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void trace(const QString& line) override { lines << line; }

    QStringList shown;
    QStringList lines;
    QStringList texts;
    bool answer = true;
    int busyDepth = 0;
};

}  // namespace kestrane
