# What `cmake --install` lays out under the prefix P:
#   P/lib/krevoimg/krevoimg            the window program
#   P/lib/krevoimg/xulrunner/README    its runtime folder, found beside the program
#   P/bin/krevoimg -> ../lib/krevoimg/krevoimg
#   P/bin/krevoimg-cli                 the converter (needs no runtime folder)
#   P/share/...                        desktop entry, AppStream metadata, icons, manual
#                                      pages, bash completion, copyright and changelog
# The window program finds its runtime folder from its real path (/proc/self/exe, with
# links resolved), so it lives in a private folder of its own beside that folder and
# P/bin holds a relative link to it: the folder never lands in P/bin or P itself.
set(KREVO_APP_ID org.krevo.ImageCreator)
set(KREVO_PRIVATE_DIR lib/krevoimg)

if(TARGET krevoimg)
  install(TARGETS krevoimg RUNTIME DESTINATION ${KREVO_PRIVATE_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/data/runtime/README DESTINATION ${KREVO_PRIVATE_DIR}/xulrunner)
  # The link is made in the build tree and installed as a link.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  file(CREATE_LINK ../${KREVO_PRIVATE_DIR}/krevoimg ${CMAKE_BINARY_DIR}/install-links/krevoimg SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install-links/krevoimg DESTINATION bin)
endif()
if(TARGET krevoimg-cli)
  install(TARGETS krevoimg-cli RUNTIME DESTINATION bin)
endif()

set(KREVO_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
install(FILES ${KREVO_DATA_DIR}/${KREVO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KREVO_DATA_DIR}/${KREVO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KREVO_DATA_DIR}/completion/krevoimg-cli DESTINATION share/bash-completion/completions)
install(FILES ${KREVO_DATA_DIR}/debian/copyright DESTINATION share/doc/krevoimg)

# Icons: the drawn SVG, and PNG renderings of it for the sizes desktops look up.
install(FILES ${KREVO_DATA_DIR}/icons/${KREVO_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
find_program(KREVO_RSVG_CONVERT rsvg-convert)
if(KREVO_RSVG_CONVERT)
  set(icon_outputs)
  foreach(size 16 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${KREVO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${KREVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KREVO_DATA_DIR}/icons/${KREVO_APP_ID}.svg
      DEPENDS ${KREVO_DATA_DIR}/icons/${KREVO_APP_ID}.svg
      VERBATIM)
    list(APPEND icon_outputs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(krevo_icons ALL DEPENDS ${icon_outputs})
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin; scripts/setup.sh installs it): "
                  "only the SVG icon is installed")
endif()

# Manual pages and the changelog are installed compressed, as Debian wants them.
set(gz_outputs)
foreach(source man/krevoimg.1 man/krevoimg-cli.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${KREVO_DATA_DIR}/${source} ${gz}
    DEPENDS ${KREVO_DATA_DIR}/${source}
    VERBATIM)
  list(APPEND gz_outputs ${gz})
endforeach()
add_custom_target(krevo_compressed_docs ALL DEPENDS ${gz_outputs})
install(FILES ${CMAKE_BINARY_DIR}/compressed/krevoimg.1.gz ${CMAKE_BINARY_DIR}/compressed/krevoimg-cli.1.gz
  DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz DESTINATION share/doc/krevoimg)

# What lintian is told about the runtime folder's README.
install(FILES ${KREVO_DATA_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME krevoimg)
