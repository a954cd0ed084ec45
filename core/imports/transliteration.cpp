#include "core/imports/transliteration.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

#include "base/cp437.h"
#include "base/utf8.h"

namespace bsk {

namespace {

// Made once, when the first text needs it.
icu::Transliterator* latinAscii() {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return transliterator.get();
}

bool hasCp437Form(UChar32 point) {
    return cp437::fromUnicode(static_cast<char32_t>(point)).has_value();
}

}  // namespace

std::optional<std::string> transliteratedForCp437(std::string_view text) {
    if (utf8::validPrefixLength(text) != text.size()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString composed =
        nfc->normalize(icu::UnicodeString::fromUTF8(
                           icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                       status);
    icu::Transliterator* transliterator = latinAscii();
    if (U_FAILURE(status) || transliterator == nullptr) return std::nullopt;

    // Each run of characters without a form is transliterated as one, so that the rules see
    // the letters around a mark.
    icu::UnicodeString result;
    icu::UnicodeString run;
    const auto endRun = [&] {
        if (run.isEmpty()) return;
        transliterator->transliterate(run);
        result += run;
        run.remove();
    };
    for (int32_t at = 0; at < composed.length(); at = composed.moveIndex32(at, 1)) {
        const UChar32 point = composed.char32At(at);
        if (hasCp437Form(point)) {
            endRun();
            result += point;
        } else {
            run += point;
        }
    }
    endRun();
    for (int32_t at = 0; at < result.length(); at = result.moveIndex32(at, 1)) {
        if (!hasCp437Form(result.char32At(at))) return std::nullopt;
    }
    std::string out;
    result.toUTF8String(out);
    return out;
}

}  // namespace bsk
