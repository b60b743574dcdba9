# The course the tutor ships with. Its files are UTF-8 here, where the link
# markers, bytes 30 and 29, show as ▲ and ↔; the build writes them in code
# page 866 into the installation folder <build>/sovel-course, beside an empty
# test folder for the try-out's copies. ./run Sovel starts the tutor there.
set(SOVEL_COURSE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(SOVEL_COURSE_DIR ${CMAKE_BINARY_DIR}/sovel-course)
# An installation holds the same folder under share, and the launcher
# sovel-course, which starts the tutor on the user's own copy of it. The two
# folders have names of their own, so that an installation into ~/.local,
# whose share is the user's data folder, never takes the copy for itself.
set(SOVEL_COURSE_INSTALL_DIR ${PC_DATA_INSTALL_DIR}/course)

add_executable(course_cp866 ${SOVEL_COURSE_SOURCE}/course_cp866.cpp)
target_link_libraries(course_cp866 PRIVATE platform_core)

# The files of the installation, each pattern with the longest line its reader
# takes whole: a lesson line and its newline fill the window's 80 columns; the
# data file and songs are read 79 bytes at a time, newline included; the
# parameter file 127.
set(SOVEL_COURSE_PATTERNS
    "Sovel.txt=78" "pesni.txt=78" "Sovel_ns.txt=127" "uroki/*.txt=79" "progr/*=79")

set(SOVEL_COURSE_OUTPUTS)
foreach(entry ${SOVEL_COURSE_PATTERNS})
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 pattern)
  list(GET entry 1 max_line)
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${SOVEL_COURSE_SOURCE} ${SOVEL_COURSE_SOURCE}/${pattern})
  foreach(name ${sources})
    set(installed ${SOVEL_COURSE_DIR}/${name})
    # Rewritten only when its source (or the converter) changed.
    add_custom_command(OUTPUT ${installed}
        COMMAND course_cp866 --max-line ${max_line} ${SOVEL_COURSE_SOURCE}/${name} ${installed}
        DEPENDS ${SOVEL_COURSE_SOURCE}/${name} course_cp866
        COMMENT "Course: ${name} in code page 866"
        VERBATIM)
    list(APPEND SOVEL_COURSE_OUTPUTS ${installed})
    cmake_path(GET name PARENT_PATH folder)
    install(FILES ${installed} DESTINATION ${SOVEL_COURSE_INSTALL_DIR}/${folder})
  endforeach()
endforeach()
# The installed test folder starts empty, whatever was tried out in the build's.
install(DIRECTORY DESTINATION ${SOVEL_COURSE_INSTALL_DIR}/test)

# make_directory leaves a test folder that exists, and what the user put in it, alone.
add_custom_target(sovel_course
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOVEL_COURSE_DIR}/test
    DEPENDS ${SOVEL_COURSE_OUTPUTS}
    VERBATIM)
add_dependencies(Sovel sovel_course)

pc_scenario_test(sovel_course_check ${SOVEL_COURSE_SOURCE}/tests/test_course.py)
set_property(TEST sovel_course_check APPEND PROPERTY ENVIRONMENT
    "SOVEL_COURSE_DIR=${SOVEL_COURSE_DIR}"
    "SOVEL_SOURCE=${CMAKE_CURRENT_SOURCE_DIR}"
    "COURSE_CP866=$<TARGET_FILE:course_cp866>"
    "COURSE_CMAKE=${CMAKE_COMMAND}"
    "COURSE_BUILD_DIR=${CMAKE_BINARY_DIR}")

# The check puts a file into the installation's test folder while it rebuilds;
# tests that copy the installation wait for it rather than meet it half-done.
# It also plays the songs through the driver of the tutor's tables. Both are
# defined by files read after this one, so this is done once the folder is read.
set_property(TEST sovel_course_check APPEND PROPERTY RESOURCE_LOCK sovel_course_installation)
function(sovel_course_meet_other_tests)
  if(TEST sovel_tryout)
    set_property(TEST sovel_tryout APPEND PROPERTY RESOURCE_LOCK sovel_course_installation)
  endif()
  if(TARGET tables_driver)
    set_property(TEST sovel_course_check APPEND PROPERTY ENVIRONMENT
        "TABLES_DRIVER=$<TARGET_FILE:tables_driver>")
  endif()
endfunction()
cmake_language(DEFER CALL sovel_course_meet_other_tests)

# The launcher finds the installed course and the tutor from its own place.
file(RELATIVE_PATH SOVEL_COURSE_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${SOVEL_COURSE_INSTALL_DIR})
set(SOVEL_USER_FOLDER ${PROJECT_NAME}/sovel-course)
configure_file(${SOVEL_COURSE_SOURCE}/sovel-course.in ${CMAKE_CURRENT_BINARY_DIR}/sovel-course @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/sovel-course DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT PC_SANITIZE)
  pc_scenario_test(sovel_launcher ${SOVEL_COURSE_SOURCE}/tests/test_launcher.py)
  set_property(TEST sovel_launcher APPEND PROPERTY ENVIRONMENT
      "PC_BUILD_DIR=${CMAKE_BINARY_DIR}" "PC_CMAKE=${CMAKE_COMMAND}"
      "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/lib:${CMAKE_SOURCE_DIR}/platform/tests")
  set_property(TEST sovel_launcher APPEND PROPERTY RESOURCE_LOCK sovel_course_installation)
endif()
