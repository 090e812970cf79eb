#pragma once
// The texts of the current language by number.
namespace pellorin {
struct LanguageTexts {};
}  // namespace pellorin
