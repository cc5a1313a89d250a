#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kestrane::printing {

// One piece of a text with the size and weight it sets for itself; what it
// does not set it takes from the paragraph or table it is printed in.
struct TextRun {
    QString text;
    std::optional<double> points;  // a size of its own
    bool bold = false;             // bold whatever the surrounding weight
    bool pageNumber = false;       // stands for the number of the page it is printed on
};

// A text made of runs. Every character of a run is printed as it is: a run
// never holds formatting codes, so a caption or a comment cannot change the
// document's formatting.
class RichText {
public:
    RichText() = default;
    // A text taking the surrounding size and weight (implicit on purpose: most
    // texts are plain).
    RichText(const QString& plain);  // NOLINT(google-explicit-constructor)

    // A text with its own size in half-points, bold when asked: what the
    // inline group {\fsN\b text} gives.
    static RichText group(int halfPoints, bool bold, const QString& text);
    // The number of the page the text is printed on.
    static RichText pageNumber();

    RichText& operator+=(const RichText& other);
    friend RichText operator+(RichText left, const RichText& right) { return left += right; }

    const std::vector<TextRun>& runs() const { return runs_; }
    bool isEmpty() const;
    // The same text with each page-number run replaced by `number`.
    RichText withPageNumber(int number) const;

private:
    std::vector<TextRun> runs_;
};

}  // namespace kestrane::printing
