// jsmn in one mode (see JsmnPeer.h): built once per mode, JSMN_PARENT_LINKS defined or not, and
// PLURA_JSMN_MODE naming the mode it defines.
#define JSMN_STATIC
#include <jsmn.h>

#include "bench/icons/JsmnPeer.h"

namespace {

int Count(const char* text, std::size_t length)
{
   jsmn_parser parser;
   jsmn_init(&parser);
   return jsmn_parse(&parser, text, length, nullptr, 0);
}

int Parse(const char* text, std::size_t length, void* tokens, unsigned count)
{
   jsmn_parser parser;
   jsmn_init(&parser);
   return jsmn_parse(&parser, text, length, static_cast<jsmntok_t*>(tokens), count);
}

} // namespace

const jsmn_peer::Mode jsmn_peer::PLURA_JSMN_MODE{Count, Parse, sizeof(jsmntok_t)};
