# Development builds turn every warning into an error and add the warnings that
# catch silent narrowing and shadowed names, which -Wall and -Wextra leave out.
# Only targets whose sources are ours get them: GoogleTest and any other code from
# outside the tree keep their own flags, since their warnings are not ours to fix.
# The added warnings are for C++ only; the one C source, SQLite's amalgamation, is
# built with -w, so warnings as errors find nothing there.
function(mirelo_strict_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ON)
      target_compile_options(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:-Wshadow;-Wconversion;-Wsign-conversion>")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdirectory} NORMALIZE ours)
    if(ours)
      mirelo_strict_warnings(${subdirectory})
    endif()
  endforeach()
endfunction()
