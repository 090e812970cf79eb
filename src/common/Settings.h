#pragma once
// Every setting of \setup\setup.ini, one member per key, named after the key.
namespace pellorin {
struct Settings {};
}  // namespace pellorin
