# The browser version (emcmake cmake -DPXAVU_WEB=ON): the program's rooms,
# the hosts a page can have (files, the shared parts without libpng, scripted
# runs, the tool host for cataloguing a folder) and the web host, linked into
# pxavu.js and pxavu.wasm; site/ gets the page and the font's data file
# (tools/web/publish-collection adds a collection).
#
# PXAVU_WEB_FONT         the glyph file of the page's text layer: the subset
#                        of the code page 932 glyphs a native build makes
# PXAVU_WEB_HELP         PXAVU's own help in Shift-JIS, as a native build makes it
# PXAVU_WEB_ARCHIVES     the npm package libarchive.js (its folder), the
#                        page's archive library; without it the page opens
#                        floppy images only, and says so for archives
set(PXAVU_WEB_FONT "${PXAVU_SOURCE_DIR}/build/pxavu-font.hex" CACHE FILEPATH
    "The glyph file of the page (<native build>/pxavu-font.hex)")
set(PXAVU_WEB_HELP "${PXAVU_SOURCE_DIR}/build/share/pxavu/pxa.hlp" CACHE FILEPATH
    "PXAVU's own help (<native build>/share/pxavu/pxa.hlp)")
set(PXAVU_WEB_ARCHIVES "" CACHE PATH "The npm package libarchive.js (node_modules/libarchive.js)")

pxavu_library(pxavu_host_disk DIRS src/host/disk)
# Containers without libarchive of their own: floppy images open with the
# disk room's reader, archives through the page's archive library (the web
# room's OpenArchive), names' Unicode forms through the page (its
# NormalisedUtf8); the command line's collection opening and its cache
# folders are the native program's.
pxavu_library(pxavu_host_container DIRS src/host/container EXCLUDE /archive_container.cpp /unicode_forms.cpp
              LINKS pxavu_machine pxavu_host_disk)
pxavu_library(pxavu_host_posix DIRS src/host/posix EXCLUDE collection_open.cpp
              LINKS pxavu_machine pxavu_host_container)
pxavu_library(pxavu_host_shared DIRS src/host/shared EXCLUDE png_write.cpp LINKS pxavu_machine)
pxavu_library(pxavu_host_headless DIRS src/host/headless LINKS pxavu_host_posix pxavu_host_shared)
pxavu_library(pxavu_host_tool DIRS src/host/tool LINKS pxavu_host_posix)
pxavu_library(pxavu_host_web DIRS src/host/web
              LINKS pxavu_shell pxavu_host_headless pxavu_host_posix pxavu_host_shared)

# The catalogue of a folder the user loads, with pitool's own code.
add_library(pxavu_web_catalogue STATIC
            tools/pitool/pitool_catalogue.cpp tools/pitool/pitool_catalogue_scan.cpp
            tools/pitool/pitool_session.cpp tools/pitool/pitool_files.cpp tools/pitool/pitool_save.cpp
            tools/pitool/pitool_host.cpp tools/web/web_import.cpp tools/art/canvas.cpp tools/art/menu_art.cpp)
target_include_directories(pxavu_web_catalogue PUBLIC ${PXAVU_SOURCE_DIR}/tools ${PXAVU_SOURCE_DIR}/tools/pitool)
target_link_libraries(pxavu_web_catalogue PUBLIC pxavu_pi pxavu_host_tool pxavu_host_shared)

# ASYNCIFY rewrites every function that may have the host's sleep beneath it;
# tools/web/asyncify-remove.txt names those that never do (the decoder, the
# encoder, the drawing), so that they run as plain WebAssembly.
set(PXAVU_WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(READ ${PXAVU_SOURCE_DIR}/tools/web/asyncify-remove.txt ASYNCIFY_REMOVE_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PXAVU_SOURCE_DIR}/tools/web/asyncify-remove.txt)
string(REGEX REPLACE "#[^\n]*\n" "" ASYNCIFY_REMOVE_TEXT "${ASYNCIFY_REMOVE_TEXT}")
string(REGEX REPLACE "[ \t\r\n]+" ";" ASYNCIFY_REMOVE_LIST "${ASYNCIFY_REMOVE_TEXT}")
list(FILTER ASYNCIFY_REMOVE_LIST EXCLUDE REGEX "^$")
list(TRANSFORM ASYNCIFY_REMOVE_LIST PREPEND "'")
list(TRANSFORM ASYNCIFY_REMOVE_LIST APPEND "'")
list(JOIN ASYNCIFY_REMOVE_LIST "," ASYNCIFY_REMOVE_JOINED)
if(ASYNCIFY_REMOVE_JOINED)
  set(ASYNCIFY_REMOVE_OPTION "SHELL:-s ASYNCIFY_REMOVE=[${ASYNCIFY_REMOVE_JOINED}]")
