# For a tree whose top-level CMakeLists.txt does not add fuzz/ yet: passed as
# -DCMAKE_PROJECT_INCLUDE=fuzz/attach.cmake, it reads fuzz/CMakeLists.txt once the top level has
# been read (every target exists then), unless the top level added fuzz/ itself.
set(TILVO_FUZZ_LISTS ${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt)
function(tilvo_attach_fuzz)
  get_property(added GLOBAL PROPERTY TILVO_FUZZ_ADDED)
  if(NOT added)
    include(${TILVO_FUZZ_LISTS})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tilvo_attach_fuzz)
