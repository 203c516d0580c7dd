# The web build's test of the page's arithmetic: horizon_show_values from Node gives the text the
# native build's gives, every value of the show alike.
#   cmake -DNODE=... -DPAGE=.../horizon_show_values.js -DNATIVE=.../horizon_show_values -DOUT=DIR -P page_values.cmake
if(NOT EXISTS ${NATIVE})
  message(FATAL_ERROR "the native build is missing: no ${NATIVE} (see RASTERLAB_NATIVE_BUILD)")
endif()
execute_process(COMMAND ${NATIVE} OUTPUT_FILE ${OUT}/native-values.txt RESULT_VARIABLE nativeCode)
execute_process(COMMAND ${NODE} ${PAGE} OUTPUT_FILE ${OUT}/page-values.txt RESULT_VARIABLE pageCode)
if(NOT nativeCode EQUAL 0 OR NOT pageCode EQUAL 0)
  message(FATAL_ERROR "horizon_show_values ended with ${nativeCode} natively and ${pageCode} in Node")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/native-values.txt ${OUT}/page-values.txt
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the page's values of the show differ from the desktop's: compare ${OUT}/native-values.txt "
                      "and ${OUT}/page-values.txt")
endif()
file(REMOVE ${OUT}/native-values.txt ${OUT}/page-values.txt)
