#pragma once
// The acquisition board's channel numbers (\setup\CH and the channel keys of the settings).
namespace pellorin {
struct ChannelMap {};
}  // namespace pellorin
