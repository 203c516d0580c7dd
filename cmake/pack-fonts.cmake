# Packs the font tree into fonts.data and its loader fonts.js with emscripten's file packager,
# quietly: what it says is shown only when it fails.
#   cmake -DPYTHON=... -DPACKAGER=... -DROOT=... -DDATA=... -DLOADER=... -P pack-fonts.cmake
get_filename_component(folder ${DATA} DIRECTORY)
get_filename_component(name ${DATA} NAME)
file(MAKE_DIRECTORY ${folder})
execute_process(
  COMMAND ${PYTHON} ${PACKAGER} ${name} --preload ${ROOT}@/usr --js-output=${LOADER} --no-node
  WORKING_DIRECTORY ${folder}
  RESULT_VARIABLE failed
  OUTPUT_VARIABLE said
  ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "the file packager failed:\n${said}")
endif()
