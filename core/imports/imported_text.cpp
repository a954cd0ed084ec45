/*
 * Turns a UTF-8 cell into code page 437 bytes, or into a message naming the column and quoting the
 * cell. The formula guard comes off first, then the text is converted, by way of ASCII if need be
 * and allowed. The control code test comes last, on the converted bytes, so that both routes pass
 * through it.
 */
#include "core/imports/imported_text.h"

#include <cstdint>

#include "base/cp437.h"
#include "core/exports/csv_formula.h"
#include "core/imports/printable_text.h"
#include "core/imports/transliteration.h"

namespace bsk {

namespace {

// The picture of the first byte of a code page 437 text that is a control code (below 0x20,
// 0x7F), if there is one: stored, it would act on a printer or a terminal.
std::optional<std::string> controlPicture(std::string_view bytes) {
    for (const char character : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20
        // without the cast.
        const auto byte = static_cast<std::uint8_t>(character);
        if (byte < 0x20 || byte == 0x7F) {
            return cp437::toUtf8(std::string_view(&character, 1), cp437::LineControls::AsGlyphs);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string quotedCell(std::string_view text) {
    return "\"" + printableText(text, 30) + "\"";
}

ImportedText importedText(std::string_view name, std::string_view cell, bool transliterate) {
    const std::string_view text = withoutFormulaGuard(cell);
    ImportedText imported;
    std::optional<std::string> bytes = cp437::fromUtf8(text);
    if (!bytes) {
        // Tried even when transliterate is false, because the message then tells whether
        // --transliterate would store the text and as what.
        const std::optional<std::string> ascii = transliteratedForCp437(text);
        if (transliterate && ascii) {
            bytes = cp437::fromUtf8(*ascii);
            imported.transliterated = ascii;
        } else {
            imported.problem = std::string(name) + " " + quotedCell(cell) +
                               " holds a character without a code page 437 form";
            if (!ascii) {
                imported.problem += transliterate ? " or an ASCII transliteration"
                                                  : " (and no ASCII transliteration)";
            } else {
                imported.problem += " (--transliterate stores it as " + quotedCell(*ascii) + ")";
            }
            return imported;
        }
    }
    // A refusal here can follow a successful transliteration, so transliterated may be set while
    // bytes is empty; bytes alone tells whether the text can be stored.
    if (const std::optional<std::string> picture = controlPicture(*bytes)) {
        imported.problem = std::string(name) + " " + quotedCell(cell) + " holds \"" + *picture +
                           "\", which would be stored as a control code";
        return imported;
    }
    imported.bytes = std::move(bytes);
    return imported;
}

}  // namespace bsk
