#include "core/imports/transliteration.h"

#include <dlfcn.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <optional>

#include "base/cp437.h"
#include "base/utf8.h"

namespace bsk {

namespace {

// ICU is loaded when the first text needs it, not with the program: its libraries and their
// data cost every command a share of its start-up, and only imports transliterate. The names
// are the versioned ones ICU's headers give its C functions (u_strToUTF8_72...).
#define BSK_ICU_NAME(function) BSK_ICU_TEXT(function)
#define BSK_ICU_TEXT(name) #name
constexpr const char* kIcuLibrary = "libicui18n.so." BSK_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

struct Icu {
    decltype(&u_strFromUTF8WithSub) fromUtf8 = nullptr;
    decltype(&u_strToUTF8) toUtf8 = nullptr;
    decltype(&unorm2_getNFCInstance) nfcInstance = nullptr;
    decltype(&unorm2_normalize) normalize = nullptr;
    decltype(&utrans_openU) openTransliterator = nullptr;
    decltype(&utrans_transUChars) transliterate = nullptr;
    const UNormalizer2* nfc = nullptr;
    UTransliterator* latinAscii = nullptr;  // kept to the end of the program
};

template <typename Function>
bool found(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<Icu> loadIcu() {
    // The i18n library brings the common one with it; dlsym looks in both.
    void* library = ::dlopen(kIcuLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Icu icu;
    if (!found(library, BSK_ICU_NAME(u_strFromUTF8WithSub), icu.fromUtf8) ||
        !found(library, BSK_ICU_NAME(u_strToUTF8), icu.toUtf8) ||
        !found(library, BSK_ICU_NAME(unorm2_getNFCInstance), icu.nfcInstance) ||
        !found(library, BSK_ICU_NAME(unorm2_normalize), icu.normalize) ||
        !found(library, BSK_ICU_NAME(utrans_openU), icu.openTransliterator) ||
        !found(library, BSK_ICU_NAME(utrans_transUChars), icu.transliterate)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu.nfc = icu.nfcInstance(&status);
    if (U_FAILURE(status)) return std::nullopt;
    const std::u16string id = u"Latin-ASCII";
    icu.latinAscii = icu.openTransliterator(id.data(), static_cast<int32_t>(id.size()),
                                            UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return icu;
}

// Made once, when the first text needs it; null when ICU cannot be loaded.
const Icu* loadedIcu() {
    static const std::optional<Icu> icu = loadIcu();
    return icu ? &*icu : nullptr;
}

#undef BSK_ICU_TEXT
#undef BSK_ICU_NAME

// Calls fill(buffer, capacity, status) with a buffer made as large as it asks for; the
// length it gives back is the text's.
template <typename Fill>
std::optional<std::u16string> filled(std::int32_t capacity, Fill fill) {
    std::u16string buffer(static_cast<std::size_t>(capacity), u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = fill(buffer.data(), capacity, status);
        if (status == U_BUFFER_OVERFLOW_ERROR && length > capacity) {
            capacity = length;
            buffer.assign(static_cast<std::size_t>(capacity), u'\0');
            continue;
        }
        if (U_FAILURE(status)) return std::nullopt;
        buffer.resize(static_cast<std::size_t>(length));
        return buffer;
    }
    return std::nullopt;
}

std::int32_t lengthOf(const std::u16string& text) {
    return static_cast<std::int32_t>(text.size());
}

void appendCodePoint(std::u16string& text, UChar32 point) {
    if (point <= 0xFFFF) {
        text.push_back(static_cast<char16_t>(point));
    } else {
        text.push_back(static_cast<char16_t>(0xD7C0 + (point >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 | (point & 0x3FF)));
    }
}

// The code points of text in order.
template <typename Visit>
void forEachCodePoint(const std::u16string& text, Visit visit) {
    // A surrogate without its other half is a code point of its own, as ICU's U16_NEXT has it.
    for (std::size_t at = 0; at < text.size();) {
        UChar32 point = text[at++];
        if ((point & 0xFC00) == 0xD800 && at < text.size() && (text[at] & 0xFC00) == 0xDC00) {
            point = 0x10000 + ((point - 0xD800) << 10) + (text[at++] - 0xDC00);
        }
        visit(point);
    }
}

bool hasCp437Form(UChar32 point) {
    return cp437::fromUnicode(static_cast<char32_t>(point)).has_value();
}

// The run transliterated by Latin-ASCII.
std::optional<std::u16string> transliteratedRun(const Icu& icu, const std::u16string& run) {
    return filled(
        lengthOf(run) * 2 + 16, [&](char16_t* buffer, std::int32_t capacity, UErrorCode& status) {
            std::u16string::traits_type::copy(buffer, run.data(), run.size());
            std::int32_t length = lengthOf(run);
            std::int32_t limit = length;
            icu.transliterate(icu.latinAscii, buffer, &length, capacity, 0, &limit, &status);
            return length;
        });
}

}  // namespace

std::optional<std::string> transliteratedForCp437(std::string_view text) {
    if (utf8::validPrefixLength(text) != text.size()) return std::nullopt;
    const Icu* icu = loadedIcu();
    if (icu == nullptr) return std::nullopt;
    const std::int32_t textLength = static_cast<std::int32_t>(text.size());
    const std::optional<std::u16string> utf16 =
        filled(textLength + 1, [&](char16_t* buffer, std::int32_t capacity, UErrorCode& status) {
            std::int32_t length = 0;
            icu->fromUtf8(buffer, capacity, &length, text.data(), textLength, 0xFFFD, nullptr,
                          &status);
            return length;
        });
    if (!utf16) return std::nullopt;
    const std::optional<std::u16string> composed = filled(
        lengthOf(*utf16) + 1, [&](char16_t* buffer, std::int32_t capacity, UErrorCode& status) {
            return icu->normalize(icu->nfc, utf16->data(), lengthOf(*utf16), buffer, capacity,
                                  &status);
        });
    if (!composed) return std::nullopt;

    // Each run of characters without a form is transliterated as one, so that the rules see
    // the letters around a mark.
    std::u16string result;
    std::u16string run;
    bool failed = false;
    const auto endRun = [&] {
        if (run.empty()) return;
        const std::optional<std::u16string> transliterated = transliteratedRun(*icu, run);
        if (transliterated) {
            result += *transliterated;
        } else {
            failed = true;
        }
        run.clear();
    };
    forEachCodePoint(*composed, [&](UChar32 point) {
        if (hasCp437Form(point)) {
            endRun();
            appendCodePoint(result, point);
        } else {
            appendCodePoint(run, point);
        }
    });
    endRun();
    if (failed) return std::nullopt;
    bool storable = true;
    forEachCodePoint(result, [&](UChar32 point) { storable = storable && hasCp437Form(point); });
    if (!storable) return std::nullopt;
    std::string out(result.size() * 3 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    icu->toUtf8(out.data(), static_cast<std::int32_t>(out.size()), &length, result.data(),
                lengthOf(result), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace bsk
