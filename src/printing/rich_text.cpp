/*
 * Keeps a text as a list of runs that grows by appending; a page number stays an empty marked run
 * until withPageNumber fills it in on a copy.
 */
#include "printing/rich_text.h"

#include <algorithm>

namespace kestrane::printing {

RichText::RichText(const QString& plain) {
    if (!plain.isEmpty()) {
        runs_.push_back(TextRun{plain, std::nullopt, false, false});
    }
}

RichText RichText::group(int halfPoints, bool bold, const QString& text) {
    RichText result;
    // 21 half-points give a size of 10.5 points.
    result.runs_.push_back(TextRun{text, halfPoints / 2.0, bold, false});
    return result;
}

RichText RichText::pageNumber() {
    RichText result;
    result.runs_.push_back(TextRun{QString(), std::nullopt, false, true});
    return result;
}

RichText& RichText::operator+=(const RichText& other) {
    runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
    return *this;
}

bool RichText::isEmpty() const {
    // A page-number run has no text yet but counts as content, so a band holding nothing else is
    // still printed.
    return std::all_of(runs_.begin(), runs_.end(),
                       [](const TextRun& run) { return run.text.isEmpty() && !run.pageNumber; });
}

RichText RichText::withPageNumber(int number) const {
    RichText result = *this;
    for (TextRun& run : result.runs_) {
        if (run.pageNumber) {
            run.pageNumber = false;
            run.text = QString::number(number);
        }
    }
    return result;
}

}  // namespace kestrane::printing
