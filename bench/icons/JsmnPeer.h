// jsmn, the reference tokenizer, in the two modes the benchmarks compare with: its default
// mode, and its parent-link mode (JSMN_PARENT_LINKS), which finds the enclosing container in
// one step as our tokenizer does. Each mode is its own file, because the header is compiled once
// per mode, and both are built with the tokenizer's own compile options.
#pragma once

#include <cstddef>

namespace jsmn_peer {

struct Mode {
   int (*count)(const char* text, std::size_t length);                               // tokens needed
   int (*parse)(const char* text, std::size_t length, void* tokens, unsigned count); // tokens made
   std::size_t tokenSize;
};

extern const Mode kDefault;
extern const Mode kParentLinks;

} // namespace jsmn_peer
