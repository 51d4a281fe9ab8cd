# game_find_python(OUT MODULE): a Python that imports MODULE, into OUT. Debian's modules (python3-fonttools,
# python3-selenium) belong to Debian's own Python, which a python3 earlier on PATH may not be; that comes
# second. OUT is left empty when neither imports it. Works at configure time and in script mode (-P).
function(game_find_python out module)
  find_program(game_path_python NAMES python3)
  set(found "")
  foreach(py ${game_path_python} /usr/bin/python3)
    execute_process(COMMAND ${py} -c "import ${module}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(found ${py})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
