#include "page_output.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue.h"

namespace tarnwick {

namespace {

// Bytes of the UTF-8 character that starts at text[i].
std::size_t CharacterLength(const std::string& text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

PrinterCls::PrinterCls(PrinterDevice& device, Dialogs& dialogs,
                       std::function<std::string()> pageTitle)
    : device_(device), dialogs_(dialogs), pageTitle_(std::move(pageTitle)) {}

void PrinterCls::DoNewPage(int ejectPage, const PrintFont& font, bool Initialize, bool TurnPage) {
    if (ejectPage != 0) {
        // A printer that prints whole jobs only would hold the page until the copy ends; for
        // turning the paper over the page must be out before the user is asked.
        if (TurnPage) {
            device_.SubmitPage();
        } else {
            device_.NewPage();
        }
        if (pagePrompts_) {
            const int answer = ShowCatalogMessage(dialogs_, catalogue::kTurnPage);
            if (answer == box::AnswerCancel && TurnPage) throw PrintCancelled{};
        }
    }

    // The title is placed in whatever unit and font the device has when the page starts:
    // twips and the printer's own font on a document's first page. The offset the title is
    // given from the top is a fraction of an inch in inches but lands above the paper in
    // twips, so the title then goes to the top of the printable area.
    const std::string title = pageTitle_ ? pageTitle_() : std::string("Tarnwick");
    FitOnLine(title);
    const double height = device_.TextHeight(title);
    const double offset = (kPageMargin - height) / 7;
    const bool inside = offset >= 0 && offset + height <= device_.ScaleHeight();
    device_.SetCurrentY(inside ? offset : 0);
    device_.SetCurrentX((device_.ScaleWidth() - device_.TextWidth(title)) / 2);
    device_.Print(title);
    device_.Print(" ");
    device_.EndLine();

    device_.SetScaleMode(scale::Inches);
    if (Initialize) device_.SetCurrentY(kPageMargin);
    device_.SetCurrentX(kPageMargin);

    // Passing through another face first makes the device take up size and style anew even
    // when the face stays the same.
    for (int i = 0; i < device_.FontCount(); ++i) {
        const std::string other = device_.Fonts(i);
        if (other != font.name && other != device_.FontName()) {
            device_.SetFontName(other);
            break;
        }
    }
    device_.SetFontName(font.name);
    device_.SetFontSize(font.size);
    device_.SetFontBold(font.bold);
    device_.SetFontItalic(font.italic);
}

void PrinterCls::PrintText(const std::string& Text, const PrintFont& font, bool NewPage, bool, bool,
                           bool TurnPage) {
    if (NewPage) DoNewPage(0, font, true, false);

    std::size_t i = 0;
    while (i < Text.size()) {
        // Word step: the word may be empty when the text begins with blanks.
        std::size_t end = i;
        while (end < Text.size() && !IsBlank(Text[end])) ++end;
        const std::string word = Text.substr(i, end - i);
        const double width = device_.TextWidth(word);
        if (device_.CurrentX() + width > RightLimit() && width > RightLimit() - kPageMargin) {
            // Wider than a whole line (a long web address): moving it down would only leave
            // an empty line and still run off the paper.
            PrintLongWord(word, font, TurnPage);
        } else {
            if (device_.CurrentX() + width > RightLimit()) LineBreak(font, TurnPage);
            device_.Print(word);
        }
        i = end;
        // Blank step.
        for (; i < Text.size() && IsBlank(Text[i]); ++i) {
            switch (Text[i]) {
                case ' ':
                    device_.Print(" ");
                    break;
                case '\n':
                    LineBreak(font, TurnPage);
                    break;
                case '\t':
                    NextTabStop();
                    break;
                default:
                    break;  // carriage returns and other control characters print nothing
            }
        }
    }
}

double PrinterCls::RightLimit() const {
    return device_.ScaleWidth() - kPageMargin;
}

bool PrinterCls::LineFitsAt(double y) const {
    // A print font taller than the bottom margin would still run off the paper there.
    return y <= device_.ScaleHeight() - kPageMargin &&
           y + device_.TextHeight("0") <= device_.ScaleHeight();
}

void PrinterCls::FitOnLine(const std::string& text) {
    while (device_.FontSize() > 1 && device_.TextWidth(text) > device_.ScaleWidth()) {
        const double scaled = device_.FontSize() * device_.ScaleWidth() / device_.TextWidth(text);
        device_.SetFontSize(std::max(1.0, std::floor(scaled)));
    }
}

void PrinterCls::LineBreak(const PrintFont& font, bool TurnPage) {
    device_.EndLine();
    if (!LineFitsAt(device_.CurrentY())) {
        DoNewPage(-1, font, false, TurnPage);
    } else {
        device_.SetCurrentX(kPageMargin);
    }
}

void PrinterCls::NextTabStop() {
    const double w = device_.TextWidth("0");
    if (w <= 0) return;
    const double n = std::nearbyint((device_.CurrentX() - kPageMargin) / w);
    device_.SetCurrentX((n - std::fmod(n, 10.0) + 10) * w + kPageMargin);
}

void PrinterCls::PrintLongWord(const std::string& word, const PrintFont& font, bool TurnPage) {
    std::size_t start = 0;
    while (start < word.size()) {
        // The longest run of whole characters that still ends inside the margin.
        std::size_t cut = start;
        while (cut < word.size()) {
            const std::size_t next = cut + CharacterLength(word, cut);
            if (device_.CurrentX() + device_.TextWidth(word.substr(start, next - start)) >
                RightLimit())
                break;
            cut = next;
        }
        if (cut == start) {
            if (device_.CurrentX() > kPageMargin) {
                LineBreak(font, TurnPage);
                continue;
            }
            // Not even one character fits a whole line: print it rather than stall.
            cut = start + CharacterLength(word, start);
        }
        device_.Print(word.substr(start, cut - start));
        start = cut;
        if (start < word.size()) LineBreak(font, TurnPage);
    }
}

std::string PrinterCls::UnderLine(const std::string& str) {
    std::string dashes = "-";
    while (device_.TextWidth(dashes) < device_.TextWidth(str)) dashes += "-";
    return dashes;
}

}  // namespace tarnwick