endif()

add_executable(pxavu_web tools/web/pxavu_web_main.cpp tools/web/decode_timing.cpp tools/web/collection_files.cpp)
target_link_libraries(pxavu_web PRIVATE pxavu_host_web pxavu_web_catalogue)
set_target_properties(pxavu_web PROPERTIES OUTPUT_NAME pxavu SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${PXAVU_WEB_SITE})
target_link_options(pxavu_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 ${ASYNCIFY_REMOVE_OPTION}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_WebKeyKind,_WebCatalogueFolder,_WebCollectionContents,_WebOpenContainer,_WebTimeDecoding,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,stringToUTF8,lengthBytesUTF8,UTF8ToString,HEAPU8,HEAPF64)

# The page. The test modes stay out of the site (the browser tests add them
# to their copies).
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${PXAVU_SOURCE_DIR}/src/host/web/page/*)
list(FILTER PAGE_FILES EXCLUDE REGEX "/test-hooks\\.js$")
set(PAGE_OUTPUTS "")
foreach(page ${PAGE_FILES})
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${PXAVU_WEB_SITE}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PXAVU_WEB_SITE}/${name}
                     DEPENDS ${page})
  list(APPEND PAGE_OUTPUTS ${PXAVU_WEB_SITE}/${name})
endforeach()
add_custom_target(pxavu_web_page ALL DEPENDS ${PAGE_OUTPUTS})

# The glyphs of the text layer and PXAVU's own help as a data file.
find_program(FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools ${EMSCRIPTEN_ROOT_PATH}/tools
             REQUIRED)
set(PACKAGE_DATA python3 ${PXAVU_SOURCE_DIR}/tools/web/package-data ${FILE_PACKAGER})
add_custom_command(
  OUTPUT ${PXAVU_WEB_SITE}/pxavu-font.data ${PXAVU_WEB_SITE}/pxavu-font.js
  COMMAND ${PACKAGE_DATA} ${PXAVU_WEB_SITE}/pxavu-font.data --no-node
          --preload ${PXAVU_WEB_FONT}@/font/pxavu-font.hex ${PXAVU_WEB_HELP}@/share/pxavu/pxa.hlp
          --js-output=${PXAVU_WEB_SITE}/pxavu-font.js
  DEPENDS ${PXAVU_WEB_FONT} ${PXAVU_WEB_HELP}
  VERBATIM)
add_custom_target(pxavu_web_font ALL DEPENDS ${PXAVU_WEB_SITE}/pxavu-font.data)

# The archive library, which the page loads only when an archive is opened:
# libarchive's WebAssembly build and its loader, as libarchive.js ships them.
set(ARCHIVE_OUTPUTS "")
if(PXAVU_WEB_ARCHIVES)
  set(ARCHIVE_BUILD ${PXAVU_WEB_ARCHIVES}/src/webworker/wasm-gen)
  foreach(file ${ARCHIVE_BUILD}/libarchive.js ${ARCHIVE_BUILD}/libarchive.wasm ${PXAVU_WEB_ARCHIVES}/LICENSE)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${PXAVU_WEB_SITE}/libarchive/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PXAVU_WEB_SITE}/libarchive/${name}
                       DEPENDS ${file})
    list(APPEND ARCHIVE_OUTPUTS ${PXAVU_WEB_SITE}/libarchive/${name})
  endforeach()
endif()
add_custom_target(pxavu_web_archives ALL DEPENDS ${ARCHIVE_OUTPUTS})

# The site holds what this build made and the collection published into it,
# nothing an earlier build left (the offline copy keeps every file listed).
set(SITE_FILES ${PAGE_OUTPUTS} ${ARCHIVE_OUTPUTS} ${PXAVU_WEB_SITE}/pxavu.js ${PXAVU_WEB_SITE}/pxavu.wasm
    ${PXAVU_WEB_SITE}/pxavu-font.data ${PXAVU_WEB_SITE}/pxavu-font.js)
list(TRANSFORM SITE_FILES REPLACE "^${PXAVU_WEB_SITE}/" "")
add_custom_target(pxavu_web_prune ALL
                  COMMAND python3 ${PXAVU_SOURCE_DIR}/tools/web/prune-site ${PXAVU_WEB_SITE} ${SITE_FILES}
                  VERBATIM)
add_dependencies(pxavu_web_prune pxavu_web pxavu_web_page pxavu_web_font pxavu_web_archives)
