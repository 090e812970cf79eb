#pragma once
// The limits of the standards (\Setup\standard.ini).
namespace pellorin {
struct Limits {};
}  // namespace pellorin
