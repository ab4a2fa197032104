// jsmn in its parent-link mode (JSMN_PARENT_LINKS), which finds the enclosing container in one
// step as our tokenizer does; built apart because the header is compiled once per mode.
#define JSMN_STATIC
#define JSMN_PARENT_LINKS
#include <jsmn.h>

#include <cstddef>

int JsmnParentLinksCount(const char* text, std::size_t length)
{
   jsmn_parser parser;
   jsmn_init(&parser);
   return jsmn_parse(&parser, text, length, nullptr, 0);
}

int JsmnParentLinksParse(const char* text, std::size_t length, void* tokens, unsigned count)
{
   jsmn_parser parser;
   jsmn_init(&parser);
   return jsmn_parse(&parser, text, length, static_cast<jsmntok_t*>(tokens), count);
}

std::size_t JsmnParentLinksTokenSize()
{
   return sizeof(jsmntok_t);
}
