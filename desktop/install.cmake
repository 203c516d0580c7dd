# Run by cmake --install: writes the launcher and the menu entries for the prefix actually installed
# into, so that an entry names the launcher where it now is, whatever prefix the build was
# configured with. Given: RASTERLAB_SOURCE_DIR, RASTERLAB_STAGE_DIR (in the build tree),
# RASTERLAB_DEMOS (the programs installed), RASTERLAB_BINDIR and RASTERLAB_DATADIR (as GNUInstallDirs
# has them: relative to the prefix, or absolute).
cmake_policy(VERSION 3.16)

function(full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# A string value of a desktop entry: its backslashes doubled.
function(entry_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One argument of an Exec line: quoted, the characters that quoting reserves escaped, then as a
# string value; a percent sign is doubled so that it is no field code.
function(exec_argument out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "`" "\\`" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE "%" "%%" text "${text}")
  entry_string(text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

full_path(bindir "${RASTERLAB_BINDIR}")
full_path(datadir "${RASTERLAB_DATADIR}")

string(REPLACE ";" " " DEMOS "${RASTERLAB_DEMOS}")
file(RELATIVE_PATH BIN_TO_EXAMPLE "${bindir}" "${datadir}/rasterlab/examples/data.txt")
string(REPLACE "'" "'\\''" BIN_TO_EXAMPLE "${BIN_TO_EXAMPLE}")   # it stands in single quotes
configure_file("${RASTERLAB_SOURCE_DIR}/desktop/rasterlab-start.in" "${RASTERLAB_STAGE_DIR}/rasterlab-start" @ONLY)
file(INSTALL "${RASTERLAB_STAGE_DIR}/rasterlab-start" DESTINATION "${bindir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

exec_argument(LAUNCHER "${bindir}/rasterlab-start")
file(STRINGS "${RASTERLAB_SOURCE_DIR}/demos.tsv" lines)
foreach(line ${lines})
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 PROGRAM)
  list(GET fields 1 TEACHES)
  if(PROGRAM IN_LIST RASTERLAB_DEMOS)
    entry_string(ICON "${datadir}/rasterlab/icons/${PROGRAM}.png")
    set(entry "${RASTERLAB_STAGE_DIR}/rasterlab-${PROGRAM}.desktop")
    configure_file("${RASTERLAB_SOURCE_DIR}/desktop/rasterlab.desktop.in" "${entry}" @ONLY)
    file(INSTALL "${entry}" DESTINATION "${datadir}/applications")
  endif()
endforeach()
