#pragma once
// Names without a code page 437 form made storable: each character that code page 437 lacks is
// replaced by its ASCII transliteration (ICU's Latin-ASCII: Nguyễn as Nguyen, Łukasz as
// Lukasz), the others kept (Müller stays Müller).

#include <optional>
#include <string>
#include <string_view>

namespace bsk {

// The UTF-8 text, composed (NFC, so that a letter and its combining accent are one character)
// and with every character without a code page 437 form transliterated; nothing when a
// character has no form even then (a letter of another script, a symbol) or the text is not
// UTF-8.
std::optional<std::string> transliteratedForCp437(std::string_view text);

}  // namespace bsk
