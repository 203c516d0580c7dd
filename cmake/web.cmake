# The browser build, configured with emcmake: every program becomes NAME.js and NAME.wasm behind a
# page of its own (web/), and the nine pages share one package of the fonts. `cmake --install`
# puts the whole static site in one folder.

# The page is the only frontend here.
set(RASTERLAB_WINDOW OFF)

# Exceptions end a program (ProgramExit) across the waits that yield to the page: the JavaScript
# kind, which the asyncify pass knows, at compile and at link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_program(RASTERLAB_PYTHON NAMES python3 REQUIRED)
find_program(RASTERLAB_GZIP NAMES gzip REQUIRED)

set(RASTERLAB_SITE ${CMAKE_BINARY_DIR}/site)
set(RASTERLAB_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)

# The fonts as the programs read them on Debian, the gzip-compressed ones decompressed, packed
# once into fonts.data with the loader fonts.js that every page's script starts with.
set(fontFiles
  consolefonts/FullCyrSlav-VGA8.psf.gz
  consolefonts/FullCyrSlav-VGA16.psf.gz
  hershey-fonts/timesr.jhf
  hershey-fonts/cyrilc_1.jhf
  hershey-fonts/cyrillic.jhf)
set(fontRoot ${CMAKE_BINARY_DIR}/fonts)
set(unpackedFonts)
foreach(font ${fontFiles})
  set(from /usr/share/${font})
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "the font ${from} is missing: install Debian's console-setup-linux and hershey-fonts-data")
  endif()
  string(REGEX REPLACE "\\.gz$" "" unpacked ${fontRoot}/usr/share/${font})
  get_filename_component(folder ${unpacked} DIRECTORY)
  if(font MATCHES "\\.gz$")
    add_custom_command(OUTPUT ${unpacked}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND sh -c "'${RASTERLAB_GZIP}' -dc '${from}' > '${unpacked}'"
      DEPENDS ${from} VERBATIM)
  else()
    add_custom_command(OUTPUT ${unpacked}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${unpacked}
      DEPENDS ${from} VERBATIM)
  endif()
  list(APPEND unpackedFonts ${unpacked})
endforeach()
add_custom_command(OUTPUT ${RASTERLAB_SITE}/fonts.data ${CMAKE_BINARY_DIR}/fonts.js
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${RASTERLAB_PYTHON} -DPACKAGER=${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
          -DROOT=${fontRoot}/usr -DDATA=${RASTERLAB_SITE}/fonts.data -DLOADER=${CMAKE_BINARY_DIR}/fonts.js
          -P ${CMAKE_SOURCE_DIR}/cmake/pack-fonts.cmake
  DEPENDS ${unpackedFonts} ${CMAKE_SOURCE_DIR}/cmake/pack-fonts.cmake VERBATIM)
add_custom_target(rasterlab_fonts DEPENDS ${RASTERLAB_SITE}/fonts.data ${CMAKE_BINARY_DIR}/fonts.js)

# One page: the program's script and module in the site, the page made from the demo template.
function(rasterlab_web_page name)
  add_dependencies(${name} rasterlab_fonts)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RASTERLAB_SITE})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/fonts.js)
  target_link_options(${name} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE -sEXPORT_NAME=rasterlabDemo -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM
    -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:--pre-js ${CMAKE_BINARY_DIR}/fonts.js")
endfunction()

# A piece of a page: the template web/PIECE.html.in with the values of the caller's variables.
function(rasterlab_web_piece piece result)
  set(template ${RASTERLAB_WEB_SOURCE}/${piece}.html.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  file(READ ${template} template)
  string(CONFIGURE "${template}" filled @ONLY)
  set(${result} "${filled}" PARENT_SCOPE)
endfunction()

# The editor of the file a demo reads, with the example in it at first (clip2d's data.txt).
function(rasterlab_data_editor demo result)
  set(example ${CMAKE_SOURCE_DIR}/gallery/${demo}.data.txt)
  if(NOT EXISTS ${example})
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${example})
  file(READ ${example} DATA_TEXT)
  string(REPLACE "&" "&amp;" DATA_TEXT "${DATA_TEXT}")
  string(REPLACE "<" "&lt;" DATA_TEXT "${DATA_TEXT}")
  rasterlab_web_piece(data-editor editor)
  set(${result} "${editor}" PARENT_SCOPE)
endfunction()

# The index, the stylesheet and scripts, and a page per demo from demos.tsv; the pages are
# web/'s templates, filled in.
function(rasterlab_web_site)
  file(STRINGS ${CMAKE_SOURCE_DIR}/demos.tsv demoLines)
  set(DEMO_LIST "")
  foreach(line ${demoLines})
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 DEMO)
    list(GET fields 1 TEACHES)
    if(DEMO IN_LIST RASTERLAB_PROGRAMS)
      rasterlab_data_editor(${DEMO} DATA_EDITOR)
      configure_file(${RASTERLAB_WEB_SOURCE}/demo.html.in ${RASTERLAB_SITE}/${DEMO}.html @ONLY)
      configure_file(${CMAKE_SOURCE_DIR}/gallery/pictures/${DEMO}.png ${RASTERLAB_SITE}/pictures/${DEMO}.png COPYONLY)
      rasterlab_web_piece(index-demo item)
      string(APPEND DEMO_LIST "${item}")
    endif()
  endforeach()
  configure_file(${RASTERLAB_WEB_SOURCE}/index.html.in ${RASTERLAB_SITE}/index.html @ONLY)
  foreach(file page.js style.css)
    configure_file(${RASTERLAB_WEB_SOURCE}/${file} ${RASTERLAB_SITE}/${file} COPYONLY)
  endforeach()

  install(DIRECTORY ${RASTERLAB_SITE}/ DESTINATION .)

  if(BUILD_TESTING)
    add_subdirectory(${RASTERLAB_WEB_SOURCE}/tests ${CMAKE_BINARY_DIR}/web-tests)
  endif()
endfunction()
