# cmake -DSOURCE_DIR=... -DOUT=... -DLATIN_OUT=... -P WebFont.cmake
# The page's fonts: the subsets that tools/font_subset.py makes (only the characters the game's texts use;
# it fails the build when the font lacks one).
set(tool "${SOURCE_DIR}/tools/font_subset.py")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
include(${CMAKE_CURRENT_LIST_DIR}/DebianPython.cmake)
game_find_python(python fontTools)
if(NOT python)
  message(FATAL_ERROR "web font: no Python with fontTools found (scripts/deps.sh installs python3-fonttools)")
endif()
execute_process(COMMAND ${python} "${tool}" --out "${OUT}" --latin-out "${LATIN_OUT}"
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}" "${LATIN_OUT}")
  message(FATAL_ERROR "web font: tools/font_subset.py failed (see above)")
endif()
