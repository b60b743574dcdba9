# The program try-out, through the driver of tables.cmake; also on each
# example program of the installed course, whose copies gcc then compiles.
pc_scenario_test(sovel_tryout ${CMAKE_CURRENT_SOURCE_DIR}/tests/tryout_test.py)
set_property(TEST sovel_tryout APPEND PROPERTY ENVIRONMENT
    "TABLES_DRIVER=$<TARGET_FILE:tables_driver>"
    "SOVEL_COURSE_DIR=${CMAKE_BINARY_DIR}/sovel-course")
