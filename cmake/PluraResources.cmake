# plura_embed_resources(<target> TABLE <name> ENTRIES <type> <id> <file> ...)
# Adds to <target> a generated source that defines `extern const AFX_RESOURCE_TABLE <name>`
# holding the files; it is regenerated whenever one of them changes.
function(plura_embed_resources target)
  cmake_parse_arguments(ARG "" "TABLE" "ENTRIES" ${ARGN})
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TABLE}.cpp")
  set(files "")
  set(entries "")
  list(LENGTH ARG_ENTRIES n)
  set(i 0)
  while(i LESS n)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET ARG_ENTRIES ${i} type)
    list(GET ARG_ENTRIES ${j} id)
    list(GET ARG_ENTRIES ${k} file)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND files "${file}")
    list(APPEND entries "${type}" "${id}" "${file}")
    math(EXPR i "${i} + 3")
  endwhile()
  # "|" separates the entries on the command line; a ";" would split the argument.
  string(REPLACE ";" "|" entries_arg "${entries}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DTABLE=${ARG_TABLE} "-DENTRIES=${entries_arg}"
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
    COMMENT "Embedding resources ${ARG_TABLE}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
