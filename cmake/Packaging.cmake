# The documents every install carries, and the Debian package CPack makes of the install:
#   cmake --build build && (cd build && cpack -G DEB)     (scripts/package-deb.sh)
# Binaries are stripped, dependencies come from dpkg-shlibdeps, and the package holds the
# machine-readable copyright file and the changelog Debian asks for.

set(debian ${PROJECT_SOURCE_DIR}/packaging/debian)
install(FILES ${debian}/copyright ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.md DESTINATION ${PLURA_INSTALL_DOCDIR})
# A native package's changelog, compressed as Debian ships it (no name or time inside).
set(changelog_gz ${CMAKE_BINARY_DIR}/share/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
  COMMAND gzip -9nc ${debian}/changelog > ${changelog_gz}
  DEPENDS ${debian}/changelog)
add_custom_target(plura_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${PLURA_INSTALL_DOCDIR})
# jQuery 1.12.4 is shipped on purpose (THIRD-PARTY-NOTICES.md says why): lintian is told so.
install(FILES ${debian}/lintian-overrides DESTINATION share/lintian/overrides RENAME pagelathe)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagelathe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plura Music Player authors")
set(CPACK_PACKAGE_CONTACT "Plura Music Player maintainers <maintainers@users.noreply.c-seed-17e258e2.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plura Music Player module and the pagelathe host that publishes it")
set(CPACK_PACKAGE_DESCRIPTION
  "The Plura Music Player is a configurable two-panel audio player with a\nplaylist, made as an extension module for the Pagelathe website builder.\nThe pagelathe command loads the module as the builder does: it makes and\nchanges projects, draws previews, opens the design view and the player's\nproperties dialog, and publishes pages that play offline.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform libraries are private (lib/pagelathe/); dpkg-shlibdeps finds them in the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
# Files 0644 and folders 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
